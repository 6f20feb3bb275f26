#include "platform/critical_section.h"
#include "runtime/exports.h"
#include "runtime/identifiers.h"
#include "runtime/out_of_memory.h"

#include "pelorid/helpers.h"

#include <set>

namespace runtime {
namespace {

using namespace pelorid;

/// Counts the locks on each module. Unloading is left to whoever loaded the module.
class ModuleTracker final : public IModuleTracker {
public:
    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryChecked<IModuleTracker>(this, id, out); }
    // The one instance is static.
    std::size_t AddRef() override { return 2; }
    std::size_t Release() override { return 2; }

    HRESULT CreateObject(HMODULE module, const GUID& class_id, const GUID& id, void** out) override {
        if (out)
            *out = nullptr;
        const FARPROC address = GetProcAddress(module, "GetFactory");
        if (!address || !out || IsNullId(class_id) || IsNullId(id))
            return object_result::bad_argument;
        const auto get_factory = reinterpret_cast<GetFactoryFunction>(reinterpret_cast<void*>(address));
        Ref<pelorid::IClassFactory> factory;
        const HRESULT result = get_factory(class_id, factory.Put());
        return FAILED(result) ? result : factory->CreateInstanceEx(id, out, this);
    }

    HRESULT LockModule(HMODULE module) override {
        const tool::critical_section_guard guard(lock_);
        const bool counted = UnlessOutOfMemory([&] { return locks_.insert(module) != locks_.end(); });
        return counted ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT UnlockModule(HMODULE module) override {
        const tool::critical_section_guard guard(lock_);
        return locks_.extract(module) ? S_OK : E_UNEXPECTED;
    }

    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT Reserved6() override { return E_NOTIMPL; }
    HRESULT Reserved7() override { return E_NOTIMPL; }
    HRESULT Reserved8() override { return E_NOTIMPL; }
    HRESULT Reserved9() override { return E_NOTIMPL; }

private:
    tool::critical_section lock_;
    std::multiset<HMODULE> locks_;
};

} // namespace

IModuleTracker* tmGetModuleTracker() {
    // Never destroyed: at process exit the runtime goes before the modules whose last objects still call it.
    alignas(ModuleTracker) static std::byte storage[sizeof(ModuleTracker)];
    static ModuleTracker* const tracker = new (storage) ModuleTracker;
    return tracker;
}

} // namespace runtime
