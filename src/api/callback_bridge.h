#pragma once

#include "api/events.h"
#include "dom/behavior/event_handler.h"

namespace api {

/// A behaviour that hands the events of the groups that it subscribes to to a host's element procedure.
class callback_bridge final : public behavior::event_handler {
public:
    /// A bridge that listens to a whole window has no name.
    /// A bridge that is `built_in` hands the module's own behaviour its calls; any other is the host's, whose
    /// functions answer the scripts of local pages alone.
    callback_bridge(tool::string name, element_procedure procedure, void* tag, std::uint32_t subscription,
                    bool built_in = false);

    std::string_view name() const override { return name_; }
    behavior::control_type control_type() const override { return behavior::control_type::none; }
    bool attach_after_first() const override { return true; }
    bool is_focusable(dom::element&) override { return subscribes_to(event_group::focus); }

    void on_attached(view::view&, dom::element& element) override { announce(element, init_params::attached); }
    void on_detached(view::view&, dom::element& element) override { announce(element, init_params::detached); }

    bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) override;
    bool on_scroll(view::view&, dom::element&, view::scroll_event&) override;
    bool on_focus(view::view&, dom::element&, view::focus_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;
    bool on_timer(view::view&, dom::element&, int timer_id) override;
    bool on_data_arrived(view::view&, dom::element&, view::data_request&) override;
    void on_size(view::view&, dom::element&) override;
    bool on_method_call(view::view&, dom::element&, behavior::method_call&) override;

    bool draw_background(view::view&, dom::element&, gfx::graphics&, const gfx::rect&) override;
    bool draw_content(view::view&, dom::element&, gfx::graphics&, const gfx::rect&) override;
    bool draw_foreground(view::view&, dom::element&, gfx::graphics&, const gfx::rect&) override;

private:
    bool subscribes_to(std::uint32_t group) const { return wants(behavior::event_group{group}); }

    /// False, without a call, for a group that is not subscribed to.
    bool forward(dom::element& element, std::uint32_t group, void* params);
    void announce(dom::element& element, std::uint32_t code);
    bool draw(dom::element& element, std::uint32_t layer, gfx::graphics& surface, const gfx::rect& area);

    tool::string name_;
    element_procedure procedure_;
    void* tag_;
    bool built_in_;
};

} // namespace api
