#pragma once

#include "builtin_behaviors/selection/htmlarea_selection.h"
#include "dom/behavior/event_handler.h"

#include <optional>

namespace behavior {

/// Lets the user select and copy the rendered content of an element.
class htmlarea final : public event_handler {
public:
    static constexpr std::string_view behavior_name = "htmlarea";

    std::string_view name() const override { return behavior_name; }
    behavior::control_type control_type() const override { return control_type::htmlarea; }
    bool is_focusable(dom::element&) override { return true; }

    /// The selection, brought up to date with the tree. Only while the behaviour is attached.
    htmlarea_selection& selection();

    void on_attached(view::view&, dom::element& element) override { selection_.emplace(element); }
    void on_detached(view::view&, dom::element&) override;
    bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) override;
    bool on_command(view::view&, dom::element&, view::command_event&) override;
    bool on_focus(view::view&, dom::element&, view::focus_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;
    bool on_method_call(view::view&, dom::element&, method_call&) override;
    void on_size(view::view&, dom::element&) override;
    bool draw_content(view::view&, dom::element&, gfx::graphics&, const gfx::rect&) override;
    bool caret_rect(view::view&, dom::element&, gfx::rect&) override;

private:
    bool select_all(view::view& view);
    void select_word(view::view& view);
    void place_caret(view::view& view, gfx::point point, bool extend);
    void move_caret(view::view& view, const dom::bookmark& place, bool extend, bool keep_column = false);
    bool navigate(view::view& view, int key, bool control, bool extend);

    std::optional<htmlarea_selection> selection_;
    /// The column of the view that Up and Down aim at.
    int desired_x_ = 0;
};

} // namespace behavior
