// The window object: its answers to the engine's notifications.

#include "pelorid/window/window_object.h"

#include "pelorid/element/element_object.h"
#include "pelorid/element/widgets.h"
#include "pelorid/events/attach_behavior.h"
#include "pelorid/window/default_controls.h"
#include "pelorid/window/window_table.h"

#include <string_view>

namespace pelorid {
namespace {

/// Empty when it cannot be read.
std::string_view TagOf(api::element_handle element) {
    const char* tag = nullptr;
    return api::element_get_tag(element, &tag) == api::ok && tag ? tag : "";
}

// The caller must choose Record by the notification's code, as OnNotification does. The cast
// checks nothing, and it relies on each record starting with the common header.
template <class Record>
Record& As(api::notification& header) {
    return reinterpret_cast<Record&>(header);
}

} // namespace

LRESULT CPeloridWindowImpl::NotificationCallback(UINT message, WPARAM control_id, api::notification* record,
                                                 void* window) {
    const HWND handle = static_cast<HWND>(window);
    return GuardedOr<LRESULT>(E_OUTOFMEMORY, [&]() -> LRESULT {
        const Ref<CPeloridWindowImpl> object = CWindowTable<CPeloridWindowImpl>::Find(handle);
        // An empty answer, or a window whose object has gone, sends the unchanged record on to the
        // parent window. A top-level window has no parent and answers 0.
        if (const std::optional<LRESULT> answer = object ? object->OnNotification(*record) : std::nullopt)
            return *answer;
        const HWND parent = GetParent(handle);
        return parent ? SendMessageW(parent, message, control_id, reinterpret_cast<LPARAM>(record)) : 0;
    });
}

/// Nothing means that the notification is for the parent window.
std::optional<LRESULT> CPeloridWindowImpl::OnNotification(api::notification& record) {
    switch (record.code) {
    case api::nc_create_control: return OnCreateControl(As<api::control_notification>(record));
    case api::nc_load_data: return OnLoadData(As<api::load_data_notification>(record));
    case api::nc_control_created: return OnControlCreated(As<api::control_notification>(record));
    case api::nc_data_loaded: return OnDataLoaded(As<api::data_loaded_notification>(record));
    case api::nc_document_complete: return OnDocumentComplete();
    case api::nc_destroy_control: return OnDestroyControl(As<api::destroy_control_notification>(record));
    case api::nc_attach_behavior: AttachBehaviorByName(As<api::attach_behavior_notification>(record)); return 0;
    case api::nc_document_parsed: return HandleDocumentParsed();
    default: return std::nullopt;
    }
}

LRESULT CPeloridWindowImpl::OnCreateControl(api::control_notification& request) {
    const Ref<IWindowClient> client = Client();
    if (!client)
        return Fail(E_INVALIDARG);
    // Frames do not go through the client's CreateControl. They get a window object of their own,
    // so that they can load documents with clients of their own.
    if (TagOf(request.element) == "iframe")
        return GuardedOr<LRESULT>(
            ERROR_CREATE_FAILED, [&] { return CreateNestedWindow(request); }, known_point::nested_window);
    CTemporaryElement element(request.element, this);
    // Any answer but S_OK, S_FALSE included, falls back to the default control.
    if (client->CreateControl(&element, request.parent, &request.control) != S_OK)
        CreateDefaultControl(request);
    return 0;
}

LRESULT CPeloridWindowImpl::CreateNestedWindow(api::control_notification& request) {
    Ref<CPeloridWindowImpl> nested;
    // If the second step fails, the local reference releases the new object on return and nothing
    // is left in the map.
    if (FAILED(CreateObject(nested)) || FAILED(nested->CreateWindow(request.header.hwndFrom, nullptr))) {
        TraceError();
        return ERROR_CREATE_FAILED;
    }
    request.control = nested->window_;
    // The map's reference keeps the nested object alive after this method returns. Its key is the
    // handle by which OnDestroyControl finds the frame again.
    hosted_windows_[request.control] = nested;
    return 0;
}

LRESULT CPeloridWindowImpl::OnControlCreated(const api::control_notification& notice) {
    constexpr LRESULT unreadable_element = -1;
    const Ref<IWindowClient> client = Client();
    if (!client) {
        TraceError();
        return ERROR_INVALID_ACCESS;
    }
    // The tag itself is not used. Reading it tests the element before it is wrapped and shown to
    // the client.
    if (TagOf(notice.element).empty())
        return unreadable_element;
    CTemporaryElement element(notice.element, this);
    client->OnControlCreated(&element, notice.parent, notice.control);
    return 0;
}

LRESULT CPeloridWindowImpl::OnDestroyControl(api::destroy_control_notification& notice) {
    const Ref<IWindowClient> client = Client();
    if (!client)
        return 0;
    // Taking the entry out first means that a second notification for the same control, raised
    // from the calls below, finds nothing. The extracted node still holds the nested object until
    // this method returns.
    const HostedWindows::node_type entry = hosted_windows_.extract(notice.control);
    if (!entry) {
        TraceError();
        return 0;
    }
    CTemporaryElement element(FindWidget(RootElement(), notice.control), this);
    client->OnControlDestroyed(&element, &notice.control);
    // Comes after the client has been told, so the client still sees a living window.
    entry.mapped()->DestroyWindow();
    return 0;
}

LRESULT CPeloridWindowImpl::OnDataLoaded(const api::data_loaded_notification& notice) {
    const Ref<IWindowClient> client = Client();
    if (!client)
        return Fail(E_INVALIDARG);
    client->OnDataLoaded(notice.url);
    return 0;
}

LRESULT CPeloridWindowImpl::OnDocumentComplete() {
    const Ref<IWindowClient> client = Client();
    if (!client) {
        TraceError();
        return 0;
    }
    // Over a copy: the client may add and remove frames.
    for (const auto& [handle, nested] : HostedWindows(hosted_windows_)) {
        // The copy keeps each nested object alive, but a frame removed by an earlier call must not
        // be reported as ready. Frames added during the loop are not visited.
        if (!hosted_windows_.contains(handle))
            continue;
        CTemporaryElement element(FindWidget(RootElement(), handle), this);
        client->OnControlReady(&element, nested.Get());
    }
    // Frames are announced before the document, so a client can rely on having them all when it
    // hears that the document is complete.
    client->OnDocumentComplete();
    TraceInfo();
    return 0;
}

LRESULT CPeloridWindowImpl::HandleDocumentParsed() {
    const Ref<IWindowClient> client = Client();
    if (!client)
        return Fail(E_INVALIDARG);
    Ref<IElement> root;
    if (FAILED(Traced(GetRootElement(root.Put()))))
        return E_FAIL;
    // First, so that a thread to which the client hands the root can call it at once.
    calls_.BeginDocument();
    // The root goes first, so that the client can already use it in OnDocumentParsed.
    // ReplaceClient and OnDestroy take it back by passing null.
    client->SetRootElement(root.Get());
    client->OnDocumentParsed();
    return 0;
}

} // namespace pelorid
