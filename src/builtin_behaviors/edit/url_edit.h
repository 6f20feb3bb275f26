#pragma once

#include "builtin_behaviors/edit/edit.h"

namespace behavior {

/// An edit for a web or mail address. It shows the address unescaped while it has the focus. When it is left after a
/// change it escapes and completes the address, or clears one that it does not recognise and marks itself "invalid".
class url final : public edit {
public:
    std::string_view name() const override { return "url"; }
    behavior::control_type control_type() const override { return control_type::url; }

    bool on_focus(view::view&, dom::element&, view::focus_event&) override;

private:
    bool accepts_input_method() const override { return false; }
};

} // namespace behavior
