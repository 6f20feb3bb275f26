// The window object: creation, the window procedure and destruction.

#include "pelorid/window/window_object.h"

#include "api/acting_origin.h"
#include "api/engine.h"
#include "api/window.h"
#include "pelorid/element/element_binding.h"
#include "pelorid/element/widgets.h"
#include "pelorid/window/copy_document.h"
#include "pelorid/window/window_classes.h"
#include "pelorid/window/window_table.h"
#include "platform/module.h"

namespace pelorid {
namespace {

using WindowTable = CWindowTable<CPeloridWindowImpl>;

constexpr DWORD default_style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr std::uint32_t every_event_group = 0xFFFFFFFF;
// Windows destroys a window whose WM_CREATE is answered with -1, and CreateWindowExW then returns
// null.
constexpr LRESULT creation_failed = -1;

// The engine's procedure reports whether it used the message. What it leaves must still reach
// DefWindowProcW, or moving, closing and other standard behaviour would stop working.
LRESULT CallEngine(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    bool handled = false;
    const LRESULT result = api::window_proc(window, message, wparam, lparam, handled);
    return handled ? result : DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

CPeloridWindowImpl::~CPeloridWindowImpl() {
    if (window_)
        TraceWarning();
    WindowTable::Disown(*this);
    calls_.Close();
}

void CPeloridWindowImpl::Finalise() {
    if (IsWindow(window_))
        TraceError();
}

HRESULT CPeloridWindowImpl::CreateWindow(HWND parent, const RECT* bounds) {
    return CreateEx(parent, bounds, nullptr, 0, 0, 0);
}

HRESULT CPeloridWindowImpl::CreateEx(HWND parent, const RECT* bounds, const wchar_t* title, DWORD style,
                                     DWORD extended_style, UINT_PTR control_id) {
    // The flag is set when the window procedure adopts the object and cleared in OnFinalMessage,
    // so the object can create another window once the first has gone.
    if (has_own_window_)
        return Fail(E_UNEXPECTED);
    if (style == 0)
        style = default_style;
    // For a child window this parameter is the control id, and the object's address gives siblings
    // different ones. For other windows it is a menu handle, so zero has to stay zero.
    if (control_id == 0 && (style & WS_CHILD))
        control_id = reinterpret_cast<UINT_PTR>(this);
    // Bounds with left 10, top 20, right 110 and bottom 70 give the corner (10, 20) and the size
    // 100 by 50. Without bounds, Windows chooses the place of an overlapped window, but a child
    // starts at (0, 0) with no size.
    const POINT corner = bounds ? POINT{bounds->left, bounds->top} : POINT{CW_USEDEFAULT, CW_USEDEFAULT};
    const SIZE size =
        bounds ? SIZE{bounds->right - bounds->left, bounds->bottom - bounds->top} : SIZE{CW_USEDEFAULT, CW_USEDEFAULT};

    return Guarded([&] {
        const wchar_t* const engine_class = api::register_wide_classes();
        if (const HRESULT result = EnsureWindowClass(window_class_name, engine_class, WindowProcedure); FAILED(result))
            return result;
        // WindowProcedure adopts the waiting object on the window's first message, before
        // CreateWindowExW returns. That is where window_ is set, so the handle returned here is
        // only tested for null.
        const WindowTable::Creation creation(*this);
        // Clears any older error, so that FailWithLastError does not report one from an earlier
        // call.
        SetLastError(ERROR_SUCCESS);
        const HWND window =
            CreateWindowExW(extended_style, window_class_name, title, style, corner.x, corner.y, size.cx, size.cy,
                            parent, reinterpret_cast<HMENU>(control_id), api::module_handle(), nullptr);
        return window ? S_OK : FailWithLastError();
    });
}

LRESULT CPeloridWindowImpl::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    return GuardedOr<LRESULT>(0, [&] {
        Ref<CPeloridWindowImpl> object = WindowTable::Find(window);
        if (!object && (object = WindowTable::Adopt(window))) {
            object->window_ = window;
            object->has_own_window_ = true;
            object->calls_.Open(window);
        }
        // The table forgets the handle before the last message is handled. The local reference
        // keeps the object alive until OnMessage has returned.
        if (message == WM_NCDESTROY)
            WindowTable::Remove(window);
        // A window whose object has been released goes on under the engine's procedure.
        return object ? object->OnMessage(window, message, wparam, lparam)
                      : CallEngine(window, message, wparam, lparam);
    });
}

BOOL CPeloridWindowImpl::EventProcedure(void* window, api::element_handle element, std::uint32_t group,
                                        void* params) noexcept {
    // The engine was given the window handle and not the object's address, so an event that
    // arrives after the object has gone finds nothing and is reported as not handled.
    const Ref<CPeloridWindowImpl> object = WindowTable::Find(static_cast<HWND>(window));
    return object && GuardedOr(false, [&] { return object->events_.dispatch(element, group, params); });
}

LRESULT CPeloridWindowImpl::OnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    ++messages_in_progress_;
    const LRESULT result = GuardedOr<LRESULT>(0, [&] {
        // A message is the host's to answer, also one that a behaviour sends its window. What the engine answers it
        // answers for whoever sent it.
        std::optional<LRESULT> answer;
        {
            const api::acting_scope host = api::acting_scope::host();
            answer = ProcessWindowMessage(window, message, wparam, lparam);
        }
        return answer ? *answer : CallEngine(window, message, wparam, lparam);
    });
    --messages_in_progress_;

    if (message == WM_NCDESTROY) {
        own_window_destroyed_ = true;
        // AttachWindow may have put another handle here in the meantime; only the handle of the
        // destroyed window is cleared.
        window_.compare_exchange_strong(window, nullptr);
    }
    // Messages nest. If a handler destroys the window, WM_NCDESTROY arrives at depth 2 and leaves
    // the count at 1, so the final clean-up waits until the outer message has returned and the
    // count is 0. The exchange makes it run once.
    if (messages_in_progress_ == 0 && std::exchange(own_window_destroyed_, false))
        OnFinalMessage();
    return result;
}

/// Nothing means that the message is the engine's.
std::optional<LRESULT> CPeloridWindowImpl::ProcessWindowMessage(HWND window, UINT message, WPARAM wparam,
                                                                LPARAM lparam) {
    switch (message) {
    case WM_CREATE: return OnCreate(window, wparam, lparam);
    case WM_DESTROY: OnDestroy(); return std::nullopt;
    // The comparison gives 1 or 0, and either is a full answer: the engine does not see this
    // message.
    case WM_COMMAND: return FindWidget(RootElement(), reinterpret_cast<HWND>(lparam)) != nullptr;
    case WM_TIMER: return OnTimer(window, wparam);
    case forward_message: return HandleMessage(reinterpret_cast<const MSG*>(lparam)) == S_OK;
    case CCallQueue::wake_message: calls_.RunQueuedCalls(); return 1;
    case product::command_notice::message:
        if (wparam != product::command_notice::wparam)
            return std::nullopt;
        return events_.OnCommandNotice(RootElement(), reinterpret_cast<const product::command_notice*>(lparam));
    }
    // Registered message numbers are assigned at run time, so they cannot be case labels.
    if (message == registered_messages.copy_document)
        return CopyMarkupToClipboard(window, RootElement());
    if (message == registered_messages.identify)
        return 1;
    return std::nullopt;
}

LRESULT CPeloridWindowImpl::OnCreate(HWND window, WPARAM wparam, LPARAM lparam) {
    const auto connect = [&]() -> LRESULT {
        // The engine has to set itself up on WM_CREATE before a callback or handler can be
        // attached to the window. As this method always gives an answer, OnMessage does not pass
        // the message to the engine a second time.
        CallEngine(window, WM_CREATE, wparam, lparam);
        api::window_set_callback(window, NotificationCallback, window);
        api::window_attach_event_handler(window, EventProcedure, window, every_event_group);
        SetHtmlCssMedia(ScreenMediaType());
        SendMessageW(window, WM_THEMECHANGED, 0, 0);
        return 1;
    };
    const LRESULT result = GuardedOr(creation_failed, connect, known_point::window_creation);
    // CreateEx reads this value through FailWithLastError after CreateWindowExW has returned null.
    if (result == creation_failed)
        SetLastError(ERROR_OUTOFMEMORY);
    return result;
}

std::optional<LRESULT> CPeloridWindowImpl::OnTimer(HWND window, UINT_PTR id) {
    if (id > last_host_timer)
        return std::nullopt;
    // Host timers are numbered from 1 and handlers count from 0, so id 5 is reported as 4. Id 0 is
    // kept at 0, since subtracting from it would wrap round to a huge number.
    api::timer_params params{id == 0 ? 0 : id - 1};
    // A timer goes on only as long as the handler returns true.
    if (!events_.unpack_timer(RootElement(), params))
        KillTimer(window, id);
    return 1;
}

// The client gives up its root element while the window still exists. The worker is only told to
// stop here; waiting for it is left to OnFinalMessage.
void CPeloridWindowImpl::OnDestroy() {
    calls_.Close();
    if (const Ref<IWindowClient> client = Client()) {
        TraceInfo();
        client->SetRootElement(nullptr);
    }
    worker_.Stop();
}

void CPeloridWindowImpl::OnFinalMessage() {
    TraceInfo();
    // A window whose creation was refused early has had no WM_DESTROY.
    calls_.Close();
    worker_.Stop();
    if (!worker_.Wait())
        TraceWarning();
    hosted_windows_.clear();
    has_own_window_ = false;

    if (const Ref<IWindowClient> client = Client()) {
        events_.Disconnect();
        // The answer is ignored, because the window has already gone and a refusal could not bring
        // it back.
        client->QueryUnload(L"final-message");
        // The guard's scope ends before that of the local client reference, so the last release
        // happens outside the lock.
        const CLockGuard guard(client_lock_);
        client_ = nullptr;
    }
    TraceInfo();
}

} // namespace pelorid
