#pragma once

#include "dom/behavior/event_handler.h"

namespace behavior {

/// The reason of a press or a click.
enum class press_reason : int { pointer = 0, keyboard = 1 };

/// What buttons and links share: a press that begins with the main button, Space or Enter, and is a click if it ends on
/// the element. The element itself keeps its hover, active and pressed states in step with a held mouse button.
class push_control : public event_handler {
public:
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;
    bool on_method_call(view::view&, dom::element&, method_call&) override;

protected:
    /// A press begins or ends. `source` is the element itself, or the target of the key. Both answer whether the event
    /// that caused them counts as handled.
    virtual bool press(view::view& view, dom::element& element, dom::element& source, bool pressed,
                       press_reason by) = 0;
    virtual bool click(view::view& view, dom::element& element, dom::element& source, press_reason by) = 0;
    virtual bool takes_focus_when_pressed() const { return false; }

    /// False for any key but Space and Enter.
    bool begin_key_press(view::view& view, dom::element& element, const view::key_event& event);

    /// False unless this key began a press that still lasts.
    bool end_key_press(view::view& view, dom::element& element, const view::key_event& event);

    int press_key = 0; ///< The key that began the press; 0 for none.
};

} // namespace behavior
