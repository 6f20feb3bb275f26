#pragma once

// Header-only aids for holding and implementing the interfaces. Nothing here is part of the binary interface.

#include "pelorid/dialog.h"

#include <atomic>
#include <utility>

namespace pelorid {

/// Holds one reference on an interface.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : object_(object) {
        if (object_)
            object_->AddRef();
    }
    Ref(const Ref& other) : Ref(other.object_) {}
    Ref(Ref&& other) noexcept : object_(other.Detach()) {}
    ~Ref() {
        if (object_)
            object_->Release();
    }
    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    /// Lets the object go and answers an out pointer, whose reference this will then own.
    T** Put() {
        *this = nullptr;
        return &object_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    /// Hands the reference over to the caller.
    T* Detach() { return std::exchange(object_, nullptr); }

private:
    T* object_ = nullptr;
};

/// The interface `T` of `object`; null when `object` is null or lacks it.
template <class T>
Ref<T> Query(IObject* object) {
    Ref<T> result;
    if (object && FAILED(object->QueryInterface(T::iid, result.PutVoid())))
        result.Detach();
    return result;
}

/// Gives `Bases` a reference count that starts at 0 and deletes the object: make it with `new`, straight into a `Ref`.
template <class... Bases>
class Counted : public Bases... {
public:
    virtual ~Counted() = default;

    std::size_t AddRef() override { return ++count_; }
    std::size_t Release() override {
        const std::size_t count = --count_;
        if (count == 0)
            delete this;
        return count;
    }

private:
    std::atomic<std::size_t> count_{0};
};

/// `QueryInterface` for an object that implements `Primary` and `Others`.
template <class Primary, class... Others, class Object>
HRESULT QueryAmong(Object* object, const GUID& id, void** out) {
    if (!out)
        return object_result::bad_argument;
    Primary* const primary = object;
    *out = id == IObject::iid || id == Primary::iid ? primary : nullptr;
    ((*out = !*out && id == Others::iid ? static_cast<Others*>(object) : *out), ...);
    if (!*out)
        return object_result::no_interface;
    object->AddRef();
    return object_result::ok;
}

/// A window client that answers E_NOTIMPL to everything but `GetUrl` and `LoadData`, which are left to write.
struct WindowClientDefaults : IWindowClient {
    HRESULT QueryUnload(const wchar_t*) override { return E_NOTIMPL; }
    HRESULT OnBeforeLoad(const wchar_t*) override { return E_NOTIMPL; }
    HRESULT OnControlCreated(IElement*, HWND, HWND) override { return E_NOTIMPL; }
    HRESULT CreateControl(IElement*, HWND, HWND*) override { return E_NOTIMPL; }
    HRESULT OnDataLoaded(const wchar_t*) override { return E_NOTIMPL; }
    HRESULT OnControlDestroyed(IElement*, HWND*) override { return E_NOTIMPL; }
    HRESULT OnDocumentParsed() override { return E_NOTIMPL; }
    HRESULT OnDocumentComplete() override { return E_NOTIMPL; }
    HRESULT GetRootElement(IElement**) override { return E_NOTIMPL; }
    HRESULT DispatchEvent(IElement*, IElement*, const wchar_t*, UINT, IBehaviorEventInfo*) override {
        return E_NOTIMPL;
    }
    HRESULT OnControlReady(IElement*, IWindow*) override { return E_NOTIMPL; }
    HRESULT SetRootElement(IElement*) override { return E_NOTIMPL; }
};

/// A dialog callback that answers E_NOTIMPL to everything.
struct DialogCallbackDefaults : IDialogCallback {
    HRESULT SetWindowControl(IWindowControl*) override { return E_NOTIMPL; }
    HRESULT OnQueryEndSession(WPARAM, LPARAM) override { return E_NOTIMPL; }
    HRESULT OnActivate(WPARAM, LPARAM) override { return E_NOTIMPL; }
    HRESULT OnTimer(UINT_PTR) override { return E_NOTIMPL; }
    HRESULT AdjustTemplate(DialogTemplate*) override { return E_NOTIMPL; }
    HRESULT OnClose(int*) override { return E_NOTIMPL; }
    HRESULT OnDestroy() override { return E_NOTIMPL; }
    HRESULT Reserved10() override { return E_NOTIMPL; }
    HRESULT OnReady(IWindow*) override { return E_NOTIMPL; }
    HRESULT OnSetFocus(WPARAM, LPARAM) override { return E_NOTIMPL; }
    HRESULT OnKillFocus(WPARAM, LPARAM) override { return E_NOTIMPL; }
};

} // namespace pelorid
