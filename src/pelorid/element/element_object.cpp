#include "pelorid/element/element_object.h"

#include "pelorid/element/edit_box.h"

namespace pelorid {

CElementImpl::CElementImpl(api::element_handle element, IWindow* window) {
    element_ = element;
    window_ = window;
}

HRESULT CElementImpl::CreateObject(IElement** out, api::element_handle element, IWindow* window) {
    if (const HRESULT result = CheckOutPointer(out, L"pelorid::CElementImpl::CreateObject(188) : "); FAILED(result))
        return result;
    if (!element)
        return Fail(E_INVALIDARG);
    return Guarded([&] { return HandOut(new CElementImpl(element, window), out); }, known_point::element_creation);
}

std::optional<api::element_handle> CElementImpl::ElementOf(IObject* object) {
    const Ref<IWindowBound> bound = Query<IWindowBound>(object);
    if (!bound)
        return std::nullopt;
    ElementHandle element = nullptr;
    return SUCCEEDED(bound->GetHost(&element)) ? api::from_public(element) : nullptr;
}

api::element_ref CElementImpl::OptionalElementOf(IObject* object) {
    const std::optional<api::element_handle> element = ElementOf(object);
    if (object && !element)
        TraceError();
    return element.value_or(nullptr);
}

HRESULT CElementImpl::QueryInterface(const GUID& id, void** out) {
    if (!out || IsNullId(id) || id != IEditBox::iid)
        return QueryChecked<IWindowBound, IElement, ICloneable>(this, id, out);
    // The edit box is an object of its own, and holds nothing of this one.
    IEditBox* box = nullptr;
    Traced(CEditBoxImpl::CreateObject(&box, element_, window_.Get()));
    *out = box;
    return box ? object_result::ok : object_result::no_interface;
}

HRESULT CElementImpl::AttachHost(ElementHandle element) {
    if (element_)
        return Fail(E_UNEXPECTED);
    element_ = api::from_public(element);
    return element_ ? S_OK : E_HANDLE;
}

HRESULT CElementImpl::GetWindow(IWindow** out) {
    return HandOutWindow(out, L"pelorid::CElementImpl::GetWindow(965) : ");
}

HRESULT CElementImpl::AssignFrom(IObject* other) {
    const std::optional<api::element_handle> element = ElementOf(other);
    if (!element)
        return Fail(E_NOINTERFACE);
    if (!*element)
        return Fail(E_FAIL);
    element_ = *element;
    return S_OK;
}

HRESULT CElementImpl::Clone(IElement** out) {
    const HRESULT result = CheckOutPointer(out, L"pelorid::CElementImpl::Clone(1465) : ");
    return FAILED(result) ? result : Wrap(element_, out);
}

HRESULT CElementImpl::NeedsMarshaling() {
    return window_ ? CompareThreads() : on_window_thread;
}

HRESULT CElementImpl::IsElementValid() {
    return OkIf(element_ != nullptr);
}

HRESULT CElementImpl::IsSameElement(IObject* other) {
    if (!other)
        return E_INVALIDARG;
    const std::optional<api::element_handle> element = ElementOf(other);
    return element ? OkIf(*element == element_) : E_NOINTERFACE;
}

HRESULT CElementImpl::UseElement() {
    return EngineResultToHresult(api::element_use(element_));
}

HRESULT CElementImpl::UnuseElement() {
    return EngineResultToHresult(api::element_unuse(element_));
}

HRESULT CElementImpl::Unimplemented() {
    return OnWindowThread([] { return E_NOTIMPL; });
}

} // namespace pelorid
