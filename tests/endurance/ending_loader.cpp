// A library of a host that loads the module for it, and lets go of it as the library is detached, also when the
// process ends.

#include <windows.h>

namespace {

HMODULE loaded = nullptr;

} // namespace

extern "C" __declspec(dllexport) BOOL load_module(const wchar_t* path) {
    if (!loaded)
        loaded = LoadLibraryW(path);
    return loaded != nullptr;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
    if (reason == DLL_PROCESS_DETACH && loaded)
        FreeLibrary(loaded);
    return TRUE;
}
