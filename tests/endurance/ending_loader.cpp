// A library of a host that loads the module for it, and lets go of it as the library is detached, also when the
// process ends.

#include <windows.h>

namespace {

HMODULE loaded = nullptr;
/// The handles of the thread that ends the process, as it was about to; -1 while nobody watches.
int handles_of_ending_thread = -1;

/// The handles of the process that name the calling thread.
int count_handles_of_this_thread() {
    const DWORD self = GetCurrentThreadId();
    int count = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
        if (GetThreadId(reinterpret_cast<HANDLE>(value)) == self)
            ++count;
    }
    return count;
}

} // namespace

extern "C" __declspec(dllexport) BOOL load_module(const wchar_t* path) {
    if (!loaded)
        loaded = LoadLibraryW(path);
    return loaded != nullptr;
}

/// The calling thread is about to end the process. The module, detached before this library, must leave what it keeps
/// of that thread alone, as it does at every end of a process: when it has let go of a handle of the thread, the
/// process ends with the code 4.
extern "C" __declspec(dllexport) void watch_the_ending_thread() {
    handles_of_ending_thread = count_handles_of_this_thread();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* reserved) {
    if (reason != DLL_PROCESS_DETACH)
        return TRUE;
    if (reserved && handles_of_ending_thread >= 0 && count_handles_of_this_thread() < handles_of_ending_thread)
        TerminateProcess(GetCurrentProcess(), 4);
    if (loaded)
        FreeLibrary(loaded);
    return TRUE;
}
