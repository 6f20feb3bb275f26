// The element object: the methods that forward to the engine.

#include "pelorid/element/element_object.h"

#include "api/window.h"
#include "tool/numbers.h"

#include <algorithm>
#include <string>

namespace pelorid {
namespace {

/// A length of -1 means up to the terminator. Null stands for the empty text only.
template <class Char>
api::result SetText(api::result (*set)(api::element_handle, const Char*, std::uint32_t), api::element_handle element,
                    const Char* text, int length) {
    constexpr int up_to_terminator = -1;
    static constexpr Char empty[1] = {};
    if (length == up_to_terminator)
        length = text ? static_cast<int>(std::char_traits<Char>::length(text)) : 0;
    return length < 0 ? api::invalid_parameter : set(element, length == 0 ? empty : text, length);
}

HRESULT HandOutString(IString* made, IString** out) {
    *out = made;
    return made ? S_OK : Fail(E_OUTOFMEMORY);
}

/// Behaviours read and write the fields that a block's kind promises, so there is room for those of every kind.
api::result OfferMethod(api::element_handle element, UINT method) {
    struct EmptyBlock : api::method_params {
        std::byte fields[sizeof(api::script_method_params)];
    };
    if (method == api::method_id::script_call)
        return api::invalid_parameter;
    alignas(api::script_method_params) EmptyBlock block{{method}, {}};
    return api::element_call_behavior_method(element, &block);
}

} // namespace

// The tree.

HRESULT CElementImpl::GetChildrenCount(int* out) {
    return Forward(api::element_get_child_count, out);
}

HRESULT CElementImpl::GetElementIndex(int* out) {
    return Forward(api::element_get_index, out);
}

HRESULT CElementImpl::GetElementType(const char** out) {
    return Forward(api::element_get_tag, out);
}

HRESULT CElementImpl::GetElementUID(UINT* out) {
    return Forward(api::element_get_uid, out);
}

HRESULT CElementImpl::GetElementHwnd(HWND* out, BOOL root) {
    return Forward(api::element_get_hwnd, out, root);
}

HRESULT CElementImpl::GetNthChild(int index, IElement** out) {
    return Produce(out, L"pelorid::CElementImpl::GetNthChild(241) : ", [&] {
        api::element_handle child = nullptr;
        return api::element_get_nth_child(element_, index, &child) == api::ok ? Wrap(child, out) : Fail(E_FAIL);
    });
}

HRESULT CElementImpl::GetParentElement(IElement** out) {
    return Produce(out, L"pelorid::CElementImpl::GetParentElement(278) : ", [&] {
        api::element_handle parent = nullptr;
        return api::element_get_parent(element_, &parent) == api::ok ? Wrap(parent, out) : Fail(E_FAIL);
    });
}

HRESULT CElementImpl::CreateElement(const char* tag, const wchar_t* text, IElement** out) {
    return Produce(out, L"pelorid::CElementImpl::CreateElement(1130) : ", [&] {
        api::element_handle made = nullptr;
        const HRESULT result = EngineResultToHresult(api::element_create(tag, text, &made));
        return FAILED(result) ? Fail(result) : Wrap(api::element_ref::adopt(made), out);
    });
}

HRESULT CElementImpl::CloneElement(IElement** out) {
    return Produce(out, L"pelorid::CElementImpl::CloneElement(1500) : ", [&] {
        api::element_handle copy = nullptr;
        const HRESULT result = EngineResultToHresult(api::element_clone(element_, &copy));
        return FAILED(result) ? Fail(result) : Wrap(api::element_ref::adopt(copy), out);
    });
}

HRESULT CElementImpl::InsertElement(IElement* child, int index) {
    return OnWindowThread([&] {
        const std::optional<api::element_handle> element = ElementOf(child);
        if (!element)
            return Fail(child ? E_NOINTERFACE : E_INVALIDARG);
        return EngineResultToHresult(api::element_insert(element_, *element, index));
    });
}

HRESULT CElementImpl::SwapElements(IElement* other) {
    return OnWindowThread([&] {
        const std::optional<api::element_handle> element = ElementOf(other);
        return element ? EngineResultToHresult(api::element_swap(element_, *element)) : E_FAIL;
    });
}

HRESULT CElementImpl::DetachElement() {
    return Forward(api::element_detach);
}

HRESULT CElementImpl::DeleteElement() {
    return OnWindowThread([&] {
        const api::element_ref element = std::move(element_);
        return EngineResultToHresult(api::element_delete(element));
    });
}

// Attributes, state and style.

HRESULT CElementImpl::GetAttribute(const char* name, const wchar_t** out) {
    const HRESULT result = Forward(api::element_get_attribute_by_name, name, out);
    return SUCCEEDED(result) && !*out ? E_FAIL : result;
}

HRESULT CElementImpl::GetAttributeCount(int* out) {
    return Forward(api::element_get_attribute_count, out);
}

HRESULT CElementImpl::GetNthAttribute(int index, const char** name, const wchar_t** value) {
    return Forward(api::element_get_nth_attribute, index, name, value);
}

HRESULT CElementImpl::SetAttributeValue(const char* name, const wchar_t* value) {
    return Forward(api::element_set_attribute_by_name, name, value);
}

HRESULT CElementImpl::SetAttributeCleared(const char* name) {
    return SetAttributeValue(name, nullptr);
}

HRESULT CElementImpl::SetAttributeNumber(const char* name, std::int64_t value, SourcePoint point) {
    return Guarded([&] { return SetAttributeValue(name, tool::int_to_text(value).c_str()); }, point);
}

HRESULT CElementImpl::SetAttributeInt(const char* name, int value) {
    return SetAttributeNumber(name, value, known_point::set_attribute_int);
}

HRESULT CElementImpl::SetAttributeUInt(const char* name, UINT value) {
    return SetAttributeNumber(name, value, known_point::set_attribute_uint);
}

HRESULT CElementImpl::ClearAttributes() {
    return Forward(api::element_clear_attributes);
}

HRESULT CElementImpl::GetElementState(UINT* out) {
    return Forward(api::element_get_state, out);
}

HRESULT CElementImpl::SetElementState(UINT set, UINT clear, BOOL update) {
    return Forward(api::element_set_state, set, clear, update);
}

HRESULT CElementImpl::Ask(api::result (*question)(api::element_handle, bool*)) {
    bool answer = false;
    const HRESULT result = Forward(question, &answer);
    return FAILED(result) ? result : OkIf(answer);
}

HRESULT CElementImpl::IsElementEnabled() {
    return Ask(api::element_is_enabled);
}

HRESULT CElementImpl::IsElementVisible() {
    return Ask(api::element_is_visible);
}

HRESULT CElementImpl::GetStyleAttribute(const char* name, const wchar_t** out) {
    return Forward(api::element_get_style_attribute, name, out);
}

HRESULT CElementImpl::SetStyleAttribute(const char* name, const wchar_t* value) {
    return Forward(api::element_set_style_attribute, name, value);
}

// Text and markup.

HRESULT CElementImpl::AppendHtml(const char* html, UINT size) {
    return Forward(api::element_set_html, html, size, api::html_position::append);
}

HRESULT CElementImpl::PrependHtml(const char* html, UINT size) {
    return Forward(api::element_set_html, html, size, api::html_position::prepend);
}

HRESULT CElementImpl::ReplaceHtml(const char* html, UINT size) {
    if (size == 0)
        return SetElementInnerText(nullptr, 0);
    return Forward(api::element_set_html, html, size, api::html_position::replace_content);
}

HRESULT CElementImpl::SetElementInnerText(const wchar_t* text, int length) {
    return OnWindowThread(
        [&] { return EngineResultToHresult(SetText(api::element_set_text, element_, text, length)); });
}

HRESULT CElementImpl::SetElementInnerTextUtf8(const char* text, int size) {
    return OnWindowThread(
        [&] { return EngineResultToHresult(SetText(api::element_set_text_utf8, element_, text, size)); });
}

HRESULT CElementImpl::GetElementBytes(const char** out, BOOL outer) {
    return Forward(api::element_get_html, out, outer);
}

HRESULT CElementImpl::GetElementInnerBytes(const char** out) {
    return Forward(api::element_get_text_utf8, out);
}

HRESULT CElementImpl::GetElementText(wchar_t* buffer, int* count) {
    return Forward(api::element_get_text_units, buffer, count);
}

HRESULT CElementImpl::GetElementHtml(IString** out, BOOL outer) {
    return Produce(out, L"pelorid::CElementImpl::GetElementHtml(332) : ", [&] {
        const char* html = nullptr;
        const HRESULT result = GetElementBytes(&html, outer);
        return FAILED(result) ? Fail(result) : HandOutString(shared_runtime.tmMakeStringFromUtf8(html), out);
    });
}

HRESULT CElementImpl::GetElementInnerText(IString** out) {
    return Produce(out, L"pelorid::CElementImpl::GetElementInnerText(428) : ", [&] {
        const wchar_t* text = nullptr;
        const HRESULT result = EngineResultToHresult(api::element_get_inner_text(element_, &text));
        return FAILED(result) ? Fail(result) : HandOutString(shared_runtime.tmMakeString(text), out);
    });
}

HRESULT CElementImpl::CombineUrl(wchar_t* buffer, UINT capacity) {
    return Forward(api::element_combine_url, buffer, capacity);
}

// Geometry, scrolling and updates.

HRESULT CElementImpl::GetElementLocation(RECT* out, UINT flags) {
    return Forward(api::element_get_location, out, flags);
}

HRESULT CElementImpl::GetScrollInfo(POINT* position, RECT* view, SIZE* content) {
    return Forward(api::element_get_scroll_info, position, view, content);
}

HRESULT CElementImpl::SetScrollPos(POINT position, BOOL smooth) {
    return Forward(api::element_set_scroll_pos, position, smooth);
}

HRESULT CElementImpl::ScrollToView(UINT flags) {
    return Forward(api::element_scroll_into_view, flags);
}

HRESULT CElementImpl::UpdateElement(BOOL remeasure) {
    const bool from_other_thread = NeedsMarshaling() == on_other_thread;
    return OnWindowThread([&] {
        const HRESULT result = EngineResultToHresult(api::element_update(element_, remeasure));
        if (HWND window = nullptr; from_other_thread && SUCCEEDED(GetHwnd(&window)))
            api::window_update(window);
        return result;
    });
}

HRESULT CElementImpl::UpdateElementEx(UINT flags) {
    return Forward(api::element_update_ex, flags);
}

// Events, requests, popups and timers.

HRESULT CElementImpl::SendEvent(UINT command, IElement* heir, UINT reason, BOOL* handled) {
    bool taken = false;
    const HRESULT result = Forward(api::element_send_event, command, OptionalElementOf(heir), reason, &taken);
    if (handled && SUCCEEDED(result))
        *handled = taken;
    return result;
}

HRESULT CElementImpl::PostEvent(UINT command, IElement* heir, UINT reason) {
    return Forward(api::element_post_event, command, OptionalElementOf(heir), reason);
}

HRESULT CElementImpl::RequestData(const wchar_t* url, UINT type, IElement* initiator) {
    return Forward(api::element_request_host_data, url, type, OptionalElementOf(initiator));
}

HRESULT CElementImpl::CallBehaviorMethod(UINT method) {
    return Forward(OfferMethod, method);
}

HRESULT CElementImpl::ShowPopup(IElement* anchor, UINT placement) {
    return OnWindowThread([&] {
        const std::optional<api::element_handle> element = ElementOf(anchor);
        if (!element)
            return Fail(anchor ? E_FAIL : E_INVALIDARG);
        return EngineResultToHresult(api::element_show_popup(element_, *element, placement));
    });
}

HRESULT CElementImpl::ShowPopupAt(const POINT* point, BOOL animate) {
    return point ? Forward(api::element_show_popup_at, *point, animate) : Fail(E_INVALIDARG);
}

HRESULT CElementImpl::HidePopup() {
    return Forward(api::element_hide_popup);
}

HRESULT CElementImpl::SetElementCapture() {
    return Forward(api::element_capture_mouse);
}

HRESULT CElementImpl::SetWindowTimer(UINT milliseconds, UINT_PTR timer_id) {
    return OnWindowThread([&] {
        if (!window_)
            return Fail(E_NOINTERFACE);
        if (timer_id > last_host_timer)
            return Fail(E_INVALIDARG);
        HWND window = nullptr;
        window_->GetHwnd(&window);
        // Without a window the system would start a timer of the thread, which nothing could stop.
        if (window && milliseconds != 0)
            ::SetTimer(window, timer_id, milliseconds, nullptr);
        else if (window)
            KillTimer(window, timer_id);
        return S_OK;
    });
}

HRESULT CElementImpl::SetTimer(UINT milliseconds) {
    return SetWindowTimer(milliseconds, 0);
}

HRESULT CElementImpl::SetTimerEx(UINT milliseconds, UINT_PTR id) {
    return SetWindowTimer(milliseconds, std::min(id, last_host_timer) + 1);
}

} // namespace pelorid
