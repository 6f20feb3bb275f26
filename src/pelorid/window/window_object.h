#pragma once

#include "api/notifications.h"
#include "pelorid/window/async_call.h"
#include "pelorid/window/window_events.h"
#include "pelorid/window/worker_thread.h"

#include <map>
#include <optional>

namespace pelorid {

/// The host's handle on one engine window. The window's class puts this object's procedure in front of the engine's.
///
/// window_object.cpp holds the interface methods, window_messages.cpp the window's life, window_loading.cpp the loading
/// of documents, and window_notifications.cpp the answers to the engine.
class CPeloridWindowImpl final : public CObject<IAsyncThreadCallback, IWindow>, public CRuntimeAllocated {
public:
    /// A window object that the module's tracker counts.
    static HRESULT CreateObject(Ref<CPeloridWindowImpl>& out);

    ~CPeloridWindowImpl() override;
    void Finalise() override;

    // IWindow
    HRESULT AppendMasterCss(const char* css, UINT size) override;
    HRESULT AttachWindow(HWND window) override;
    HRESULT CopySelection() override;
    HRESULT CreateEx(HWND parent, const RECT* bounds, const wchar_t* title, DWORD style, DWORD extended_style,
                     UINT_PTR control_id) override;
    HRESULT CreateWindow(HWND parent, const RECT* bounds) override;
    HRESULT DataReady(const wchar_t* url, IResource* resource) override;
    HRESULT DestroyWindow() override;
    HRESULT DetachWindow() override;
    HRESULT EnableWindow(BOOL enable) override;
    HRESULT FindElement(const POINT* point, IElement** out) override;
    HRESULT GetAppContext(void** out) override;
    HRESULT GetAppObject(IObject** out) override;
    HRESULT GetAsyncThreadCallback(IThreadCallback** out) override;
    HRESULT GetContext(void** out) override;
    HRESULT GetDocument(IWindowClient** out) override;
    HRESULT GetElementByUID(UINT uid, IElement** out) override;
    HRESULT GetFocusElement(IElement** out) override;
    HRESULT GetHwnd(HWND* out) override;
    HRESULT GetMinHeight(int* out) override;
    HRESULT GetMinWidth(int* out) override;
    HRESULT GetRootElement(IElement** out) override;
    HRESULT GetSelectionBytes(const char** html, UINT* size) override;
    HRESULT GetSelectionHtml(IString** out) override;
    HRESULT HandleMessage(const MSG* message) override;
    HRESULT Invalidate() override;
    HRESULT LoadHtml(IWindowClient* client) override;
    HRESULT RenderToBitmap(HBITMAP bitmap, const RECT* area) override;
    HRESULT SelectionExists() override;
    HRESULT SetAppContext(void* context) override;
    HRESULT SetAsyncCallback(IThreadCallback* callback) override;
    HRESULT SetAsyncFlag(UINT flag) override;
    HRESULT SetContext(void* context) override;
    HRESULT SetFocus() override;
    HRESULT SetHtmlCssMedia(const wchar_t* media) override;
    HRESULT SetHtmlEditing(UINT mode) override;
    HRESULT SetHtmlOption(UINT option, UINT value) override;
    HRESULT SetWindowPos(HWND insert_after, int x, int y, int width, int height, UINT flags) override;
    HRESULT ShowWindow(int command) override;
    HRESULT UpdateWindow() override;

    // IAsyncThreadCallback
    HRESULT ExecuteAsync(IAsyncJob* job) override;
    HRESULT PreTranslateMessage(const MSG* message) override;
    HRESULT QueryCookie(UINT* out) override;

    bool IsOnWorkerThread() const { return worker_.IsCurrentThread(); }

private:
    using HostedWindows = std::map<HWND, Ref<CPeloridWindowImpl>>;

    HRESULT NeedsMarshaling() const;

    template <class Action>
    HRESULT OnWindowThread(Action&& action, SourcePoint point = std::source_location::current()) {
        // The action may destroy the window, and with it the last reference but the caller's borrowed one.
        const Ref<IWindow> self(this);
        return RunWhereNeeded(NeedsMarshaling(), self.Get(), action, point);
    }

    /// Hands out the element that `find` stores.
    template <class Find>
    HRESULT HandOutElement(IElement** out, const wchar_t* prefix, Find&& find);

    HRESULT OfferToEngine(const MSG& message);
    Ref<IWindowClient> Client();
    api::element_handle RootElement() const;

    // The window's life.
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    static BOOL EventProcedure(void* window, api::element_handle element, std::uint32_t group, void* params) noexcept;
    LRESULT OnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    std::optional<LRESULT> ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT OnCreate(HWND window, WPARAM wparam, LPARAM lparam);
    std::optional<LRESULT> OnTimer(HWND window, UINT_PTR id);
    void OnDestroy();
    void OnFinalMessage();

    // Loading.
    HRESULT Load(IWindowClient& client);
    void ReplaceClient(IWindowClient& client);
    LRESULT OnLoadData(const api::load_data_notification& request);

    // The engine's other notifications.
    static LRESULT NotificationCallback(UINT message, WPARAM control_id, api::notification* record, void* window);
    std::optional<LRESULT> OnNotification(api::notification& record);
    LRESULT OnCreateControl(api::control_notification& request);
    LRESULT CreateNestedWindow(api::control_notification& request);
    LRESULT OnControlCreated(const api::control_notification& notice);
    LRESULT OnDestroyControl(api::destroy_control_notification& notice);
    LRESULT OnDataLoaded(const api::data_loaded_notification& notice);
    LRESULT OnDocumentComplete();
    LRESULT HandleDocumentParsed();

    std::atomic<HWND> window_ = nullptr; ///< What the methods act on: the window created, or one attached.
    std::atomic<IThreadCallback*> thread_callback_ = nullptr; ///< Not counted.
    CCallQueue calls_;
    CWorkerThread worker_{*this};
    CLock client_lock_;
    Ref<IWindowClient> client_;

    // Used on the window's thread only.
    CWindowEvents events_{*this, worker_};
    HostedWindows hosted_windows_; ///< The windows of "iframe" elements.
    int messages_in_progress_ = 0;
    bool has_own_window_ = false;
    bool own_window_destroyed_ = false;
};

} // namespace pelorid
