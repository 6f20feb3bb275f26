#pragma once

#include "view/drag_session.h"

namespace behavior {

/// Starts dragging `source` within its document: the view's `drag_session_factory`.
tool::handle<view::drag_session> start_drag_driver(view::view& view, dom::element& source,
                                                   const view::mouse_event& event);

} // namespace behavior
