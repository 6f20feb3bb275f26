#include "platform/module_thread.h"

#include "platform/win32.h"

#include <algorithm>
#include <memory>

namespace platform {
namespace {

struct thread_start {
    std::function<void()> work;
    HMODULE module = nullptr;
};

DWORD WINAPI thread_main(void* parameter) {
    std::unique_ptr<thread_start> start(static_cast<thread_start*>(parameter));
    try {
        start->work();
    } catch (...) {
    }
    // What the work held goes before the module may.
    const HMODULE module = start->module;
    start.reset();
    FreeLibraryAndExitThread(module, 0);
}

} // namespace

tool::kernel_handle start_module_thread(std::function<void()> work) noexcept {
    std::unique_ptr<thread_start> start;
    try {
        start = std::make_unique<thread_start>(std::move(work));
    } catch (...) {
        return nullptr;
    }
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&thread_main),
                            &start->module))
        return nullptr;
    tool::kernel_handle thread(CreateThread(nullptr, 0, thread_main, start.get(), 0, nullptr));
    if (!thread) {
        FreeLibrary(start->module);
        return nullptr;
    }
    start.release();
    return thread;
}

bool wait_for_threads(std::span<const tool::kernel_handle> threads,
                      std::chrono::steady_clock::time_point deadline) noexcept {
    for (const tool::kernel_handle& thread : threads) {
        if (!thread)
            continue;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const DWORD wait = static_cast<DWORD>(std::clamp<long long>(left.count(), 0, INFINITE - 1));
        if (WaitForSingleObject(thread.get(), wait) != WAIT_OBJECT_0)
            return false;
    }
    return true;
}

} // namespace platform
