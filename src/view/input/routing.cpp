// Routing events, sending them to one element, and posting them.

#include "view/input/routing.h"

#include "platform/debug_output.h"

#include <algorithm>

namespace view {
namespace {

using behavior::event_group;
using behavior::event_handler;

/// Who listens to one family of events.
template <typename Event>
struct family {
    event_group group;
    bool (event_handler::*handler_operation)(view&, dom::element&, Event&);
    bool (dom::element::*element_operation)(view&, Event&);
};

constexpr family<mouse_event> mouse_family{event_group::mouse, &event_handler::on_mouse, &dom::element::on_mouse};
constexpr family<key_event> key_family{event_group::key, &event_handler::on_key, &dom::element::on_key};
constexpr family<focus_event> focus_family{event_group::focus, &event_handler::on_focus, &dom::element::on_focus};
constexpr family<scroll_event> scroll_family{event_group::scroll, &event_handler::on_scroll,
                                             &dom::element::on_scroll_request};
constexpr family<command_event> command_family{event_group::command, &event_handler::on_command,
                                               &dom::element::on_command};
constexpr family<dom::behavior_event> behavior_family{event_group::behavior_event, &event_handler::on_behavior_event,
                                                      &dom::element::on_control_event};

/// The view itself listens to behaviour events only.
void ask_view(view&, dom::element&, event_record&) {}

void ask_view(view& view, dom::element& target, dom::behavior_event& event) {
    if (view.on_behavior_event(target, event))
        event.mark_handled();
}

/// The element whose document an event belongs to: the one it is routed to.
dom::element* subject_of(dom::element& routed, const event_record&) {
    return &routed;
}

/// A behaviour event is about its heir, which is where it was raised; it is routed from its source, which a frame's
/// notice makes the document that it shows. An heir that is in no document yet, a popup about to be shown, raises
/// nothing beyond its source's.
dom::element* subject_of(dom::element& routed, const dom::behavior_event& event) {
    dom::element* const heir = event.heir();
    return heir && heir->document() ? heir : &routed;
}

template <typename Event>
bool route(const family<Event>& listeners, view& view, dom::element* element, Event& event) {
    const tool::handle<dom::element> target = enabled_target(element);
    if (!target)
        return false;
    const tool::handle<::view::view> held = &view;
    const auto ask_window = [&] {
        routing::ask_handlers(view.window_handlers, listeners.group, listeners.handler_operation, view, *target, event);
    };
    const auto offer = [&](dom::element& listener) {
        if ((listener.*listeners.element_operation)(view, event))
            event.mark_handled();
    };

    const routing::reach within(subject_of(*target, event));
    event.set_sinking(true);
    ask_view(view, *target, event);
    ask_window();
    routing::sinking_pass(target, nullptr, within, offer);
    event.set_sinking(false);
    routing::bubbling_pass(target, nullptr, within, offer);
    ask_window();
    ask_view(view, *target, event);
    return event.handled();
}

template <typename Event>
bool route_root_first(const family<Event>& listeners, view& view, dom::element* element, Event& event) {
    return routing::event_root_first(view, element,
                                     [&](dom::element* to) { return route(listeners, view, to, event); });
}

template <typename Event>
bool send_to(const family<Event>& listeners, view& view, dom::element& element, Event& event) {
    if (listeners.group != event_group::behavior_event && element.has_state(dom::element_state::disabled))
        return false;
    const tool::handle<dom::element> held = &element;
    routing::ask_handlers(element.behaviors(), listeners.group, listeners.handler_operation, view, element, event);
    return event.handled();
}

} // namespace

dom::element* enabled_target(dom::element* element) {
    dom::element* target = element;
    for (; element; element = element->parent) {
        if (element->has_state(dom::element_state::disabled))
            target = element->parent;
    }
    return target;
}

// ---- Routes ----

bool route_mouse(view& view, dom::element* element, mouse_event& event) {
    return route(mouse_family, view, element, event);
}

bool route_key(view& view, dom::element* element, key_event& event) {
    return route(key_family, view, element, event);
}

bool route_focus(view& view, dom::element* element, focus_event& event) {
    return route(focus_family, view, element, event);
}

bool route_scroll(view& view, dom::element* element, scroll_event& event) {
    return route(scroll_family, view, element, event);
}

bool route_behavior_event(view& view, dom::element* element, dom::behavior_event& event) {
    return route(behavior_family, view, element, event);
}

bool route_command(view& view, dom::element* element, command_event& event) {
    return route(command_family, view, element, event);
}

bool route_mouse_capture_first(view& view, dom::element* element, mouse_event& event) {
    return route_root_first(mouse_family, view, element, event);
}

bool route_key_capture_first(view& view, dom::element* element, key_event& event) {
    return route_root_first(key_family, view, element, event);
}

bool route_focus_capture_first(view& view, dom::element* element, focus_event& event) {
    return route_root_first(focus_family, view, element, event);
}

bool route_scroll_capture_first(view& view, dom::element* element, scroll_event& event) {
    return route_root_first(scroll_family, view, element, event);
}

bool route_behavior_event_capture_first(view& view, dom::element* element, dom::behavior_event& event) {
    return route_root_first(behavior_family, view, element, event);
}

bool route_command_capture_first(view& view, dom::element* element, command_event& event) {
    return route_root_first(command_family, view, element, event);
}

void route_hover_change(view& view, dom::element* element, const dom::element* stop, mouse_event& event) {
    const tool::handle<dom::element> held = element;
    const std::uint32_t command = event.command & ~(event_record::sinking_flag | event_record::handled_flag);
    const auto offer = [&](dom::element& listener) { routing::offer_mouse_event(view, listener, event); };
    const routing::reach within(element);
    event.command = command | event_record::sinking_flag;
    routing::sinking_pass(element, stop, within, offer);
    event.command = command;
    routing::bubbling_pass(element, stop, within, offer);
}

// ---- To one element ----

bool view::send_mouse_event_to(dom::element& element, mouse_event& event) {
    return send_to(mouse_family, *this, element, event);
}

bool view::send_key_event_to(dom::element& element, key_event& event) {
    return send_to(key_family, *this, element, event);
}

bool view::send_focus_event_to(dom::element& element, focus_event& event) {
    return send_to(focus_family, *this, element, event);
}

bool view::send_scroll_event_to(dom::element& element, scroll_event& event) {
    return send_to(scroll_family, *this, element, event);
}

bool view::send_behavior_event_to(dom::element& element, dom::behavior_event& event) {
    return send_to(behavior_family, *this, element, event);
}

bool view::send_command_event_to(dom::element& element, command_event& event) {
    return send_to(command_family, *this, element, event);
}

bool view::send_timer_event_to(dom::element& element, int timer_id) {
    const tool::handle<dom::element> held = &element;
    return element.behaviors().ask(event_group::timer,
                                   [&](event_handler& handler) { return handler.on_timer(*this, element, timer_id); });
}

void view::note_resizer() {
    if (!actor::is_narrowed_now())
        return;
    causes.note(cause_records::cause::resize, actor::now());
    note_pointer_mover();
}

void view::note_pointer_mover() {
    if (actor::is_narrowed_now())
        note_pointer_mover(actor::now());
}

void view::note_pointer_mover(const actor& mover) {
    causes.note(cause_records::cause::pointer_move, mover);
}

actor view::note_rule_movers(const document& holder, const std::vector<tool::string>& sources) {
    actor by_rules;
    for (const tool::string& source : sources)
        by_rules = actor::least(by_rules, actor(source_origin(holder, source), &holder, source));
    if (by_rules.is_narrowed())
        note_pointer_mover(actor::least(actor::now(), by_rules));
    return by_rules;
}

void view::send_size_event_to(dom::element& element, gfx::size size) {
    const tool::handle<dom::element> held = &element;
    const actor_scope acting(actor::least(actor::now(), causes.of(cause_records::cause::resize)));
    element.notified_size = size;
    element.behaviors().tell(event_group::size, [&](event_handler& handler) { handler.on_size(*this, element); });
    event_record event(0, &element);
    element.run_event_script(*this, event, dom::event_script::size_changed);
}

bool view::element_data_arrived(dom::element& element, data_request& request) {
    const tool::handle<dom::element> held = &element;
    return element.behaviors().ask(event_group::data_arrived, [&](event_handler& handler) {
        return handler.on_data_arrived(*this, element, request);
    });
}

// ---- Sending and posting ----

bool view::send_behavior_event(dom::behavior_event& event) {
    const tool::handle<view> self = this;
    if (!event.source || !route_behavior_event_capture_first(*this, event.source, event))
        return false;

    // The handler may have run a dialog or a menu, during which the mouse moved unseen.
    if (const gfx::point cursor = cursor_position(); cursor != last_mouse_.point)
        recheck_mouse_at(cursor);
    return true;
}

void view::post_behavior_event(const dom::behavior_event& event, bool coalesce) {
    dom::behavior_event posted = event;
    posted.poster = actor::least(actor::now(), event.poster);
    if (posted_events_.push(std::move(posted), coalesce, posting_depth_))
        wake();
}

void view::post_element_event(dom::element& element, behavior::event_code code, bool coalesce) {
    post_behavior_event(dom::behavior_event(&element, &element, code), coalesce);
}

void view::deliver_posted_events() {
    // What delivering posts goes out in the same drain, after what waits already. Handlers that keep posting each
    // other would never let the drain end: an event that this many deliveries, one set going by another, led to is
    // dropped, and what waits beside it, which others posted, is delivered.
    constexpr std::uint32_t max_depth = 1000;
    struct depth_scope {
        std::uint32_t& depth;
        const std::uint32_t outer;
        ~depth_scope() { depth = outer; }
    };
    int dropped = 0;
    while (!posted_events_.empty()) {
        const std::uint32_t depth = posted_events_.first_depth();
        dom::behavior_event event = posted_events_.pop();
        if (depth >= max_depth) {
            ++dropped;
            continue;
        }
        const depth_scope posting{posting_depth_, std::exchange(posting_depth_, depth + 1)};
        // What code posted, or what follows from what it did, is done with that code's powers as well.
        const actor_scope acting(actor::least(actor::now(), event.poster));
        if (!event.direct)
            send_behavior_event(event);
        else if (event.heir() && event.heir()->view() == this)
            event.heir()->on_element_event(*this, event);
    }
    if (dropped > 0)
        api::debug_print("RUNTIME ERROR: posted events keep posting others; %d dropped.\n", dropped);
}

void view::notify_element(dom::element& source, dom::element& heir, behavior::event_code code, int reason) {
    const tool::handle<dom::element> held = &heir;
    dom::behavior_event event(&source, &heir, code, reason);
    if (code == behavior::event_code::popup_shown || code == behavior::event_code::popup_hidden)
        post_behavior_event(event);
    else
        send_behavior_event(event);
    heir.on_control_event(*this, event);
}

// ---- Window-level handlers ----

tool::handle<document> view::window_element() {
    return document_ ? document_ : tool::make_handle<document>(std::string_view());
}

void view::attach_window_handler(event_handler& handler) {
    if (window_handlers.contains(handler))
        return;
    const tool::handle<event_handler> held = &handler;
    handler.on_attached(*this, *window_element());
    window_handlers.push_back(held);
}

void view::detach_window_handler(event_handler& handler) {
    const tool::handle<event_handler> held = &handler;
    if (window_handlers.remove(handler))
        handler.on_detached(*this, *window_element());
}

void view::detach_all_window_handlers() {
    window_handlers.tell([this](event_handler& handler) { detach_window_handler(handler); });
}

bool view::call_window_method(behavior::method_call& call) {
    const tool::handle<document> root = window_element();
    return window_handlers.ask(event_group::method_call,
                               [&](event_handler& handler) { return handler.handle_method_call(*this, *root, call); });
}

} // namespace view
