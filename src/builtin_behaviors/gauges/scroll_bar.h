#pragma once

#include "dom/behavior/event_handler.h"
#include "dom/behavior/styled_scrollbar.h"

namespace behavior {

/// A scroll bar that stands by itself. Its scroll events go to the element that its "-for" setting names, or else up
/// the tree. It never moves by itself: a host, a script or that element gives it its values.
class scroll_bar final : public event_handler {
public:
    std::string_view name() const override { return "scroll-bar"; }
    behavior::control_type control_type() const override { return control_type::scroll_bar; }

    void on_attached(view::view&, dom::element&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;
    bool on_scroll(view::view&, dom::element&, view::scroll_event&) override;
    bool on_method_call(view::view&, dom::element&, method_call&) override;
    bool on_script_call(view::view&, dom::element&, std::string_view name, std::span<const tool::value> arguments,
                        tool::value& result) override;
    void on_size(view::view&, dom::element&) override;
    bool draw_content(view::view&, dom::element&, gfx::graphics&, const gfx::rect&) override;

    bool min_intrinsic_width(view::view&, dom::element&, int& pixels) override;
    bool max_intrinsic_width(view::view& view, dom::element& element, int& pixels) override {
        return bar_.is_vertical() && min_intrinsic_width(view, element, pixels);
    }
    bool intrinsic_height(view::view&, dom::element&, int& pixels) override;
    bool height_at_width(view::view& view, dom::element& element, int& pixels) override {
        return !bar_.is_vertical() && intrinsic_height(view, element, pixels);
    }

    bool get_value(dom::element&, tool::value&) override;
    bool set_value(dom::element&, const tool::value&) override;

private:
    void show_values(view::view& view, dom::element& element);

    styled_scrollbar bar_{false};
    bool is_passing_on_ = false; ///< A scroll event is with the target.
};

} // namespace behavior
