#pragma once

// The threads that the module starts for work that may outlast whoever asked for it: the workers of the requests and
// the exchanges that they wait for.

#include "platform/kernel_handle.h"

#include <chrono>
#include <functional>
#include <span>

namespace platform {

/// Runs `work` on a thread of its own, which keeps the module loaded until it has ended, so that a host may unload the
/// module without waiting for it and no code of the module is gone while it runs. Answers the thread, which whoever
/// ends the work waits for (`wait_for_threads`); null, with nothing run, when Windows gives no thread. An exception
/// that leaves `work` ends it.
tool::kernel_handle start_module_thread(std::function<void()> work) noexcept;

/// Waits until each of the threads has ended, or the deadline has passed; true when all have ended. A host may end its
/// process as soon as its call returns, and a thread that is still ending while the process ends can bring the process
/// down with it: so a thread that leaves its work because the caller stopped it is waited for. Null handles count as
/// ended.
bool wait_for_threads(std::span<const tool::kernel_handle> threads,
                      std::chrono::steady_clock::time_point deadline) noexcept;

} // namespace platform
