#pragma once

#include "dom/behavior/method_call.h"
#include "dom/element.h"

namespace behavior {

/// The reason of a frame's events for a history.
enum class history_reason : int { new_document = 0, anchor = 1 };

/// What a frame shows. As a method call it is the state to show, and comes back as the one that was left.
struct frame_state_block : method_call {
    frame_state_block() : method_call{method_kind::exchange_frame_state} {}

    tool::handle<dom::element> document;
    tool::handle<dom::element> focus;
    gfx::point scroll;
    gfx::size size; ///< Of the frame, when the document was last laid out in it.
};

/// A box whose only child is a document of its own. It loads its "src", and follows the links inside it.
class frame final : public event_handler {
public:
    std::string_view name() const override { return "frame"; }
    behavior::control_type control_type() const override { return control_type::frame; }
    bool is_focusable(dom::element& element) override { return !element.attributes.contains(html::attr::disabled); }

    void on_element_ready(view::view&, dom::element&) override;
    bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) override;
    bool on_data_arrived(view::view&, dom::element&, view::data_request&) override;
    bool on_method_call(view::view&, dom::element&, method_call&) override;
    void on_size(view::view&, dom::element&) override;
};

/// Whether the element is a plain container, which can hold a document or panes.
bool can_hold_frames(const dom::element& element);

} // namespace behavior
