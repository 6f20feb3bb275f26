#include "platform/module_thread.h"

#include "platform/win32.h"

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

bool start_module_thread(std::function<void()> work) noexcept {
    std::unique_ptr<thread_start> start;
    try {
        start = std::make_unique<thread_start>(std::move(work));
    } catch (...) {
        return false;
    }
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&thread_main),
                            &start->module))
        return false;
    const HANDLE thread = CreateThread(nullptr, 0, thread_main, start.get(), 0, nullptr);
    if (!thread) {
        FreeLibrary(start->module);
        return false;
    }
    start.release();
    CloseHandle(thread);
    return true;
}

} // namespace platform
