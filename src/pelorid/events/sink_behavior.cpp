#include "pelorid/events/sink_behavior.h"

#include "pelorid/element/widgets.h"
#include "pelorid/events/event_info.h"

namespace pelorid {

void CSinkBehavior::Connect(IObject& client) {
    Disconnect();
    std::apply([&]<class... Interfaces>(Ref<Interfaces>&... sinks) { ((sinks = Query<Interfaces>(&client)), ...); },
               sinks_);
}

void CSinkBehavior::Disconnect() {
    sinks_ = {};
}

std::optional<std::wstring> CSinkBehavior::CopyOfId(api::element_handle element) {
    const wchar_t* const id = AttributeOf(element, "id");
    return id ? std::optional<std::wstring>(id) : std::nullopt;
}

/// Lets `call` pass an event of `element` to the sink `Interface`, if there is one; true when the sink handled it.
template <class Interface, class Call>
bool CSinkBehavior::Offer(api::element_handle element, Call&& call) const {
    const Ref<Interface> sink = Sink<Interface>();
    if (!sink)
        return false;
    CTemporaryElement object(element);
    return call(*sink, &object) == S_OK;
}

bool CSinkBehavior::unpack_mouse(api::element_handle element, api::mouse_params& params) {
    return Offer<IMouseEventSink>(element, [&](IMouseEventSink& sink, IElement* object) {
        CTemporaryElement target(params.target);
        CTemporary<CMouseEventInfoImpl> info(params);
        return sink.OnMouseEvent(object, &target, params.command, &info);
    });
}

bool CSinkBehavior::unpack_key(api::element_handle element, api::key_params& params) {
    return Offer<IKeyEventSink>(element, [&](IKeyEventSink& sink, IElement* object) {
        CTemporaryElement target(params.target);
        CTemporary<CKeyEventInfoImpl> info(params);
        return sink.OnKeyEvent(object, &target, &info);
    });
}

bool CSinkBehavior::unpack_focus(api::element_handle element, api::focus_params& params) {
    return Offer<IFocusEventSink>(element, [&](IFocusEventSink& sink, IElement* object) {
        CTemporaryElement other(params.target);
        CTemporary<CFocusEventInfoImpl> info(params);
        return sink.OnFocusEvent(object, &other, &info);
    });
}

bool CSinkBehavior::unpack_timer(api::element_handle element, api::timer_params& params) {
    return Offer<ITimerEventSink>(
        element, [&](ITimerEventSink& sink, IElement* object) { return sink.OnTimerEvent(object, params.id); });
}

void CSinkBehavior::unpack_size(api::element_handle element) {
    Offer<ISizeEventSink>(element, [](ISizeEventSink& sink, IElement* object) { return sink.OnSizeEvent(object); });
}

bool CSinkBehavior::unpack_scroll(api::element_handle element, api::scroll_params& params) {
    return Offer<IScrollEventSink>(element, [&](IScrollEventSink& sink, IElement* object) {
        CTemporaryElement target(params.target);
        CTemporary<CScrollEventInfoImpl> info(params);
        return sink.OnScrollEvent(object, &target, &info);
    });
}

bool CSinkBehavior::unpack_draw(api::element_handle element, api::draw_params& params) {
    return Offer<IDrawEventSink>(element, [&](IDrawEventSink& sink, IElement* object) {
        CTemporary<CDrawEventInfoImpl> info(params);
        return sink.OnDrawEvent(object, &info);
    });
}

bool CSinkBehavior::unpack_method_call(api::element_handle element, api::method_params& params) {
    return Offer<IMethodEventSink>(element, [&](IMethodEventSink& sink, IElement* object) {
        CTemporary<CMethodEventInfoImpl> info(params);
        return sink.OnMethodCall(object, &info);
    });
}

bool CSinkBehavior::unpack_event(api::element_handle element, api::behavior_event_params& params) {
    return Offer<IBehaviorEventSink>(element, [&](IBehaviorEventSink& sink, IElement* object) {
        CTemporaryElement heir(params.heir);
        CTemporary<CBehaviorEventInfoImpl> info(params.command, params.reason);
        const std::optional<std::wstring> id = CopyOfId(params.heir);
        return sink.OnBehaviorEvent(object, &heir, id ? id->c_str() : nullptr, &info);
    });
}

bool CSinkBehavior::unpack_data_arrived(api::element_handle element, api::data_arrived_params& params) {
    return Offer<IDataEventSink>(element, [&](IDataEventSink& sink, IElement* object) {
        CTemporaryElement initiator(params.initiator);
        CTemporary<CDataEventInfoImpl> info(params);
        return sink.OnDataArrived(object, &initiator, &info);
    });
}

} // namespace pelorid
