// The dialog object: its dialog procedure.

#include "pelorid/dialog/dialog_object.h"

#include "api/acting_origin.h"
#include "pelorid/dialog/reflection.h"
#include "pelorid/window/window_classes.h"
#include "pelorid/window/window_table.h"

namespace pelorid {
namespace {

using DialogTable = CWindowTable<CPeloridDialogImpl>;

/// Posted by the dialog to itself when its document is loaded.
constexpr UINT ready_message = 0x497;
constexpr INT_PTR initialisation_failed = -1;
/// For a document that asks for no room.
constexpr SIZE default_client_size{640, 480};

/// A dialog procedure hands the results of all other messages over through DWLP_MSGRESULT.
bool ResultIsReturned(UINT message) {
    return message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM ||
           message == WM_INITDIALOG || message == WM_QUERYDRAGICON || IsControlColorMessage(message);
}

} // namespace

INT_PTR CPeloridDialogImpl::DialogProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    // A message is the host's to answer, also one that a behaviour sends its window.
    const api::acting_scope host = api::acting_scope::host();
    return GuardedOr<INT_PTR>(FALSE, [&]() -> INT_PTR {
        Ref<CPeloridDialogImpl> dialog = DialogTable::Find(window);
        if (!dialog && (dialog = DialogTable::Adopt(window)))
            dialog->window_ = window;
        if (message == WM_NCDESTROY)
            DialogTable::Remove(window);
        if (!dialog)
            return FALSE;

        const std::optional<LRESULT> result = dialog->ProcessWindowMessage(window, message, wparam, lparam);
        if (message == WM_NCDESTROY)
            dialog->window_ = nullptr;
        if (!result || ResultIsReturned(message))
            return result.value_or(FALSE);
        SetWindowLongPtrW(window, DWLP_MSGRESULT, *result);
        return TRUE;
    });
}

/// Nothing means that the message is the system's.
std::optional<LRESULT> CPeloridDialogImpl::ProcessWindowMessage(HWND window, UINT message, WPARAM wparam,
                                                                LPARAM lparam) {
    if (message == registered_messages.dialog_request)
        return static_cast<Request>(wparam) == Request::destroy ? ::DestroyWindow(window) : ::EndDialog(window, lparam);

    IMessageHandler* const handler = handler_;
    if (LRESULT result = 0; handler && handler->ProcessWindowMessage(window, message, wparam, lparam, result, 0))
        return result;

    if (message == registered_messages.end_dialog) {
        ::EndDialog(window, IDCANCEL);
        return 1;
    }
    const UINT meaning = message == registered_messages.close_dialog ? WM_CLOSE : message;
    const std::optional<LRESULT> result = OnSystemMessage(meaning, wparam, lparam);
    return result ? result : ReflectToControl(window, message, wparam, lparam);
}

std::optional<LRESULT> CPeloridDialogImpl::OnSystemMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case ready_message: OnReady(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_TIMER: Tell(&IDialogCallback::OnTimer, wparam); return 0;
    case WM_QUERYENDSESSION: return Tell(&IDialogCallback::OnQueryEndSession, wparam, lparam) != S_FALSE;
    case WM_ENDSESSION: TraceInfo(); return std::nullopt;
    case WM_KILLFOCUS: Tell(&IDialogCallback::OnKillFocus, wparam, lparam); return 0;
    case WM_SETFOCUS:
        Tell(&IDialogCallback::OnSetFocus, wparam, lparam);
        FocusDocument();
        return 0;
    case WM_ACTIVATE:
        if (Tell(&IDialogCallback::OnActivate, wparam, lparam) != S_FALSE &&
            (wparam == WA_ACTIVE || wparam == WA_CLICKACTIVE))
            FocusDocument();
        return std::nullopt;
    case WM_SIZE:
        if (wparam != SIZE_MINIMIZED)
            OnSize();
        return std::nullopt;
    case WM_WININICHANGE:
        if (wparam == SPI_GETHIGHCONTRAST || wparam == SPI_SETHIGHCONTRAST)
            OnContrastChanged();
        return 0;
    case WM_WINDOWPOSCHANGING:
        if (!ready_)
            reinterpret_cast<WINDOWPOS*>(lparam)->flags &= ~SWP_SHOWWINDOW;
        return 0;
    case WM_SYSCOMMAND: return wparam == SC_CLOSE && IsCloseDisabled() ? std::optional<LRESULT>(0) : std::nullopt;
    default: return std::nullopt;
    }
}

LRESULT CPeloridDialogImpl::OnInitDialog() {
    // The client may end the dialog from inside the load.
    initialisation_ = S_OK;
    if (const std::shared_ptr<Run> run = CurrentRun())
        run->initialised.Set();

    initialisation_ = Guarded([&] { return LoadDocument(); });
    if (*initialisation_ != S_OK) {
        TraceError(*initialisation_);
        ::EndDialog(window_, initialisation_failed);
        return initialisation_failed;
    }
    ::PostMessageW(window_, ready_message, 0, 0);
    return FALSE;
}

HRESULT CPeloridDialogImpl::LoadDocument() {
    if (!Query<IDialogCallback>(client_.Get()))
        return E_NOINTERFACE;
    Ref<CPeloridWindowImpl> hosted;
    if (const HRESULT result = CPeloridWindowImpl::CreateObject(hosted); FAILED(result))
        return result;
    SetHostedWindow(hosted);
    const RECT empty{};
    if (const HRESULT result = hosted->CreateWindow(window_, &empty); FAILED(result))
        return result;
    size_pending_ = true;
    return hosted->LoadHtml(client_.Get());
}

void CPeloridDialogImpl::OnReady() {
    ready_ = true;
    if (size_pending_.exchange(false))
        SizeToDocument();
    // A size that was chosen before the document's window existed, or that did not change, has sent no WM_SIZE.
    OnSize();
    if (GetWindowLongW(window_, GWL_STYLE) & DS_CENTER)
        CenterWindow();
    Tell(&IDialogCallback::OnReady, HostedWindow().Get());
    ::SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CPeloridDialogImpl::SizeToDocument() {
    const auto measure = [&](HRESULT (IWindow::*extent)(int*), LONG fallback) -> LONG {
        if (int pixels = 0; Measure(extent, &pixels) == S_OK && pixels != 0)
            return pixels;
        TraceWarning();
        return fallback;
    };
    RECT frame{0, 0, measure(&IWindow::GetMinWidth, default_client_size.cx),
               measure(&IWindow::GetMinHeight, default_client_size.cy)};
    AdjustWindowRect(&frame);
    ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOSENDCHANGING);
}

void CPeloridDialogImpl::OnSize() {
    RECT client{};
    if (const Ref<CPeloridWindowImpl> hosted = HostedWindow(); hosted && ::GetClientRect(window_, &client))
        hosted->SetWindowPos(nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER);
}

void CPeloridDialogImpl::OnClose() {
    int code = IDCLOSE;
    if (Tell(&IDialogCallback::OnClose, &code) != S_FALSE && modal_)
        ::EndDialog(window_, code);
}

void CPeloridDialogImpl::OnContrastChanged() {
    const Ref<CPeloridWindowImpl> hosted = HostedWindow();
    if (!hosted)
        return;
    if (hosted->SetHtmlCssMedia(ScreenMediaType()) != S_OK)
        return TraceError();
    hosted->Invalidate();
    RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CPeloridDialogImpl::OnDestroy() {
    if (const Ref<CPeloridWindowImpl> hosted = HostedWindow())
        Traced(hosted->DestroyWindow());
    Tell(&IDialogCallback::OnDestroy);
    handler_ = nullptr;
    client_ = nullptr;
    SetHostedWindow(nullptr);
}

void CPeloridDialogImpl::FocusDocument() {
    if (const Ref<CPeloridWindowImpl> hosted = HostedWindow())
        hosted->SetFocus();
}

bool CPeloridDialogImpl::IsCloseDisabled() const {
    constexpr UINT no_such_item = ~0u;
    const UINT state = GetMenuState(GetSystemMenu(window_, FALSE), SC_CLOSE, MF_BYCOMMAND);
    return state != no_such_item && (state & MF_DISABLED);
}

} // namespace pelorid
