#pragma once

// How screen readers and other Active Accessibility clients see a document: as a tree of objects that are made on
// demand, hold their element and never change it.

#include "dom/fwd.h"
#include "platform/win32.h"

namespace view {

/// Answers WM_GETOBJECT with a new object for the element that a window shows. With `may_start_com`, COM is initialised
/// on a thread that has not done so.
LRESULT answer_get_object(dom::element& element, WPARAM wparam, bool may_start_com);

/// Tells clients of a popup that came or went, and of a menu item that became active, as the event bubbles.
void announce_to_accessibility(const dom::behavior_event& event);

} // namespace view
