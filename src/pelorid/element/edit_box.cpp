#include "pelorid/element/edit_box.h"

#include "tool/numbers.h"
#include "tool/value_api.h"

#include <cwchar>

namespace pelorid {

HRESULT CEditBoxImpl::CreateObject(IEditBox** out, api::element_handle element, IWindow* window) {
    if (const HRESULT result = CheckOutPointer(out, L"pelorid::CEditBoxImpl::CreateObject(52) : "); FAILED(result))
        return result;
    if (FAILED(CreateTracked(class_id::edit_box, IEditBox::iid, reinterpret_cast<void**>(out))))
        return E_NOINTERFACE;
    auto& box = static_cast<CEditBoxImpl&>(**out);
    box.element_ = element;
    return box.SetWindow(window);
}

HRESULT CEditBoxImpl::AttachHost(ElementHandle element) {
    element_ = api::from_public(element);
    return S_OK;
}

HRESULT CEditBoxImpl::GetWindow(IWindow** out) {
    return HandOutWindow(out, L"pelorid::CEditBoxImpl::GetWindow(131) : ");
}

HRESULT CEditBoxImpl::NeedsMarshaling() {
    return window_ ? CompareThreads() : Fail(E_UNEXPECTED);
}

HRESULT CEditBoxImpl::Offer(api::method_params& block) {
    return OkIf(api::element_call_behavior_method(element_, &block) == api::ok);
}

HRESULT CEditBoxImpl::OfferText(std::uint32_t method, const wchar_t* text, int length) {
    constexpr int up_to_terminator = -1;
    if ((!text && length != 0) || length < up_to_terminator)
        return Fail(E_INVALIDARG);
    const std::size_t count = length == up_to_terminator ? std::wcslen(text) : length;
    api::text_method_params block{{method}, text ? text : L"", static_cast<std::uint32_t>(count)};
    return Offer(block);
}

HRESULT CEditBoxImpl::EditGetSelection(UINT* start, UINT* end) {
    return OnWindowThread([&] {
        if (!start || !end)
            return E_INVALIDARG;
        api::selection_method_params block{{api::method_id::get_selection}};
        if (Offer(block) != S_OK)
            return S_FALSE;
        *start = block.start;
        *end = block.end;
        return S_OK;
    });
}

HRESULT CEditBoxImpl::EditSelect(UINT start, UINT end) {
    api::selection_method_params block{{api::method_id::set_selection}, start, end};
    return OnWindowThread([&] { return Offer(block); });
}

HRESULT CEditBoxImpl::EditSelectionReplace(const wchar_t* text, int length) {
    return OnWindowThread([&] { return OfferText(api::method_id::replace_selection, text, length); });
}

HRESULT CEditBoxImpl::EditSetInteger(int value) {
    return Guarded([&] { return EditSetText(tool::int_to_text(value).c_str(), -1); });
}

HRESULT CEditBoxImpl::EditSetText(const wchar_t* text, int length) {
    return OnWindowThread([&] {
        const HRESULT result = OfferText(api::method_id::set_text, text, length);
        if (SUCCEEDED(result))
            api::element_update(element_, false);
        return result;
    });
}

HRESULT CEditBoxImpl::GetValue(IString** out) {
    return OnWindowThread([&] {
        if (const HRESULT result = CheckOutPointer(out, L"pelorid::CEditBoxImpl::GetValue(247) : "); FAILED(result))
            return result;
        tool::value value;
        const wchar_t* text = nullptr;
        api::element_get_value(element_, &value);
        api::value_get_string(&value, &text, nullptr);
        *out = shared_runtime.tmMakeString(text);
        return *out ? S_OK : Fail(E_OUTOFMEMORY);
    });
}

IModuleTracker* CEditBoxImpl::HeldObject() {
    return GetTracker();
}

void CEditBoxImpl::HoldObject(IModuleTracker* tracker) {
    SetTracker(tracker);
}

HRESULT CEditBoxImpl::JoinTracker(IModuleTracker* tracker) {
    return AttachTracker(tracker);
}

} // namespace pelorid
