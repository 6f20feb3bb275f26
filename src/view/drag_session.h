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

    /// Told of each element that leaves the view while the drag runs. Once what it moves, or the element that it came
    /// from, has left, the drag ends without a drop and holds nothing of theirs; what it put into the rest of the tree
    /// goes when its loop has ended.
    virtual void element_leaving(dom::element& element) = 0;
};

using drag_session_factory = tool::handle<drag_session> (*)(view& view, dom::element& source, const mouse_event& event);

/// Start-up plugs the drag driver in here. Without one, no drag starts.
void set_drag_session_factory(drag_session_factory factory);

} // namespace view
