#pragma once

#include "view/events.h"

namespace view {

/// A running drag as the view sees it: a window-level handler that lasts until its mode is none.
class drag_session : public behavior::event_handler {
public:
    /// The element that the drag started from.
    virtual dom::element* source() const = 0;

    /// The element that follows the mouse, or null while there is none.
    virtual dom::element* dragged_element() const = 0;
    virtual drag_mode mode() const = 0;
};

using drag_session_factory = tool::handle<drag_session> (*)(view& view, dom::element& source, const mouse_event& event);

/// Start-up plugs the drag driver in here. Without one, no drag starts.
void set_drag_session_factory(drag_session_factory factory);

} // namespace view
