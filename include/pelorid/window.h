#pragma once

#include "pelorid/events.h"
#include "pelorid/resource.h"

// <windows.h> makes CreateWindow a macro of eleven arguments, which no method of that name could get past. A function
// takes its place, so that calls of the system's CreateWindow compile as before.
#ifdef CreateWindow
#undef CreateWindow
inline HWND CreateWindow(LPCTSTR class_name, LPCTSTR title, DWORD style, int x, int y, int width, int height,
                         HWND parent, HMENU menu, HINSTANCE instance, void* parameter) {
    return CreateWindowEx(0, class_name, title, style, x, y, width, height, parent, menu, instance, parameter);
}
#endif

namespace pelorid {

/// The host's side of a document: it names the document, supplies its bytes and hears of its life. The same object
/// answers the event sinks that it wants. All calls come on the window's thread.
struct IWindowClient : IObject {
    static constexpr GUID iid{0x7DA27B58, 0x6489, 0x446A, {0xB0, 0x8A, 0x32, 0x30, 0x56, 0x6E, 0x62, 0x03}};

    /// The document at `url` is to replace this one; S_FALSE refuses. "final-message": the window is gone.
    virtual HRESULT QueryUnload(const wchar_t* url) = 0;
    /// The document's bytes are about to be parsed.
    virtual HRESULT OnBeforeLoad(const wchar_t* url) = 0;
    /// `element` is now shown by the child window `control`.
    virtual HRESULT OnControlCreated(IElement* element, HWND parent, HWND control) = 0;
    /// May store a child window for a control element and answer S_OK. After any other answer the types "sys-datetime"
    /// and "sys-calendar" get the system's control, and the engine shows the rest itself.
    virtual HRESULT CreateControl(IElement* element, HWND parent, HWND* control) = 0;
    /// A resource has arrived.
    virtual HRESULT OnDataLoaded(const wchar_t* url) = 0;
    /// The window of an "iframe" element is about to be destroyed.
    virtual HRESULT OnControlDestroyed(IElement* element, HWND* control) = 0;
    /// The tree is built and has its style sheets.
    virtual HRESULT OnDocumentParsed() = 0;
    /// No request of the document is pending. It may come more than once.
    virtual HRESULT OnDocumentComplete() = 0;
    /// The document's URL, valid while the client lives. A failure stops the load.
    virtual HRESULT GetUrl(const wchar_t** out) = 0;
    /// The element last given to `SetRootElement`. The window does not call it.
    virtual HRESULT GetRootElement(IElement** out) = 0;
    /// Runs the client's handler for a behaviour event. The window does not call it.
    virtual HRESULT DispatchEvent(IElement* element, IElement* heir, const wchar_t* id, UINT command,
                                  IBehaviorEventInfo* info) = 0;
    /// Fills `resource` with the bytes of `url` and answers S_OK. For anything but the document itself, S_FALSE and
    /// E_PENDING let the engine load the URL; any other answer fails the request.
    virtual HRESULT LoadData(const wchar_t* url, IResource* resource) = 0;
    /// Before `OnDocumentComplete`, for each "iframe" element: its window, into which a document can be loaded.
    virtual HRESULT OnControlReady(IElement* element, IWindow* window) = 0;
    /// The root of a newly parsed document, which may be kept; null when the document goes, and it must be let go.
    virtual HRESULT SetRootElement(IElement* root) = 0;
};

/// Told, on a window's worker thread, when that thread begins and ends.
struct IThreadCallback : IObject {
    virtual HRESULT OnThreadStart() = 0; ///< Before the first event.
    virtual HRESULT OnThreadStop() = 0;  ///< After the last event.
};

/// A window that shows a document. Methods marked "any thread" may be called from other threads; those that need the
/// engine then run on the window's thread while the caller waits. A call that waits across a change of document does
/// not run: it answers E_FAIL when the window has parsed another document since the call was queued, and E_UNEXPECTED
/// when the window is destroyed, or `LoadHtml` drops the waiting calls, before it runs. The other methods belong to the
/// window's thread.
struct IWindow : IObject {
    static constexpr GUID iid{0x92069B23, 0x1839, 0x4021, {0xA2, 0x44, 0xB1, 0x07, 0x4E, 0x1D, 0xA7, 0x3B}};

    /// Adds UTF-8 CSS to the master style sheet of the process; E_FAIL for an empty text. Any thread.
    virtual HRESULT AppendMasterCss(const char* css, UINT size) = 0;
    /// Makes the methods act on an existing window, without receiving its messages or events.
    virtual HRESULT AttachWindow(HWND window) = 0;
    /// Copies the selection to the clipboard; E_FAIL when there is none. Any thread.
    virtual HRESULT CopySelection() = 0;
    /// Creates the window. `bounds` and `title` may be null; a style of 0 means a visible, clipping child.
    virtual HRESULT CreateEx(HWND parent, const RECT* bounds, const wchar_t* title, DWORD style, DWORD extended_style,
                             UINT_PTR control_id) = 0;
    /// Creates the window as a visible child of `parent`.
    virtual HRESULT CreateWindow(HWND parent, const RECT* bounds) = 0;
    /// Serves the request that is being offered to `IWindowClient::LoadData`; E_FAIL at any other time.
    virtual HRESULT DataReady(const wchar_t* url, IResource* resource) = 0;
    /// Destroys the window, which lets its client go.
    virtual HRESULT DestroyWindow() = 0;
    /// Forgets the window handle.
    virtual HRESULT DetachWindow() = 0;
    /// Enables or disables input.
    virtual HRESULT EnableWindow(BOOL enable) = 0;
    /// The topmost element at a client point; E_INVALIDARG when there is none. Any thread.
    virtual HRESULT FindElement(const POINT* point, IElement** out) = 0;
    /// The value of `SetAppContext`. Any thread.
    virtual HRESULT GetAppContext(void** out) = 0;
    /// The shared runtime's process-wide object, borrowed. Any thread.
    virtual HRESULT GetAppObject(IObject** out) = 0;
    /// The callback of `SetAsyncCallback`; E_NOINTERFACE when there is none. Any thread.
    virtual HRESULT GetAsyncThreadCallback(IThreadCallback** out) = 0;
    /// The value of `SetContext`. Any thread.
    virtual HRESULT GetContext(void** out) = 0;
    /// The client of the current document; S_FALSE and null when there is none. Any thread.
    virtual HRESULT GetDocument(IWindowClient** out) = 0;
    /// The element with that `IElement::GetElementUID`; E_FAIL when there is none. Any thread.
    virtual HRESULT GetElementByUID(UINT uid, IElement** out) = 0;
    /// The element that has the focus; E_INVALIDARG when there is none. Any thread.
    virtual HRESULT GetFocusElement(IElement** out) = 0;
    /// The window handle, or null. Any thread.
    virtual HRESULT GetHwnd(HWND* out) = 0;
    /// The document's height at its smallest width. Any thread.
    virtual HRESULT GetMinHeight(int* out) = 0;
    /// The smallest width that holds the document. Any thread.
    virtual HRESULT GetMinWidth(int* out) = 0;
    /// The root of the document. Any thread.
    virtual HRESULT GetRootElement(IElement** out) = 0;
    /// The selection as UTF-8 markup, valid until the next such call; E_FAIL when there is none. Any thread.
    virtual HRESULT GetSelectionBytes(const char** html, UINT* size) = 0;
    /// The same as a string object. Any thread.
    virtual HRESULT GetSelectionHtml(IString** out) = 0;
    /// Offers a keyboard message to the nested windows and then to this one: S_OK when handled, else S_FALSE.
    virtual HRESULT HandleMessage(const MSG* message) = 0;
    /// Performs pending layout and painting; E_NOINTERFACE for a window that is not the engine's. Any thread.
    virtual HRESULT Invalidate() = 0;
    /// Loads the document of `client` and holds the client. Also S_OK when the current client refuses. Any thread.
    virtual HRESULT LoadHtml(IWindowClient* client) = 0;
    /// Paints the document into a 24-bit or premultiplied 32-bit DIB section, else S_FALSE. `area` is ignored.
    virtual HRESULT RenderToBitmap(HBITMAP bitmap, const RECT* area) = 0;
    /// S_OK when text of the document is selected, else S_FALSE. Any thread.
    virtual HRESULT SelectionExists() = 0;
    /// Keeps a value for the host. Any thread.
    virtual HRESULT SetAppContext(void* context) = 0;
    /// Sets the worker thread's callback, or null. No reference is taken: the host keeps it alive. Any thread.
    virtual HRESULT SetAsyncCallback(IThreadCallback* callback) = 0;
    /// Stores a flag, at first 1, in the worker thread's state; events are delivered alike either way. Any thread.
    virtual HRESULT SetAsyncFlag(UINT flag) = 0;
    /// While the context is not null, behaviour events of elements with the attribute "async" reach the client on the
    /// window's worker thread. E_FAIL while that thread is being stopped. Any thread.
    virtual HRESULT SetContext(void* context) = 0;
    /// Gives the window the keyboard focus; E_FAIL without a window.
    virtual HRESULT SetFocus() = 0;
    /// Sets the media type that style sheets are matched against; S_FALSE when it was not taken.
    virtual HRESULT SetHtmlCssMedia(const wchar_t* media) = 0;
    /// Sets the `editing_mode` of the document. Any thread.
    virtual HRESULT SetHtmlEditing(UINT mode) = 0;
    /// Sets an `html_option`; E_FAIL for an unknown one.
    virtual HRESULT SetHtmlOption(UINT option, UINT value) = 0;
    /// Moves and sizes the window as the system function does; E_FAIL without a window.
    virtual HRESULT SetWindowPos(HWND insert_after, int x, int y, int width, int height, UINT flags) = 0;
    /// Shows or hides the window by an SW_ command.
    virtual HRESULT ShowWindow(int command) = 0;
    /// Performs pending layout and painting. Any thread.
    virtual HRESULT UpdateWindow() = 0;
};

/// A call that waits in a window's queue.
struct IAsyncJob : IObject {
    static constexpr GUID iid{0x2BE65AF0, 0xA833, 0x4C15, {0xA2, 0x9E, 0xCE, 0x5F, 0xC6, 0x06, 0x8A, 0x57}};

    /// Performs the call, on the window's thread.
    virtual HRESULT Execute() = 0;
    /// The call will never be performed: its caller stops waiting.
    virtual HRESULT Complete() = 0;
    /// The caller's side: queues the call, waits, and answers its result.
    virtual HRESULT Run() = 0;
    /// Receives the window's document stamp when the call is queued.
    virtual HRESULT SetCookie(UINT cookie) = 0;
};

/// The primary interface of a window object: the way onto the window's thread.
struct IAsyncThreadCallback : IObject {
    static constexpr GUID iid{0x566CBEFF, 0xFC85, 0x4F07, {0xB6, 0x9B, 0x0B, 0x2C, 0xB0, 0x3B, 0x75, 0x92}};

    /// Queues `job` and holds it until it is executed or completed; E_UNEXPECTED without a window. Any thread.
    virtual HRESULT ExecuteAsync(IAsyncJob* job) = 0;
    /// For the host's message loop, before translating: S_OK when the window took the message, else S_FALSE.
    virtual HRESULT PreTranslateMessage(const MSG* message) = 0;
    /// The document stamp, which changes whenever a document is parsed. Any thread.
    virtual HRESULT QueryCookie(UINT* out) = 0;
};

} // namespace pelorid
