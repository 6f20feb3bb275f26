/*
 * Carries out the calls that a host makes on a window, nearly all of them on the handle in
 * window_, whether that window was created here or attached. Calls that must run where the window
 * lives go through OnWindowThread, which lets NeedsMarshaling compare the threads. Element lookups
 * share HandOutElement, which turns an engine handle into an element object. Keyboard messages
 * from the host's loop enter at HandleMessage and are offered to the nested frames first, then to
 * this window's engine. Jobs from other threads go into the call queue, and the worker's settings
 * are passed on to the worker.
 */
#include "pelorid/window/window_object.h"

#include "api/window.h"
#include "pelorid/element/element_object.h"

namespace pelorid {
namespace {

// The range runs from 0x100 to 0x109 and takes in key, character and system key messages. Mouse
// messages start at 0x200 and fall outside it.
bool IsKeyboardMessage(UINT message) {
    return message >= WM_KEYDOWN && message <= WM_UNICHAR;
}

// T is deduced from the out pointer alone, so the value may be of another type that converts to
// it, such as the atomic window_ for an HWND.
template <class T>
HRESULT Store(std::type_identity_t<T> value, T* out) {
    if (!out)
        return Fail(E_INVALIDARG);
    *out = value;
    return S_OK;
}

} // namespace

HRESULT CPeloridWindowImpl::CreateObject(Ref<CPeloridWindowImpl>& out) {
    Ref<IWindow> window;
    if (FAILED(CreateTracked(class_id::window, IWindow::iid, window.PutVoid())))
        return E_NOINTERFACE;
    // The cast is valid only as long as the window class id creates objects of this class.
    out = static_cast<CPeloridWindowImpl*>(window.Get());
    return S_OK;
}

HRESULT CPeloridWindowImpl::NeedsMarshaling() const {
    const DWORD thread = GetWindowThreadProcessId(window_, nullptr);
    // Windows returns 0 for a null or destroyed handle. Without this test such a call would look
    // as if it came from another thread.
    if (thread == 0)
        return Fail(E_UNEXPECTED, known_point::call_without_window);
    return thread == GetCurrentThreadId() ? on_window_thread : on_other_thread;
}

// Callers use the returned reference after the lock has been released, so the client stays alive
// for them even if another thread replaces it meanwhile.
Ref<IWindowClient> CPeloridWindowImpl::Client() {
    const CLockGuard guard(client_lock_);
    return client_;
}

// Stays null when the engine supplies no root, for instance before a document is loaded.
api::element_handle CPeloridWindowImpl::RootElement() const {
    api::element_handle root = nullptr;
    api::window_get_root_element(window_, &root);
    return root;
}

// The window itself.

HRESULT CPeloridWindowImpl::AttachWindow(HWND window) {
    // Only the handle is recorded. The window keeps its own procedure, and has_own_window_ stays
    // false.
    window_ = window;
    return S_OK;
}

HRESULT CPeloridWindowImpl::DetachWindow() {
    return AttachWindow(nullptr);
}

HRESULT CPeloridWindowImpl::GetHwnd(HWND* out) {
    return Store(window_, out);
}

// Windows lets only the thread that created a window destroy it. WM_DESTROY and WM_NCDESTROY are
// handled inside this call, so for a window created here window_ is already null when it returns.
HRESULT CPeloridWindowImpl::DestroyWindow() {
    ::DestroyWindow(window_);
    return S_OK;
}

HRESULT CPeloridWindowImpl::EnableWindow(BOOL enable) {
    ::EnableWindow(window_, enable);
    return S_OK;
}

HRESULT CPeloridWindowImpl::SetFocus() {
    // The system's SetFocus takes the keyboard focus away from every window when it is given a
    // null handle, so a missing window has to be caught here.
    if (!IsWindow(window_))
        return E_FAIL;
    ::SetFocus(window_);
    return S_OK;
}

HRESULT CPeloridWindowImpl::SetWindowPos(HWND insert_after, int x, int y, int width, int height, UINT flags) {
    if (!IsWindow(window_))
        return E_FAIL;
    ::SetWindowPos(window_, insert_after, x, y, width, height, flags);
    return S_OK;
}

HRESULT CPeloridWindowImpl::ShowWindow(int command) {
    ::ShowWindow(window_, command);
    return S_OK;
}

// Elements.

template <class Find>
HRESULT CPeloridWindowImpl::HandOutElement(IElement** out, const wchar_t* prefix, Find&& find) {
    // A bad out pointer is refused on the caller's thread, before any switch to the window's
    // thread.
    if (const HRESULT result = CheckOutPointer(out, prefix); FAILED(result))
        return result;
    return OnWindowThread([&] {
        api::element_handle element = nullptr;
        const HRESULT result = EngineResultToHresult(find(&element));
        return FAILED(result) ? Fail(result) : CElementImpl::CreateObject(out, element, this);
    });
}

HRESULT CPeloridWindowImpl::FindElement(const POINT* point, IElement** out) {
    return HandOutElement(out, L"pelorid::CPeloridWindowImpl::FindElement(713) : ", [&](api::element_handle* found) {
        // A missing point is reported as an engine result, so it takes the same path through
        // EngineResultToHresult as a failed search.
        return point ? api::window_find_element(window_, *point, found) : api::invalid_parameter;
    });
}

HRESULT CPeloridWindowImpl::GetElementByUID(UINT uid, IElement** out) {
    return HandOutElement(
        out, L"pelorid::CPeloridWindowImpl::GetElementByUID(751) : ",
        [&](api::element_handle* found) { return api::window_get_element_by_uid(window_, uid, found); });
}

HRESULT CPeloridWindowImpl::GetFocusElement(IElement** out) {
    return HandOutElement(out, L"pelorid::CPeloridWindowImpl::GetFocusElement(668) : ",
                          [&](api::element_handle* found) { return api::window_get_focus_element(window_, found); });
}

HRESULT CPeloridWindowImpl::GetRootElement(IElement** out) {
    return HandOutElement(out, L"pelorid::CPeloridWindowImpl::GetRootElement(630) : ",
                          [&](api::element_handle* found) { return api::window_get_root_element(window_, found); });
}

// Layout, painting and options.

HRESULT CPeloridWindowImpl::GetMinWidth(int* out) {
    return OnWindowThread([&] { return Store(api::window_get_min_width(window_), out); });
}

HRESULT CPeloridWindowImpl::GetMinHeight(int* out) {
    // The height depends on how the text wraps, so it is measured at the document's minimum width.
    return OnWindowThread(
        [&] { return Store(api::window_get_min_height(window_, api::window_get_min_width(window_)), out); });
}

HRESULT CPeloridWindowImpl::Invalidate() {
    return OnWindowThread([&] { return api::window_update(window_) ? S_OK : E_NOINTERFACE; });
}

HRESULT CPeloridWindowImpl::UpdateWindow() {
    return OnWindowThread([&] {
        api::window_update(window_);
        return S_OK;
    });
}

HRESULT CPeloridWindowImpl::RenderToBitmap(HBITMAP bitmap, const RECT*) {
    return Guarded([&] { return OkIf(api::window_render_to_bitmap(window_, bitmap)); });
}

HRESULT CPeloridWindowImpl::SetHtmlCssMedia(const wchar_t* media) {
    TraceInfo(media);
    return Guarded([&] { return OkIf(api::window_set_media_type(window_, media)); });
}

HRESULT CPeloridWindowImpl::SetHtmlOption(UINT option, UINT value) {
    return api::set_option(window_, option, value) ? S_OK : E_FAIL;
}

// The selection.

HRESULT CPeloridWindowImpl::SetHtmlEditing(UINT mode) {
    return OnWindowThread([&] {
        api::window_set_editing(window_, mode);
        return S_OK;
    });
}

HRESULT CPeloridWindowImpl::SelectionExists() {
    return OnWindowThread([&] { return OkIf(api::window_has_selection(window_)); });
}

HRESULT CPeloridWindowImpl::CopySelection() {
    return OnWindowThread([&] { return api::window_copy_selection(window_) ? S_OK : E_FAIL; });
}

HRESULT CPeloridWindowImpl::GetSelectionBytes(const char** html, UINT* size) {
    return OnWindowThread([&] {
        if (!html || !size)
            return E_INVALIDARG;
        *size = 0;
        *html = api::window_get_selected_html(window_, size);
        // An empty selection counts as a failure, so GetSelectionHtml returns early and makes no
        // string for it.
        return *size != 0 ? S_OK : Fail(E_FAIL);
    });
}

HRESULT CPeloridWindowImpl::GetSelectionHtml(IString** out) {
    return OnWindowThread([&] {
        if (!out)
            return E_INVALIDARG;
        const char* html = nullptr;
        UINT size = 0;
        // This already runs on the window's thread, so the inner call finds that no switch is
        // needed and runs directly.
        if (const HRESULT result = GetSelectionBytes(&html, &size); FAILED(result))
            return result;
        *out = shared_runtime.tmMakeStringFromUtf8(html);
        return *out ? S_OK : Fail(E_OUTOFMEMORY);
    });
}

// The host's message loop.

HRESULT CPeloridWindowImpl::OfferToEngine(const MSG& message) {
    return Guarded([&] {
        bool handled = false;
        // Calls the engine's procedure directly and not through the message queue, because the
        // caller needs to know at once whether the message was used.
        api::window_proc(window_, message.message, message.wParam, message.lParam, handled);
        return OkIf(handled);
    });
}

HRESULT CPeloridWindowImpl::HandleMessage(const MSG* message) {
    if (!message)
        return Fail(E_INVALIDARG);
    if (!IsWindow(window_) || !IsKeyboardMessage(message->message))
        return S_FALSE;
    return Guarded([&] {
        // A key can lead to a handler that closes the window and drops the last outside reference;
        // this one keeps the object and its map alive until the end.
        const Ref<IWindow> self(this);
        // Loops over a copy, since a handler may add or remove frames. The first frame that uses
        // the message ends the search, and this window's engine does not see it.
        for (const auto& [handle, nested] : HostedWindows(hosted_windows_)) {
            if (nested->PreTranslateMessage(message) == S_OK)
                return S_OK;
        }
        const HRESULT result = OfferToEngine(*message);
        if (result == S_OK)
            TraceInfo(std::array{LONG(message->message), LONG(message->wParam), LONG(message->lParam)});
        return result;
    });
}

HRESULT CPeloridWindowImpl::PreTranslateMessage(const MSG* message) {
    if (!message)
        return Fail(E_INVALIDARG);
    // Plain key presses are offered only for Tab, and only when this very window has the focus:
    // Enter gives S_FALSE, and so does Tab while the focus is in a child control. Character and
    // system key messages pass whichever window they are for, and other messages only when
    // addressed to this window.
    if (message->message == WM_KEYDOWN || message->message == WM_KEYUP) {
        if (message->wParam != VK_TAB || GetFocus() != window_)
            return S_FALSE;
    } else if (!IsKeyboardMessage(message->message) && message->hwnd != window_) {
        return S_FALSE;
    }
    return OfferToEngine(*message);
}

// Other threads.

HRESULT CPeloridWindowImpl::ExecuteAsync(IAsyncJob* job) {
    // The queue is emptied when the window receives the wake message, so a job pushed without a
    // window would never run.
    return IsWindow(window_) ? calls_.Push(job) : Fail(E_UNEXPECTED, known_point::queue_without_window);
}

HRESULT CPeloridWindowImpl::QueryCookie(UINT* out) {
    return Store(calls_.Cookie(), out);
}

HRESULT CPeloridWindowImpl::GetAppContext(void** out) {
    return Store(worker_.GetAppContext(), out);
}

HRESULT CPeloridWindowImpl::SetAppContext(void* context) {
    worker_.SetAppContext(context);
    return S_OK;
}

HRESULT CPeloridWindowImpl::GetAppObject(IObject** out) {
    return Store(shared_runtime.tmGetModuleTracker(), out);
}

HRESULT CPeloridWindowImpl::GetContext(void** out) {
    return Store(worker_.GetContext(), out);
}

HRESULT CPeloridWindowImpl::SetContext(void* context) {
    // The context also acts as a switch: while the worker has none, CWindowEvents handles async
    // commands on the window's thread.
    return worker_.SetContext(context) ? S_OK : Fail(E_FAIL);
}

HRESULT CPeloridWindowImpl::GetAsyncThreadCallback(IThreadCallback** out) {
    const HRESULT result = CheckOutPointer(out, L"pelorid::CPeloridWindowImpl::GetAsyncThreadCallback(1789) : ");
    if (FAILED(result))
        return result;
    // The pointer is read once into a local, so another thread that clears it between the test and
    // the use cannot cause a null to be handed out.
    if (IThreadCallback* const callback = thread_callback_)
        return HandOut(callback, out);
    TraceWarning();
    return E_NOINTERFACE;
}

HRESULT CPeloridWindowImpl::SetAsyncCallback(IThreadCallback* callback) {
    // No reference is taken. The caller must keep the callback alive until it sets another one or
    // null.
    thread_callback_ = callback;
    return S_OK;
}

HRESULT CPeloridWindowImpl::SetAsyncFlag(UINT flag) {
    worker_.SetFlag(flag);
    return S_OK;
}

} // namespace pelorid
