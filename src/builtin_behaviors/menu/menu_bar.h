#pragma once

#include "dom/behavior/event_handler.h"

namespace behavior {

/// A row of items with drop-down menus. While it has the focus, each item that is reached opens its menu.
class menu_bar final : public event_handler {
public:
    std::string_view name() const override { return "menu-bar"; }
    behavior::control_type control_type() const override { return control_type::menu_bar; }
    bool is_focusable(dom::element&) override;

    bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;
};

} // namespace behavior
