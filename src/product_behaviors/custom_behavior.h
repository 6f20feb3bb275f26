#pragma once

#include "api/events.h"
#include "api/methods.h"

#include <memory>

namespace product {

using api::element_handle;

/// A behaviour that lives outside the engine and reaches it through the flat interface only. The engine hands it a
/// parameter record per event; the `unpack_` operations turn those into calls of the typed `on_` handlers. Override
/// an `unpack_` operation only for a field that it drops.
///
/// Everything runs on the element's window thread, and one shared object may serve several such threads. Elements are
/// borrowed for the call. A `command` is the event's code with its `api::event_flag` bits; true means handled.
class custom_behavior : public std::enable_shared_from_this<custom_behavior> {
public:
    /// `mask` holds the `api::event_group` bits of the events wanted.
    explicit custom_behavior(std::uint32_t mask) : mask_(mask) {}
    custom_behavior(const custom_behavior&) = delete;
    custom_behavior& operator=(const custom_behavior&) = delete;
    virtual ~custom_behavior() = default;

    std::uint32_t mask() const { return mask_; }

    /// The object that will serve `element`, or null to refuse it: this one, unless state belongs to each element.
    /// A new object is freed when it has been detached and none of its handlers is running.
    virtual std::shared_ptr<custom_behavior> instance_for(element_handle) { return shared_from_this(); }

    /// Hands the record of one event group to its operation.
    bool dispatch(element_handle element, std::uint32_t group, void* params);

    virtual void attached(element_handle) {}
    virtual void detached(element_handle) {}

    virtual bool unpack_mouse(element_handle element, api::mouse_params& params);
    virtual bool unpack_key(element_handle element, api::key_params& params);
    virtual bool unpack_focus(element_handle element, api::focus_params& params);
    virtual bool unpack_timer(element_handle element, api::timer_params& params);
    virtual void unpack_size(element_handle element);
    virtual bool unpack_scroll(element_handle element, api::scroll_params& params);
    virtual bool unpack_draw(element_handle element, api::draw_params& params);
    virtual bool unpack_method_call(element_handle element, api::method_params& params);
    virtual bool unpack_script_call(element_handle element, api::script_method_params& params);
    virtual bool unpack_event(element_handle element, api::behavior_event_params& params);
    virtual bool unpack_data_arrived(element_handle element, api::data_arrived_params& params);

    /// `position` is relative to `element`. For the wheel, `buttons` holds the signed delta.
    virtual bool on_mouse(element_handle element, element_handle target, std::uint32_t command, POINT position,
                          std::uint32_t buttons, std::uint32_t keys);
    virtual bool on_key(element_handle element, element_handle target, std::uint32_t command, std::uint32_t key,
                        std::uint32_t keys);
    /// `other` is the other party of the move, or null.
    virtual bool on_focus(element_handle element, element_handle other, std::uint32_t command);
    /// A tick that nobody handles stops its timer.
    virtual bool on_timer_id(element_handle element, UINT_PTR id);
    /// A tick of `api::element_set_timer`.
    virtual bool on_timer(element_handle element);
    /// True: the behaviour painted the `api::draw_layer`, and the engine paints nothing for it.
    virtual bool on_draw(element_handle element, std::uint32_t layer, HDC dc, const RECT& area);
    virtual void on_size(element_handle element);
    virtual bool on_method_call(element_handle element, std::uint32_t kind, api::method_params& params);
    virtual bool on_script_call(element_handle element, const char* name, std::uint32_t argument_count,
                                const tool::value* arguments, tool::value& result);
    virtual bool on_behavior_event(element_handle element, element_handle heir, std::uint32_t command,
                                   std::uint32_t reason);
    virtual bool on_data_arrived(element_handle element, element_handle initiator, const BYTE* data, std::uint32_t size,
                                 std::uint32_t type);
    virtual bool on_scroll(element_handle element, element_handle target, std::uint32_t command, int position,
                           bool vertical);

private:
    const std::uint32_t mask_;
};

} // namespace product
