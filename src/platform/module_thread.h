#pragma once

// The threads that the module starts for work that may outlast whoever asked for it: the workers of the requests and
// the exchanges that they wait for.

#include <functional>

namespace platform {

/// Runs `work` on a thread of its own, which keeps the module loaded until it has ended, so that a host may unload the
/// module without waiting for it and no code of the module is gone while it runs. False, with nothing run, when Windows
/// gives no thread. An exception that leaves `work` ends it.
bool start_module_thread(std::function<void()> work) noexcept;

} // namespace platform
