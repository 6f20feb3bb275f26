#pragma once

#include "api/element.h"
#include "api/element_ref.h"

#include <string>

namespace product {

using api::element_handle;

/// An element as the product behaviours see it: one counted reference on a handle, or nothing, and the flat functions
/// that they call on it. Every operation on an empty one changes nothing and answers null, zero, false or -1.
class element {
public:
    element() = default;
    element(element_handle handle) : ref_(handle) {}

    /// Takes over the reference that `api::element_create` or `api::element_clone` handed over.
    static element adopt(element_handle owned) {
        element adopted;
        adopted.ref_ = api::element_ref::adopt(owned);
        return adopted;
    }

    element_handle handle() const { return ref_.get(); }
    explicit operator bool() const { return ref_.get() != nullptr; }
    friend bool operator==(const element& a, const element& b) { return a.handle() == b.handle(); }
    friend bool operator==(const element& a, element_handle b) { return a.handle() == b; }

    /// Drops the reference and holds nothing.
    void reset() { ref_ = {}; }

    // Place in the tree.

    element parent() const;
    /// -1 without a parent.
    int index() const;
    int child_count() const;
    /// Null when out of range.
    element child(int index) const;
    element last_child() const { return child(child_count() - 1); }
    /// The tag's name, or "".
    const char* tag() const;
    /// The window that shows the element; with `root` false, its own child window first.
    HWND window(bool root = true) const;

    // State.

    std::uint32_t state() const;
    /// Whether all of `bits` are set.
    bool has_state(std::uint32_t bits) const { return (state() & bits) == bits && bits != 0; }
    void set_state(std::uint32_t set, std::uint32_t clear, bool update) const;
    bool is_visible() const;
    bool is_enabled() const;

    // Attributes.

    /// Null when absent.
    const wchar_t* attribute(const char* name) const;
    bool has_attribute(const char* name) const { return attribute(name) != nullptr; }
    /// Whether it is present and not empty.
    bool has_text_attribute(const char* name) const;
    /// A null value removes it.
    void set_attribute(const char* name, const wchar_t* value) const;
    void remove_attribute(const char* name) const { set_attribute(name, nullptr); }
    /// The attribute as a decimal integer; `fallback` when it is absent or starts with no number.
    int int_attribute(const char* name, int fallback = 0) const;

    // Style, text and geometry.

    /// A computed property as CSS text; empty when unset.
    std::wstring style_attribute(const char* name) const;
    void set_style_attribute(const char* name, const wchar_t* value) const;
    /// Plain text; empty for an element without any.
    std::wstring inner_text() const;
    void set_text(std::wstring_view text) const;
    /// `flags` combine an `api::location_area` and an `api::location_origin`; empty when unknown.
    RECT location(std::uint32_t flags) const;

    // Events and updates.

    void post_event(std::uint32_t command, element_handle heir, std::uint32_t reason = 0) const;
    /// Whether a handler handled it.
    bool send_event(std::uint32_t command, element_handle heir, std::uint32_t reason = 0) const;
    /// Whether a behaviour took the call.
    bool call_method(api::method_params& params) const;
    /// Its attribute `name` as it sends the user's input to it from `from` (null: from the element that has the keys),
    /// by what gave that attribute; null where that may not.
    const wchar_t* input_attribute(const char* name, element_handle from = nullptr) const;
    void update(bool remeasure = false) const;
    void update_ex(std::uint32_t flags) const;
    void scroll_into_view(std::uint32_t flags = 0) const;
    void set_timer(std::uint32_t milliseconds) const;

private:
    api::element_ref ref_;
};

} // namespace product
