// The module's entry point and its two exports.

#include "api/engine.h"
#include "pelorid/class_factory.h"
#include "pelorid/object_base.h"
#include "pelorid/shared_runtime.h"
#include "pelorid/startup/module_memory.h"
#include "pelorid/tracing.h"
#include "pelorid/window/window_classes.h"

// The run-time's pool for exceptions thrown when memory runs out, which it makes when the module is loaded and would
// otherwise keep after the module is gone.
namespace __gnu_cxx {
void __freeres();
} // namespace __gnu_cxx

namespace {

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

void DetachProcess(bool process_ends) {
    if (process_ends)
        pelorid::KeepMemoryAtExit();
    pelorid::UnregisterWindowClasses();
    if (engine_started)
        api::engine_attach_detach(nullptr, false);
    pelorid::UnregisterTracing();
    __gnu_cxx::__freeres();
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* reserved) {
    try {
        if (reason == DLL_PROCESS_ATTACH)
            return AttachProcess(module);
        if (reason == DLL_PROCESS_DETACH)
            DetachProcess(reserved != nullptr);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

extern "C" HRESULT GetFactory(const GUID& class_id, pelorid::IClassFactory** out) {
    return pelorid::MakeClassFactory(class_id, out);
}

extern "C" LONG GetObjectCount() {
    return pelorid::CLiveObject::Count();
}
