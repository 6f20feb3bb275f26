/*
 * Turns the engine's untyped event records into typed virtual calls. An event passes through three
 * stages: `dispatch` casts the record by its group, an `unpack_` operation picks out the fields,
 * and an `on_` handler acts on them. The handler's answer travels back unchanged, except for size
 * events. A derived class can step in at either of the last two stages, and the handlers here are
 * the defaults that decline.
 */
#include "product_behaviors/custom_behavior.h"

namespace product {

// The group alone decides how `params` is cast, so the two must belong together. Nothing here can
// detect a mismatch, and `params` must not be null except for groups that do not read it, such as
// size.
bool custom_behavior::dispatch(element_handle element, std::uint32_t group, void* params) {
    namespace event_group = api::event_group;
    // Compares whole values, so `group` must be a single event group and not a combination of bits
    // like the mask.
    switch (group) {
    case event_group::initialization: {
        const std::uint32_t code = static_cast<api::init_params*>(params)->code;
        if (code == api::init_params::attached)
            attached(element);
        else if (code == api::init_params::detached)
            detached(element);
        // Initialization counts as handled whatever its code is, since `attached` and `detached`
        // return nothing.
        return true;
    }
    case event_group::mouse: return unpack_mouse(element, *static_cast<api::mouse_params*>(params));
    case event_group::key: return unpack_key(element, *static_cast<api::key_params*>(params));
    case event_group::focus: return unpack_focus(element, *static_cast<api::focus_params*>(params));
    case event_group::scroll: return unpack_scroll(element, *static_cast<api::scroll_params*>(params));
    case event_group::timer: return unpack_timer(element, *static_cast<api::timer_params*>(params));
    // The size record is not read, and the event is reported as unhandled even when `on_size` has
    // acted on it.
    case event_group::size: unpack_size(element); return false;
    case event_group::draw: return unpack_draw(element, *static_cast<api::draw_params*>(params));
    case event_group::data_arrived:
        return unpack_data_arrived(element, *static_cast<api::data_arrived_params*>(params));
    case event_group::behavior_event: return unpack_event(element, *static_cast<api::behavior_event_params*>(params));
    case event_group::method_call: {
        auto& block = *static_cast<api::method_params*>(params);
        // Script calls share the group with the other method calls, and only `kind` tells them
        // apart. It has to be tested before the downcast, because the larger record exists only
        // for that kind.
        if (block.kind == api::method_id::script_call)
            return unpack_script_call(element, static_cast<api::script_method_params&>(block));
        return unpack_method_call(element, block);
    }
    default: return false;
    }
}

bool custom_behavior::unpack_mouse(element_handle element, api::mouse_params& params) {
    return on_mouse(element, params.target, params.command, params.position, params.buttons, params.keys);
}

bool custom_behavior::unpack_key(element_handle element, api::key_params& params) {
    return on_key(element, params.target, params.command, params.key, params.keys);
}

bool custom_behavior::unpack_focus(element_handle element, api::focus_params& params) {
    return on_focus(element, params.target, params.command);
}

bool custom_behavior::unpack_timer(element_handle element, api::timer_params& params) {
    // Id 0 stands for the timer without an id, so a behaviour that gives its own timers ids must
    // use nonzero ones to be called through `on_timer_id`.
    return params.id != 0 ? on_timer_id(element, params.id) : on_timer(element);
}

void custom_behavior::unpack_size(element_handle element) {
    on_size(element);
}

bool custom_behavior::unpack_scroll(element_handle element, api::scroll_params& params) {
    return on_scroll(element, params.target, params.command, params.position, params.vertical);
}

bool custom_behavior::unpack_draw(element_handle element, api::draw_params& params) {
    return on_draw(element, params.layer, params.dc, params.area);
}

bool custom_behavior::unpack_method_call(element_handle element, api::method_params& params) {
    // The whole record is passed on along with its kind, so a handler can cast it to the type of
    // that kind and write results into it.
    return on_method_call(element, params.kind, params);
}

bool custom_behavior::unpack_script_call(element_handle element, api::script_method_params& params) {
    // `result` is handed over by reference, so what the handler assigns ends up where the record's
    // result lives.
    return on_script_call(element, params.name, params.argument_count, params.arguments, params.result);
}

bool custom_behavior::unpack_event(element_handle element, api::behavior_event_params& params) {
    return on_behavior_event(element, params.heir, params.command, params.reason);
}

bool custom_behavior::unpack_data_arrived(element_handle element, api::data_arrived_params& params) {
    return on_data_arrived(element, params.initiator, params.data, params.size, params.type);
}

// Like the other defaults that return a bool, this one answers false, so a group that is in the
// mask but has no override stays unhandled.
bool custom_behavior::on_mouse(element_handle, element_handle, std::uint32_t, POINT, std::uint32_t, std::uint32_t) {
    return false;
}

bool custom_behavior::on_key(element_handle, element_handle, std::uint32_t, std::uint32_t, std::uint32_t) {
    return false;
}

bool custom_behavior::on_focus(element_handle, element_handle, std::uint32_t) {
    return false;
}

bool custom_behavior::on_timer_id(element_handle, UINT_PTR) {
    return false;
}

bool custom_behavior::on_timer(element_handle) {
    return false;
}

bool custom_behavior::on_draw(element_handle, std::uint32_t, HDC, const RECT&) {
    return false;
}

void custom_behavior::on_size(element_handle) {}

bool custom_behavior::on_method_call(element_handle, std::uint32_t, api::method_params&) {
    return false;
}

bool custom_behavior::on_script_call(element_handle, const char*, std::uint32_t, const tool::value*, tool::value&) {
    return false;
}

bool custom_behavior::on_behavior_event(element_handle, element_handle, std::uint32_t, std::uint32_t) {
    return false;
}

bool custom_behavior::on_data_arrived(element_handle, element_handle, const BYTE*, std::uint32_t, std::uint32_t) {
    return false;
}

bool custom_behavior::on_scroll(element_handle, element_handle, std::uint32_t, int, bool) {
    return false;
}

} // namespace product
