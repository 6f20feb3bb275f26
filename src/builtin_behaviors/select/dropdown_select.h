#pragma once

#include "builtin_behaviors/items.h"
#include "dom/behavior/event_handler.h"

namespace behavior {

/// A combo box: a caption that shows the selected option, a button, and a select list that drops down as a popup.
/// With an edit behaviour on its caption it is editable, and its value is the caption's.
class dropdown_select final : public event_handler {
public:
    std::string_view name() const override { return "dropdown-select"; }
    behavior::control_type control_type() const override { return control_type::dropdown; }
    bool is_focusable(dom::element& box) override { return !is_editable(box); }
    bool is_content_empty(dom::element& box) override;

    void on_attached(view::view&, dom::element&) override;
    void on_detached(view::view&, dom::element&) override { parts_ = {}; }
    bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) override;
    bool on_focus(view::view&, dom::element&, view::focus_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;

    bool min_intrinsic_width(view::view&, dom::element&, int& pixels) override;
    bool max_intrinsic_width(view::view& view, dom::element& box, int& pixels) override {
        return min_intrinsic_width(view, box, pixels);
    }
    bool height_at_width(view::view&, dom::element&, int& pixels) override;
    bool intrinsic_height(view::view& view, dom::element& box, int& pixels) override {
        return height_at_width(view, box, pixels);
    }

    bool get_value(dom::element&, tool::value&) override;
    bool set_value(dom::element&, const tool::value&) override;
    bool set_state(view::view*, dom::element& box, dom::element& target, dom::element_state& bits) override;

private:
    /// All three, or none. A listener may detach the behaviour at any time, so each operation works on a copy.
    struct parts {
        tool::handle<dom::element> caption, button, list;

        explicit operator bool() const { return list != nullptr; }
        bool is_open() const { return list->has_state(dom::element_state::popup); }
    };

    static parts build_parts(view::view& view, dom::element& box);
    static parts find_parts(dom::element& box);
    static int measure_width(view::view& view, dom::element& box, const parts& part);
    static void show_list(view::view& view, dom::element& box, const parts& part);
    static void hide_list(view::view& view, const parts& part);

    bool is_editable(const dom::element& box) const;

    /// Answers the option that the caption now shows, if any.
    tool::handle<dom::element> update_caption(dom::element& box);
    void report_choice(view::view& view, dom::element& box, input_device device, dom::element* clicked = nullptr);
    bool on_key_while_open(view::view& view, dom::element& box, view::key_event& event);

    parts parts_;
    int min_width_ = 0; ///< Measured once.
    bool shows_nothing_ = true;
    bool has_unreported_change_ = false; ///< Made in the open list, and reported when that closes.
};

} // namespace behavior
