/*
 * Wraps the flat element functions so that callers get plain values instead of status codes. Most
 * getters set a default, pass its address to the call and return it, so a call that writes nothing
 * yields that default. Setters drop the status, so a failure is not reported to the caller. Only
 * `call_method` and `input_attribute` look at the status.
 */
#include "product_behaviors/element.h"

#include <cwchar>

namespace product {

element element::parent() const {
    element_handle found = nullptr;
    api::element_get_parent(handle(), &found);
    // The raw handle converts to an `element`, which holds its own reference from here on.
    return found;
}

int element::index() const {
    int found = -1;
    api::element_get_index(handle(), &found);
    return found;
}

int element::child_count() const {
    int count = 0;
    api::element_get_child_count(handle(), &count);
    return count;
}

element element::child(int index) const {
    element_handle found = nullptr;
    // Negative indexes stop here. `last_child` relies on this, since it asks for -1 when there are
    // no children.
    if (index >= 0)
        api::element_get_nth_child(handle(), index, &found);
    return found;
}

const char* element::tag() const {
    const char* name = nullptr;
    api::element_get_tag(handle(), &name);
    // Never null, so callers can hand the result straight to `strcmp`.
    return name ? name : "";
}

HWND element::window(bool root) const {
    HWND found = nullptr;
    api::element_get_hwnd(handle(), &found, root);
    return found;
}

std::uint32_t element::state() const {
    std::uint32_t bits = 0;
    api::element_get_state(handle(), &bits);
    return bits;
}

void element::set_state(std::uint32_t set, std::uint32_t clear, bool update) const {
    api::element_set_state(handle(), set, clear, update);
}

bool element::is_visible() const {
    bool visible = false;
    api::element_is_visible(handle(), &visible);
    return visible;
}

bool element::is_enabled() const {
    bool enabled = false;
    api::element_is_enabled(handle(), &enabled);
    return enabled;
}

const wchar_t* element::attribute(const char* name) const {
    const wchar_t* value = nullptr;
    api::element_get_attribute_by_name(handle(), name, &value);
    // Hands out the API's own pointer without a copy, unlike `style_attribute` and `inner_text`,
    // which return strings of their own. Copy the text if it has to outlast a change to the
    // element.
    return value;
}

bool element::has_text_attribute(const char* name) const {
    const wchar_t* value = attribute(name);
    return value && *value;
}

void element::set_attribute(const char* name, const wchar_t* value) const {
    api::element_set_attribute_by_name(handle(), name, value);
}

int element::int_attribute(const char* name, int fallback) const {
    const wchar_t* value = attribute(name);
    if (!value)
        return fallback;
    wchar_t* end = nullptr;
    const long number = std::wcstol(value, &end, 10);
    // Text after the number is ignored, so "12px" gives 12, while "px" leaves `end` at the start
    // and gives the fallback. `wcstol` clamps numbers beyond the range of long.
    return end == value ? fallback : static_cast<int>(number);
}

std::wstring element::style_attribute(const char* name) const {
    const wchar_t* value = nullptr;
    api::element_get_style_attribute(handle(), name, &value);
    return value ? value : L"";
}

void element::set_style_attribute(const char* name, const wchar_t* value) const {
    api::element_set_style_attribute(handle(), name, value);
}

std::wstring element::inner_text() const {
    const wchar_t* text = nullptr;
    api::element_get_inner_text(handle(), &text);
    return text ? text : L"";
}

void element::set_text(std::wstring_view text) const {
    // An empty view may hold a null pointer, so a literal replaces it. The length is passed along,
    // so the view needs no terminator.
    api::element_set_text(handle(), text.empty() ? L"" : text.data(), static_cast<std::uint32_t>(text.size()));
}

RECT element::location(std::uint32_t flags) const {
    RECT box{};
    api::element_get_location(handle(), &box, flags);
    return box;
}

void element::post_event(std::uint32_t command, element_handle heir, std::uint32_t reason) const {
    api::element_post_event(handle(), command, heir, reason);
}

bool element::send_event(std::uint32_t command, element_handle heir, std::uint32_t reason) const {
    // Starts as false, so an event that could not be sent reads as unhandled.
    bool handled = false;
    api::element_send_event(handle(), command, heir, reason, &handled);
    return handled;
}

bool element::call_method(api::method_params& params) const {
    // The handle is tested first, so an empty element never reaches the API. Here true means that
    // the call returned ok, and any results are in `params`.
    return handle() && api::element_call_behavior_method(handle(), &params) == api::ok;
}

const wchar_t* element::input_attribute(const char* name, element_handle from) const {
    const wchar_t* text = nullptr;
    // The text counts only when the status is ok. Any other status gives null, whatever was
    // written to `text`.
    return handle() && api::element_get_input_attribute(handle(), name, from, &text) == api::ok ? text : nullptr;
}

void element::update(bool remeasure) const {
    api::element_update(handle(), remeasure);
}

void element::update_ex(std::uint32_t flags) const {
    api::element_update_ex(handle(), flags);
}

void element::scroll_into_view(std::uint32_t flags) const {
    api::element_scroll_into_view(handle(), flags);
}

void element::set_timer(std::uint32_t milliseconds) const {
    api::element_set_timer(handle(), milliseconds);
}

} // namespace product
