// The module's entry point and its two exports.

#include "api/engine.h"
#include "pelorid/class_factory.h"
#include "pelorid/object_base.h"
#include "pelorid/shared_runtime.h"
#include "pelorid/startup/runtime_support.h"
#include "pelorid/tracing.h"
#include "pelorid/window/window_classes.h"

// The run-time's pool for exceptions thrown when memory runs out, which it makes when the module is loaded and would
// otherwise keep after the module is gone.
namespace __gnu_cxx {
void __freeres();
} // namespace __gnu_cxx

// Whether the process is ending.
extern "C" BOOLEAN NTAPI RtlDllShutdownInProgress();

namespace {

/// Whether a detach comes at the end of the process rather than at an unload while the process goes on. The entry point
/// is told so by its last argument; the thread callbacks are not, as theirs is null at the end of the process too.
bool IsProcessEnding(const void* reserved) {
    return reserved != nullptr || RtlDllShutdownInProgress();
}

/// The system also reports a detach after an attach that failed.
bool engine_started = false;

bool AttachProcess(HINSTANCE module) {
    if (!pelorid::BindSharedRuntime(module))
        return false;
    pelorid::RegisterTracing();
    DisableThreadLibraryCalls(module);
    api::engine_attach_detach(module, true);
    engine_started = true;
    return true;
}

/// At the end of the process nothing is torn down: other threads may still run in the module for a moment, and the
/// process takes back whatever the module holds. Only an unload, with the process going on, gives everything back.
void DetachProcess(bool unloading) {
    if (!unloading) {
        pelorid::KeepStaticsAtExit();
        return;
    }
    pelorid::UnregisterWindowClasses();
    if (engine_started)
        api::engine_attach_detach(nullptr, false);
    pelorid::UnregisterTracing();
    __gnu_cxx::__freeres();
    pelorid::FreeRuntimeRecords();
}

/// The thread library linked into the module keeps a record, with a thread handle and an event, for each thread that
/// calls it without having been made by it, and frees the record when that thread ends. The thread that unloads the
/// module goes on living, so its record is freed here, as at the end of a thread. At process exit nothing is freed.
void NTAPI FreeRecordOfUnloadingThread(PVOID module, DWORD reason, PVOID reserved);

} // namespace

// The module's thread callbacks run in the order of their sections' names: this one after the run-time's own
// (".CRT$XLC", ".CRT$XLD") and before its thread library's (".CRT$XLF"), which it calls as for the end of a thread.
extern "C" __attribute__((section(".CRT$XLE"), used)) const PIMAGE_TLS_CALLBACK pelorid_free_unloading_thread =
    FreeRecordOfUnloadingThread;

namespace {

void NTAPI FreeRecordOfUnloadingThread(PVOID module, DWORD reason, PVOID reserved) {
    if (reason != DLL_PROCESS_DETACH || IsProcessEnding(reserved))
        return;
    const auto* const image = static_cast<const BYTE*>(module);
    const auto* const headers =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS];
    const auto* const directory = reinterpret_cast<const IMAGE_TLS_DIRECTORY*>(image + entry.VirtualAddress);
    bool is_later = false;
    for (auto* callback = reinterpret_cast<const PIMAGE_TLS_CALLBACK*>(directory->AddressOfCallBacks); *callback;
         ++callback) {
        if (is_later)
            (*callback)(module, DLL_THREAD_DETACH, nullptr);
        is_later = is_later || *callback == FreeRecordOfUnloadingThread;
    }
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* reserved) {
    try {
        if (reason == DLL_PROCESS_ATTACH)
            return AttachProcess(module);
        if (reason == DLL_PROCESS_DETACH)
            DetachProcess(!IsProcessEnding(reserved));
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

extern "C" HRESULT GetFactory(const GUID& class_id, pelorid::IClassFactory** out) {
    return pelorid::MakeClassFactory(class_id, out);
}

extern "C" LONG GetObjectCount() {
    return api::live_object::count();
}
