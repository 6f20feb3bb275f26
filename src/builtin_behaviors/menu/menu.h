#pragma once

#include "dom/behavior/event_handler.h"

namespace behavior {

/// The element timer of a shown popup that the popup's own handlers may run; closing the popup stops it.
inline constexpr int popup_timer = 0;

/// A vertical menu, mostly shown as a popup. Its submenus open and close after short delays, so that the pointer can
/// cut across other items on its way into one.
class menu final : public event_handler {
public:
    std::string_view name() const override { return "menu"; }
    behavior::control_type control_type() const override { return control_type::menu; }
    bool is_focusable(dom::element&) override;

    bool on_focus(view::view&, dom::element&, view::focus_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;
    bool on_timer(view::view&, dom::element&, int timer_id) override;
};

} // namespace behavior
