#include "pelorid/class_factory.h"

#include "pelorid/dialog/dialog_object.h"
#include "pelorid/dialog/property_sheet.h"
#include "pelorid/element/edit_box.h"
#include "pelorid/element/element_object.h"
#include "pelorid/events/behavior_manager.h"
#include "pelorid/resource/resource_object.h"
#include "pelorid/window/window_object.h"

#include <algorithm>

namespace pelorid {
namespace {

template <class Object>
class CClassFactory final : public CObject<IClassFactory> {
public:
    HRESULT QueryInterface(const GUID& id, void** out) override {
        return CObject::QueryInterface(!IsNullId(id) && id == generic_iid ? iid : id, out);
    }

    HRESULT CreateInstance(const GUID& id, void** out) override { return CreateInstanceEx(id, out, nullptr); }

    HRESULT CreateInstanceEx(const GUID& id, void** out, IModuleTracker* tracker) override {
        if (!out)
            return object_result::bad_argument;
        *out = nullptr;
        if (IsNullId(id))
            return object_result::bad_argument;
        return GuardedOr(object_result::out_of_memory, [&] {
            const Ref<Object> object(new Object);
            HRESULT result = object->Initialise();
            if (SUCCEEDED(result))
                result = object->QueryInterface(id, out);
            if (SUCCEEDED(result) && tracker)
                object->AttachTracker(tracker);
            return result;
        });
    }
};

template <class Object>
Ref<IClassFactory> MakeFactory() {
    return new (std::nothrow) CClassFactory<Object>;
}

struct ClassEntry {
    GUID id;
    Ref<IClassFactory> (*make_factory)();
};

constexpr ClassEntry classes[] = {
    {class_id::dialog, MakeFactory<CPeloridDialogImpl>},
    {class_id::window, MakeFactory<CPeloridWindowImpl>},
    {class_id::element, MakeFactory<CElementImpl>},
    {class_id::edit_box, MakeFactory<CEditBoxImpl>},
    {class_id::resource, MakeFactory<CResourceImpl>},
    {class_id::property_sheet, MakeFactory<CPropertySheetImpl>},
    {class_id::behavior_manager, MakeFactory<CBehaviorManagerImpl>},
};

} // namespace

HRESULT MakeClassFactory(const GUID& id, IClassFactory** out) {
    if (!out)
        return object_result::bad_argument;
    if (IsNullId(id)) {
        *out = nullptr;
        return object_result::bad_argument;
    }
    const auto entry = std::ranges::find_if(classes, [&](const ClassEntry& known) { return known.id == id; });
    if (entry == std::end(classes))
        return object_result::bad_argument;
    Ref<IClassFactory> factory = entry->make_factory();
    if (!factory)
        return object_result::out_of_memory;
    *out = factory.Detach();
    return object_result::ok;
}

} // namespace pelorid
