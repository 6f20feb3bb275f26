#include "pelorid/object_base.h"

#include "pelorid/failures.h"
#include "pelorid/shared_runtime.h"
#include "platform/module.h"

namespace pelorid {

HRESULT CObjectBase::AttachTracker(IModuleTracker* tracker) {
    if (tracker) {
        if (const HRESULT result = tracker->LockModule(api::module_handle()); FAILED(result))
            return result;
    }
    SetTracker(tracker);
    return object_result::ok;
}

bool CObjectBase::TryAddReference() {
    std::size_t count = count_;
    while (count != 0 && !count_.compare_exchange_weak(count, count + 1)) {
    }
    return count != 0;
}

std::size_t CObjectBase::ReleaseReference() {
    const std::size_t count = --count_;
    if (count != 0)
        return count;
    Finalise();
    // The module stays locked until the object is gone.
    const Ref<IModuleTracker> tracker = tracker_;
    delete this;
    if (tracker)
        tracker->UnlockModule(api::module_handle());
    return 0;
}

HRESULT CreateTracked(const GUID& class_id, const GUID& id, void** out) {
    return Traced(shared_runtime.tmGetModuleTracker()->CreateObject(api::module_handle(), class_id, id, out));
}

} // namespace pelorid
