/*
 * Hides typed text behind bullets on the screen only, while the value stays the real text.
 */
#pragma once

#include "builtin_behaviors/edit/edit.h"
#include "tool/value.h"

namespace behavior {

/// An edit that shows a bullet for each character, and never copies them.
class password final : public edit {
public:
    std::string_view name() const override { return "password"; }
    behavior::control_type control_type() const override { return control_type::password; }

    bool get_value(dom::element& element, tool::value& value) override {
        value = std::wstring_view(edit_text(element));
        return true;
    }

private:
    static constexpr wchar_t bullet = 0x25CF;

    bool accepts_input_method() const override { return false; }
    bool can_copy() const override { return false; }

    std::wstring_view display_text(dom::element& element) override {
        // Every character is the same bullet, so changing the length is enough. One bullet for
        // each unit keeps positions in both texts equal.
        shown_text_.resize(edit_text(element).size(), bullet);
        return shown_text_;
    }

    // Kept as a member because display_text returns a view of it.
    std::wstring shown_text_;
};

} // namespace behavior
