#pragma once

#include "dom/behavior/event_handler.h"

namespace behavior {

/// A list box or a tree of options, of which one or several are selected. See `option_list` for the selection.
class select final : public event_handler {
public:
    std::string_view name() const override { return "select"; }
    behavior::control_type control_type() const override { return control_type::select; }
    bool is_focusable(dom::element&) override { return true; }

    void on_attached(view::view&, dom::element&) override;
    bool on_focus(view::view&, dom::element&, view::focus_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;
    bool on_scroll(view::view&, dom::element&, view::scroll_event&) override;

    // A list that scrolls is as much wider as its bar, which would otherwise cover the ends of its widest options.
    bool min_intrinsic_width(view::view&, dom::element&, int& pixels) override;
    bool max_intrinsic_width(view::view&, dom::element&, int& pixels) override;
    bool intrinsic_height(view::view&, dom::element&, int& pixels) override;
    bool height_at_width(view::view& view, dom::element& list, int& pixels) override {
        return intrinsic_height(view, list, pixels);
    }

    bool get_value(dom::element&, tool::value&) override;
    bool set_value(dom::element&, const tool::value&) override;
    bool set_state(view::view*, dom::element& list, dom::element& target, dom::element_state& bits) override;

private:
    bool width_with_bar(view::view& view, dom::element& list, std::optional<int> measured, int& pixels);
};

} // namespace behavior
