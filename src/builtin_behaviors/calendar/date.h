#pragma once

#include "builtin_behaviors/calendar/calendar_date.h"
#include "dom/behavior/event_handler.h"

namespace behavior {

/// A date field: a caption under an input mask, and a button that drops a calendar down. The field itself keeps the
/// focus, and passes the keys on to the caption or the calendar.
class date final : public event_handler {
public:
    std::string_view name() const override { return "date"; }
    behavior::control_type control_type() const override { return control_type::calendar; }
    bool is_focusable(dom::element&) override { return true; }
    bool is_content_empty(dom::element&) override { return !stored_.is_valid(); }

    void on_attached(view::view&, dom::element&) override;
    bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) override;
    bool on_focus(view::view&, dom::element&, view::focus_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;

    bool get_value(dom::element&, tool::value&) override;
    bool set_value(dom::element&, const tool::value&) override;

private:
    /// A date that is not valid empties the caption.
    void show_date(dom::element& field, calendar_date shown);
    void show_popup(view::view& view, dom::element& field);
    bool on_key_while_open(view::view& view, dom::element& field, dom::element& popup, view::key_event& event);

    calendar_date stored_; ///< Follows the caption.
    calendar_date saved_;  ///< What the caption showed when the calendar opened, and Escape brings back.
};

} // namespace behavior
