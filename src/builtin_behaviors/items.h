#pragma once

// What the controls that choose among items have in common: lists, menus and their captions.

#include "view/events.h"

namespace behavior {

/// What the user acted with. It is the reason of the events that the action causes.
enum class input_device : int { mouse = 0, keyboard = 1 };

void post_user_event(view::view& view, dom::element* source, dom::element& heir, event_code code, input_device device);

/// The "role" attribute; when that is empty, the `role` of the computed style.
tool::ustring element_role(dom::element& element);

/// Whether `element` is `part` or lies inside it; false when either is null.
inline bool lies_in(const dom::element* element, const dom::element* part) {
    return element && part && element->is_descendant_of(part, true);
}

// Walks over the descendants of `root` in document order. An element that fails `enter` is left out with all that it
// holds.

dom::element* find_item(dom::element& root, const dom::element_test& accept, const dom::element_test& enter = {});
dom::element_list collect_items(dom::element& root, const dom::element_test& accept,
                                const dom::element_test& enter = {});

/// Gives `caption` a copy of the item's content in the place of its own, and queues it for an update.
void show_content_of(dom::element& item, dom::element& caption);

} // namespace behavior
