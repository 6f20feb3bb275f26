#pragma once

#include "dom/element.h"

namespace behavior {

/// Sets its children side by side or one above the other, at the sizes that "cols" or "rows" lists, and lets the user
/// drag the gaps between them. An HR child is a splitter, and every other one a pane. The sizes live in the panes'
/// run-time styles.
class frame_set final : public event_handler {
public:
    std::string_view name() const override { return "frame-set"; }
    behavior::control_type control_type() const override { return control_type::frame_set; }
    bool is_focusable(dom::element& element) override { return !element.attributes.contains(html::attr::disabled); }

    void on_attached(view::view&, dom::element&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;
    void on_size(view::view&, dom::element&) override;

private:
    class pane_row;

    /// True when the panes have new sizes.
    bool drag_to(pane_row& panes, int pointer);

    int drag_position_ = 0;    ///< Where the pointer would be if the splitter had followed it all the way.
    int active_splitter_ = -1; ///< The pane before the splitter that was last pressed.
    int last_size_ = 0;
};

} // namespace behavior
