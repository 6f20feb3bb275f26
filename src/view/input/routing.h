#pragma once

// The steps that all routes are made of.

#include "view/document.h"
#include "view/view.h"

namespace view::routing {

/// Whether an element that was in its view when a pass began is still there. Taking an element out of its view marks
/// its whole subtree, so the question costs nothing, where finding the view again would climb the whole tree at each
/// step of every route.
inline bool stays_in_view(const dom::element& element) {
    return !element.has_flag(dom::element_flags::left_view);
}

/// The listeners that an event about one element reaches: the elements that the origin of its document may see
/// (`may_see`). An event of a page in a frame of another origin's page thus ends at the frame's edge both ways, while
/// frames of one origin hear each other as ever.
class reach {
public:
    /// For an element in no document, which nothing hears of.
    explicit reach(dom::element* subject) : document_(subject ? subject->document() : nullptr) {}

    /// Whether the elements of `holder` hear of it.
    bool includes(const document* holder) const {
        return holder && document_ && may_see(document_->page_origin(), document_.get(), *holder);
    }

private:
    /// Held, since a listener may replace the page that it is about while the event travels.
    tool::handle<document> document_;
};

namespace detail {

/// The document whose element `element` is, found from what its parent's was.
inline document* document_below(dom::element& element, document* parents) {
    return element.is_document() ? static_cast<document*>(&element) : parents ? parents : element.document();
}

/// Answers the document of `element`, for its children.
template <typename Offer>
document* sink_from_root(dom::element* element, const dom::element* stop, const reach& within, const Offer& offer) {
    if (!element || element == stop || !stays_in_view(*element))
        return nullptr;
    const tool::handle<dom::element> held = element;
    document* const holder = document_below(*element, sink_from_root(element->parent, stop, within, offer));
    if (stays_in_view(*element) && within.includes(holder))
        offer(*element);
    return holder;
}

} // namespace detail

/// Calls `offer(element)` for the ancestors of `element` below `stop`, the topmost first, and then for itself; only for
/// those `within` reaches. An element that has left its view, also through what an earlier one did, is not asked.
template <typename Offer>
void sinking_pass(dom::element* element, const dom::element* stop, const reach& within, const Offer& offer) {
    if (element && element->view())
        detail::sink_from_root(element, stop, within, offer);
}

/// Calls `offer(element)` from `element` upwards, until `stop` or an element that has left its view; only for those
/// `within` reaches.
template <typename Offer>
void bubbling_pass(tool::handle<dom::element> element, const dom::element* stop, const reach& within,
                   const Offer& offer) {
    if (!element || !element->view())
        return;
    // The elements up to and with the next document are that document's; above it lies the frame's.
    document* holder = nullptr;
    for (; element && element.get() != stop && stays_in_view(*element); element = element->parent) {
        if (!holder)
            holder = element->document();
        if (within.includes(holder))
            offer(*element);
        if (element.get() == holder)
            holder = nullptr;
    }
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
