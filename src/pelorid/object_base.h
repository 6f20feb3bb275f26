#pragma once

#include "pelorid/helpers.h"
#include "platform/live_objects.h"
#include "runtime/identifiers.h"

#include <atomic>

namespace pelorid {

/// Counts once in `GetObjectCount` while it lives.
using CLiveObject = api::live_object;

/// The base of every counted object of the layer: its reference count, which starts at 0, and its module tracker.
class CObjectBase : CLiveObject {
public:
    virtual ~CObjectBase() = default;

    /// The second stage of construction; a failure makes the factory destroy the object.
    virtual HRESULT Initialise() { return object_result::ok; }
    /// Runs when the last reference has gone, before the destructors.
    virtual void Finalise() {}

    IModuleTracker* GetTracker() const { return tracker_.Get(); }
    void SetTracker(IModuleTracker* tracker) { tracker_ = tracker; }
    /// Locks the module in `tracker` until the object is gone, and holds the tracker.
    HRESULT AttachTracker(IModuleTracker* tracker);

    /// For tables that know the object without holding it: adds a reference unless the last one has already gone.
    bool TryAddReference();

protected:
    std::size_t AddReference() { return ++count_; }
    std::size_t ReleaseReference();

private:
    std::atomic<std::size_t> count_ = 0;
    Ref<IModuleTracker> tracker_;
};

/// An object of the layer whose `Bases` are interfaces or partial implementations of them.
template <class... Bases>
class CCounted : public CObjectBase, public Bases... {
public:
    std::size_t AddRef() override { return AddReference(); }
    std::size_t Release() override { return ReleaseReference(); }
};

using runtime::IsNullId;
using runtime::QueryChecked;

/// An object that answers exactly `Interfaces`, the first of them as its primary one.
template <class... Interfaces>
class CObject : public CCounted<Interfaces...> {
public:
    HRESULT QueryInterface(const GUID& id, void** out) override { return QueryChecked<Interfaces...>(this, id, out); }
};

/// `Object` as a local of one call into a client: its counting does nothing.
template <class Object>
class CTemporary final : public Object {
public:
    using Object::Object;

    std::size_t AddRef() override { return 2; }
    std::size_t Release() override { return 2; }
};

/// Stores `object` in an out pointer, with a reference for the caller.
template <class Interface>
HRESULT HandOut(std::type_identity_t<Ref<Interface>> object, Interface** out) {
    *out = object.Detach();
    return S_OK;
}

/// Makes an object of this module through the shared runtime's tracker.
HRESULT CreateTracked(const GUID& class_id, const GUID& id, void** out);

} // namespace pelorid
