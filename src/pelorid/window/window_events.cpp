/*
 * Passes the events of a whole document to the client's behaviour sink. Most of the work is in
 * deciding which thread the sink hears an event on: commands of elements marked with the async
 * attribute are packed into an AsyncCommand and posted to the worker, and other events go through
 * the base class on the calling thread. The attribute's value is the state that both sides share.
 * PostToWorker sets it once a command is posted, and the command sets it back when it starts to
 * run, so an element has at most one command waiting.
 */
#include "pelorid/window/window_events.h"

#include "pelorid/element/element_object.h"
#include "pelorid/element/widgets.h"
#include "pelorid/events/event_info.h"

#include <string_view>

namespace pelorid {
namespace {

/// Marks an element whose commands go to the worker thread, and tells whether one of them is waiting there.
constexpr char async_attribute[] = "async";
constexpr wchar_t async_queued[] = L"working";
constexpr wchar_t async_idle[] = L"idle";

/// A behaviour event on its way to the worker thread.
struct AsyncCommand {
    // The attribute goes back to idle before the sink is called, so a command raised while a long
    // handler is still running is queued and not dropped.
    void operator()(void* context) const {
        Traced(heir->SetAttributeValue(async_attribute, async_idle));
        if (const Ref<IBehaviorEventSink> sink = Query<IBehaviorEventSink>(client.Get())) {
            CTemporary<CAsyncEventInfoImpl> info(command, reason, context);
            sink->OnBehaviorEvent(source.Get(), heir.Get(), id ? id->c_str() : nullptr, &info);
        }
    }

    UINT command;
    UINT reason;
    // An element without an id reaches the sink as a null pointer, not as an empty string.
    std::optional<std::wstring> id;
    Ref<IWindowClient> client;
    Ref<IElement> source;
    Ref<IElement> heir;
};

} // namespace

bool CWindowEvents::unpack_focus(api::element_handle element, api::focus_params& params) {
    return !(params.command & event_flag::handled) && CSinkBehavior::unpack_focus(element, params);
}

bool CWindowEvents::unpack_event(api::element_handle, api::behavior_event_params& params) {
    if (!Sink<IBehaviorEventSink>())
        return false;
    if (!worker_.GetContext() || !AttributeOf(params.heir, async_attribute))
        return CSinkBehavior::unpack_event(params.source, params);
    // A command comes by on the sinking pass and again afterwards. Both are reported as handled,
    // but only the later one is posted, so that one click does not ask for two runs.
    if (!(params.command & event_flag::sinking))
        Guarded([&] { return Traced(PostToWorker(params)); }, known_point::async_command);
    return true;
}

HRESULT CWindowEvents::PostToWorker(const api::behavior_event_params& params) {
    // The caller has already found the attribute present, which building the view relies on.
    // S_FALSE drops the command, as one from this element is still waiting.
    if (std::wstring_view(AttributeOf(params.heir, async_attribute)) == async_queued)
        return S_FALSE;

    AsyncCommand work{.command = params.command, .reason = params.reason, .id = CopyOfId(params.heir)};
    window_.GetDocument(work.client.Put());
    if (const HRESULT result = CElementImpl::CreateObject(work.source.Put(), params.source, &window_); FAILED(result))
        return result;
    if (const HRESULT result = CElementImpl::CreateObject(work.heir.Put(), params.heir, &window_); FAILED(result))
        return result;
    // The worker resets the attribute through this thread, so it cannot do so before it has been set.
    return worker_.Post(work) ? work.heir->SetAttributeValue(async_attribute, async_queued) : E_FAIL;
}

std::optional<LRESULT> CWindowEvents::OnCommandNotice(api::element_handle root, const product::command_notice* notice) {
    const Ref<IBehaviorEventSink> sink = Sink<IBehaviorEventSink>();
    if (!sink)
        return 0;
    if (!notice)
        TraceWarning();
    if (!notice || notice->header.code != product::command_notice::command_code)
        return 1;

    CTemporaryElement root_object(root, &window_), element(notice->element, &window_);
    CTemporary<CBehaviorEventInfoImpl> info(behavior_code::button_click, 0);
    const std::optional<std::wstring> id = CopyOfId(root);
    // S_FALSE from the client is the one answer that lets the message travel on to the engine.
    if (sink->OnBehaviorEvent(&root_object, &element, id ? id->c_str() : nullptr, &info) == S_FALSE)
        return std::nullopt;
    return 1;
}

} // namespace pelorid
