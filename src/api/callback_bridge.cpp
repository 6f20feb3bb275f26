// The elements that a record names are held by the engine's event, which outlives the call.

#include "api/callback_bridge.h"

#include "api/acting_origin.h"
#include "dom/behavior/method_call.h"
#include "dom/child_walks.h"
#include "gfx/graphics.h"
#include "tool/narrow_url.h"
#include "view/origin.h"
#include "view/view.h"

namespace api {

callback_bridge::callback_bridge(tool::string name, element_procedure procedure, void* tag, std::uint32_t subscription,
                                 bool built_in)
    : name_(std::move(name)), procedure_(procedure), tag_(tag), built_in_(built_in) {
    mask = behavior::event_group{subscription};
}

bool callback_bridge::forward(dom::element& element, std::uint32_t group, void* params) {
    if (group == event_group::initialization ? subscribes_to(event_group::no_initialization) : !subscribes_to(group))
        return false;
    const auto held = dom::keep_alive(element);
    // The module's behaviour acts for the element's document; a host's procedure for the host, also when it is
    // called from inside a behaviour's call.
    if (built_in_) {
        const acting_scope acting(&element, named_by);
        return procedure_(tag_, &element, group, params) != FALSE;
    }
    const acting_scope acting = acting_scope::host();
    return procedure_(tag_, &element, group, params) != FALSE;
}

void callback_bridge::announce(dom::element& element, std::uint32_t code) {
    init_params params{code};
    forward(element, event_group::initialization, &params);
}

bool callback_bridge::on_behavior_event(view::view&, dom::element& element, dom::behavior_event& event) {
    behavior_event_params params{
        event.command, event.heir(), event.source, static_cast<std::uint32_t>(event.reason), {}};
    return forward(element, event_group::behavior_event, &params);
}

bool callback_bridge::on_scroll(view::view&, dom::element& element, view::scroll_event& event) {
    scroll_params params{event.command, event.target, event.position, event.vertical};
    return forward(element, event_group::scroll, &params);
}

bool callback_bridge::on_focus(view::view&, dom::element& element, view::focus_event& event) {
    focus_params params{event.command, event.target, event.reason == view::focus_reason::mouse, event.cancel};
    const bool handled = forward(element, event_group::focus, &params);
    event.cancel = event.cancel || params.cancel;
    return handled;
}

bool callback_bridge::on_key(view::view&, dom::element& element, view::key_event& event) {
    key_params params{event.command, event.target, static_cast<std::uint32_t>(event.key),
                      static_cast<std::uint32_t>(event.key_state)};
    const bool handled = forward(element, event_group::key, &params);
    event.key = static_cast<int>(params.key);
    event.key_state = static_cast<int>(params.keys);
    return handled;
}

bool callback_bridge::on_mouse(view::view&, dom::element& element, view::mouse_event& event) {
    mouse_params params{
        .command = event.command,
        .target = event.target,
        .position = gfx::to_win32(event.position),
        .document_position = gfx::to_win32(event.document_position),
        .buttons = static_cast<std::uint32_t>(event.buttons),
        .keys = static_cast<std::uint32_t>(event.key_state),
        .cursor = static_cast<std::uint32_t>(event.cursor),
        .is_on_icon = event.is_on_icon,
        .dragging = event.dragged,
        .drag_mode = static_cast<std::uint32_t>(event.dragging_mode),
    };
    const bool handled = forward(element, event_group::mouse, &params);
    event.cursor = static_cast<int>(params.cursor);
    event.dragged = params.dragging;
    event.dragging_mode = static_cast<view::drag_mode>(params.drag_mode);
    return handled;
}

bool callback_bridge::on_timer(view::view&, dom::element& element, int timer_id) {
    timer_params params{static_cast<UINT_PTR>(timer_id)};
    return forward(element, event_group::timer, &params);
}

bool callback_bridge::on_data_arrived(view::view&, dom::element& element, view::data_request& request) {
    const tool::ustring url = tool::wide_url(request.url);
    data_arrived_params params{
        .initiator = request.initiating_element,
        .data = request.data.data(),
        .size = static_cast<std::uint32_t>(request.data.size()),
        .type = static_cast<std::uint32_t>(request.kind),
        .status = request.status,
        .url = url.c_str(),
    };
    return forward(element, event_group::data_arrived, &params);
}

void callback_bridge::on_size(view::view&, dom::element& element) {
    forward(element, event_group::size, nullptr);
}

bool callback_bridge::on_method_call(view::view&, dom::element& element, behavior::method_call& call) {
    // The host's functions answer the scripts of local pages alone.
    if (!built_in_ && call.kind == behavior::method_kind::script &&
        !view::may_use(static_cast<behavior::script_call&>(call).caller, view::capability::host_methods))
        return false;
    return forward(element, event_group::method_call, &call);
}

bool callback_bridge::draw(dom::element& element, std::uint32_t layer, gfx::graphics& surface, const gfx::rect& area) {
    draw_params params{layer, surface.dc(), gfx::to_win32(area), 0};
    return forward(element, event_group::draw, &params);
}

bool callback_bridge::draw_background(view::view&, dom::element& element, gfx::graphics& surface,
                                      const gfx::rect& area) {
    return draw(element, draw_layer::background, surface, area);
}

bool callback_bridge::draw_content(view::view& view, dom::element& element, gfx::graphics& surface,
                                   const gfx::rect& area) {
    if (!subscribes_to(event_group::draw))
        return false;
    surface.set_text_color(element.computed_style(view).color);
    surface.select_font(element.font(view));
    return draw(element, draw_layer::content, surface, area);
}

bool callback_bridge::draw_foreground(view::view&, dom::element& element, gfx::graphics& surface,
                                      const gfx::rect& area) {
    return draw(element, draw_layer::foreground, surface, area);
}

} // namespace api
