#pragma once

#include "product_behaviors/custom_behavior.h"

#include "pelorid/helpers.h"

#include <optional>
#include <string>
#include <tuple>

namespace pelorid {

/// A behaviour that hands each group of events to the sink that a host's object offers for it.
class CSinkBehavior : public product::custom_behavior {
public:
    CSinkBehavior() : custom_behavior(api::event_group::all) {}

    /// Replaces the sinks by those that `client` answers.
    void Connect(IObject& client);
    void Disconnect();

    bool unpack_mouse(api::element_handle element, api::mouse_params& params) override;
    bool unpack_key(api::element_handle element, api::key_params& params) override;
    bool unpack_focus(api::element_handle element, api::focus_params& params) override;
    bool unpack_timer(api::element_handle element, api::timer_params& params) override;
    void unpack_size(api::element_handle element) override;
    bool unpack_scroll(api::element_handle element, api::scroll_params& params) override;
    bool unpack_draw(api::element_handle element, api::draw_params& params) override;
    bool unpack_method_call(api::element_handle element, api::method_params& params) override;
    bool unpack_event(api::element_handle element, api::behavior_event_params& params) override;
    bool unpack_data_arrived(api::element_handle element, api::data_arrived_params& params) override;

protected:
    /// A reference of the caller's own: a sink may replace itself while it runs.
    template <class Interface>
    Ref<Interface> Sink() const {
        return std::get<Ref<Interface>>(sinks_);
    }

    /// For a sink, which may change the attribute while it still reads the text.
    static std::optional<std::wstring> CopyOfId(api::element_handle element);

private:
    template <class Interface, class Call>
    bool Offer(api::element_handle element, Call&& call) const;

    std::tuple<Ref<IDataEventSink>, Ref<IDrawEventSink>, Ref<IFocusEventSink>, Ref<IBehaviorEventSink>,
               Ref<IKeyEventSink>, Ref<IMethodEventSink>, Ref<IMouseEventSink>, Ref<IScrollEventSink>,
               Ref<ISizeEventSink>, Ref<ITimerEventSink>>
        sinks_;
};

} // namespace pelorid
