#pragma once

// The steps that all routes are made of.

#include "view/view.h"

namespace view::routing {

/// Whether an element that was in its view when a pass began is still there. Taking an element out of its view marks
/// its whole subtree, so the question costs nothing, where finding the view again would climb the whole tree at each
/// step of every route.
inline bool stays_in_view(const dom::element& element) {
    return !element.has_flag(dom::element_flags::left_view);
}

namespace detail {

template <typename Offer>
void sink_from_root(dom::element* element, const dom::element* stop, const Offer& offer) {
    if (!element || element == stop || !stays_in_view(*element))
        return;
    const tool::handle<dom::element> held = element;
    sink_from_root(element->parent, stop, offer);
    if (stays_in_view(*element))
        offer(*element);
}

} // namespace detail

/// Calls `offer(element)` for the ancestors of `element` below `stop`, the topmost first, and then for itself. An
/// element that has left its view, also through what an earlier one did, is not asked.
template <typename Offer>
void sinking_pass(dom::element* element, const dom::element* stop, const Offer& offer) {
    if (element && element->view())
        detail::sink_from_root(element, stop, offer);
}

/// Calls `offer(element)` from `element` upwards, until `stop` or an element that has left its view.
template <typename Offer>
void bubbling_pass(tool::handle<dom::element> element, const dom::element* stop, const Offer& offer) {
    if (!element || !element->view())
        return;
    for (; element && element.get() != stop && stays_in_view(*element); element = element->parent)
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
