// Attaching behaviours to an element, and the operations in which they speak for it.

#include "dom/behavior/method_call.h"
#include "dom/behavior/registry.h"
#include "dom/child_walks.h"
#include "view/view.h"

namespace dom {

using behavior::event_handler;

void element::attach_named_behavior(view::view& view, std::string_view name, std::string_view named_by) {
    // A name for which no behaviour is created changes nothing. Otherwise the handler is named and
    // listed before `on_attached` runs, so the hook already finds it among the element's
    // behaviours. It goes to the front, whereas `attach_behavior` appends.
    if (const tool::handle<event_handler> handler = view::create_behavior(view, *this, name, named_by)) {
        handler->named_by = named_by;
        own_behaviors().push_front(handler);
        handler->on_attached(view, *this);
    }
}

void element::attach_behavior(view::view& view, event_handler& handler) {
    if (behaviors().contains(handler))
        return;
    // Both handles guard against the hook, which may drop the last other reference to the element
    // or the handler while they are still needed below.
    const auto self = keep_alive(*this);
    const tool::handle<event_handler> held = &handler;
    handler.on_attached(view, *this);
    // The hook runs before the handler is listed and may itself attach it, so a second look
    // prevents a duplicate.
    if (!behaviors().contains(handler))
        own_behaviors().push_back(held);
}

void element::detach_named_behavior(view::view& view, std::string_view name) {
    if (event_handler* handler = behaviors().find(name))
        detach_behavior(view, *handler);
}

void element::detach_behavior(view::view& view, event_handler& handler) {
    if (!behaviors().contains(handler))
        return;
    // The list may own the last reference, and `on_detached` still has to run after the removal.
    // Since the handler is already off the list by then, a nested detach of it returns at the
    // check above.
    const tool::handle<event_handler> held = &handler;
    own_behaviors().remove(handler);
    handler.on_detached(view, *this);
}

void element::detach_all_behaviors(view::view& view) {
    const auto self = keep_alive(*this);
    // Each detach removes an entry during the walk, so `tell` has to cope with a list that shrinks
    // under it.
    behaviors().tell([&](event_handler& handler) { detach_behavior(view, handler); });
}

std::vector<std::string> element::style_behavior_names() const {
    std::vector<std::string> names;
    behaviors().tell([&](event_handler& handler) {
        // Handlers without a name, or with one that starts with a space, are left out. The names
        // are copied, so the result does not depend on the handlers staying attached.
        if (const std::string_view name = handler.name(); !name.empty() && name.front() != ' ')
            names.emplace_back(name);
    });
    return names;
}

bool element::behaviors_query(view::view& view, gfx::rect& caret) {
    return behaviors().ask([&](event_handler& handler) { return handler.caret_rect(view, *this, caret); });
}

bool element::on_method_call(view::view& view, behavior::method_call& call) {
    const auto self = keep_alive(*this);
    const auto answers = [&](event_handler& handler) { return handler.handle_method_call(view, *this, call); };
    // Behaviours come first; a click that none of them takes still focuses a focusable element.
    // The answer stays false even then, so the caller sees the call as not handled.
    if (behaviors().ask(behavior::event_group::method_call, answers))
        return true;
    if (call.kind == behavior::method_kind::click && is_focusable())
        view.set_focus(this);
    return false;
}

scroll_info element::scroll_info(view::view& view) {
    // The type is qualified because the method of the same name hides it here. The element's own
    // values are filled in first, and a behaviour may then overwrite them through the reference;
    // whether one did is not reported.
    dom::scroll_info info{scroll_position(), scrollbar_client_rect(view).size(), content_extent(view)};
    behaviors().ask([&](event_handler& handler) { return handler.get_scroll_info(view, *this, info); });
    return info;
}

bool element::scroll_to_position(view::view& view, gfx::point position, bool smooth) {
    const auto self = keep_alive(*this);
    // The view scrolls the element only when no behaviour takes the request. `self` keeps the
    // element valid for that second step.
    return behaviors().ask([&](event_handler& handler) {
        return handler.set_scroll_pos(view, *this, position, smooth);
    }) || view.scroll_element_to(position, *this, smooth ? scroll_mode::smooth : scroll_mode::plain, true);
}

} // namespace dom
