#pragma once

// The steps that all routes are made of.

#include "view/view.h"

namespace view::routing {

/// Calls `offer(element)` for the ancestors of `element` below `stop`, the topmost first, and then for itself. An
/// element that has left its view, also through what an earlier one did, is not asked.
template <typename Offer>
void sinking_pass(dom::element* element, const dom::element* stop, const Offer& offer) {
    if (!element || element == stop || !element->view())
        return;
    const tool::handle<dom::element> held = element;
    sinking_pass(element->parent, stop, offer);
    if (element->view())
        offer(*element);
}

/// Calls `offer(element)` from `element` upwards, until `stop` or an element that has left its view.
template <typename Offer>
void bubbling_pass(tool::handle<dom::element> element, const dom::element* stop, const Offer& offer) {
    for (; element && element.get() != stop && element->view(); element = element->parent)
        offer(*element);
}

/// Asks every handler of `chain` that subscribes to `group`, whatever the earlier ones answered.
template <typename Event>
void ask_handlers(const behavior::handler_chain& chain, behavior::event_group group,
                  bool (behavior::event_handler::*operation)(view&, dom::element&, Event&), view& view,
                  dom::element& element, Event& event) {
    chain.tell(group, [&](behavior::event_handler& handler) {
        if ((handler.*operation)(view, element, event))
            event.mark_handled();
    });
}

/// Calls `route(element)`; but for an element outside the view's event root, first `route(event root)`, and nothing
/// more if that answers true.
template <typename Route>
bool event_root_first(view& view, dom::element* element, const Route& route) {
    const tool::handle<dom::element> held = element;
    dom::element* const root = view.event_root();
    if (root && !(element && element->is_descendant_of(root, true)) && route(root))
        return true;
    return route(element);
}

/// Offers a mouse event to one element, with the position in that element's coordinates.
inline void offer_mouse_event(view& view, dom::element& element, mouse_event& event) {
    event.position = event.document_position - element.position_in_view();
    if (element.on_mouse(view, event))
        event.mark_handled();
}

} // namespace view::routing
