#include "pelorid/dialog/dialog_object.h"

#include "pelorid/window/window_classes.h"
#include "pelorid/window/window_table.h"
#include "platform/module.h"

#include <algorithm>

namespace pelorid {
namespace {

using DialogTable = CWindowTable<CPeloridDialogImpl>;

constexpr DWORD modeless_style =
    WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_CENTER | DS_SETFONT;
constexpr DWORD modal_style = modeless_style | DS_MODALFRAME;
constexpr wchar_t system_dialog_class[] = L"#32770";

} // namespace

CPeloridDialogImpl::~CPeloridDialogImpl() {
    DialogTable::Disown(*this);
}

void CPeloridDialogImpl::Finalise() {
    if (::IsWindow(window_))
        TraceError();
}

HRESULT CPeloridDialogImpl::QueryInterface(const GUID& id, void** out) {
    if (!out || IsNullId(id) || id != IWindow::iid)
        return QueryChecked<IDialog, IWindowControl>(this, id, out);
    *out = static_cast<IWindow*>(HostedWindow().Detach());
    return *out ? object_result::ok : object_result::no_interface;
}

Ref<CPeloridWindowImpl> CPeloridDialogImpl::HostedWindow() {
    const CLockGuard guard(lock_);
    return hosted_window_;
}

void CPeloridDialogImpl::SetHostedWindow(Ref<CPeloridWindowImpl> window) {
    const CLockGuard guard(lock_);
    std::swap(hosted_window_, window);
}

HRESULT CPeloridDialogImpl::DispatchMessage(const MSG* message) {
    const Ref<CPeloridWindowImpl> hosted = HostedWindow();
    return hosted ? hosted->HandleMessage(message) : E_POINTER;
}

// Creation.

HRESULT CPeloridDialogImpl::Create(HWND parent, IWindowClient* client, HWND* out) {
    if (!out)
        return Fail(E_INVALIDARG);
    *out = nullptr;
    const auto show = [&](DLGTEMPLATE& dialog_template, HWND owner) {
        *out = CreateDialogIndirectParamW(api::module_handle(), &dialog_template, owner, DialogProcedure, 0);
        const HRESULT result = CreationResult(*out != nullptr);
        if (FAILED(result) && *out)
            ::DestroyWindow(std::exchange(*out, nullptr));
        return result;
    };
    return Open(parent, client, false, std::ref(show));
}

HRESULT CPeloridDialogImpl::CreateModal(HWND parent, IWindowClient* client, INT_PTR* end_code) {
    if (!end_code)
        return Fail(E_INVALIDARG);
    const auto show = [&](DLGTEMPLATE& dialog_template, HWND owner) {
        *end_code = DialogBoxIndirectParamW(api::module_handle(), &dialog_template, owner, DialogProcedure, 0);
        if (initialisation_ && *initialisation_ != S_OK)
            return Fail(E_FAIL);
        // The system answers 0 or -1 when the dialog could not run, and then names the cause, if any.
        if (*end_code < 1) {
            const DWORD error = GetLastError();
            return error ? Fail(HRESULT_FROM_WIN32(error)) : S_OK;
        }
        return S_OK;
    };
    return Open(parent, client, true, std::ref(show));
}

HRESULT CPeloridDialogImpl::CreationResult(bool succeeded) const {
    if (initialisation_ && *initialisation_ != S_OK)
        return E_FAIL;
    return initialisation_ && succeeded ? S_OK : FailWithLastError();
}

/// What `Create` and `CreateModal` share; `show` makes the window from the template.
HRESULT CPeloridDialogImpl::Open(HWND parent, IWindowClient* client, bool modal,
                                 const std::function<HRESULT(DLGTEMPLATE&, HWND)>& show) {
    const Ref<IDialog> self(this);
    if (const HRESULT result = Guarded([&] { return BeginRun(modal); }, known_point::modal_dialog); result != S_OK)
        return result;

    const auto create = [&] {
        const Ref<IDialogCallback> callback = Query<IDialogCallback>(client);
        if (!callback)
            return Fail(E_NOINTERFACE);
        const HWND owner = ::IsWindow(parent) ? parent : GetActiveWindow();
        client_ = client;
        modal_ = modal;
        ready_ = false;
        initialisation_.reset();

        DialogTemplate dialog_template{};
        if (const HRESULT result = PrepareTemplate(*callback, dialog_template); FAILED(result))
            return result;
        const DialogTable::Creation creation(*this);
        SetLastError(ERROR_SUCCESS);
        return show(dialog_template.header, owner);
    };
    const HRESULT result = Guarded(create, known_point::modal_dialog);

    // Without a window no WM_DESTROY will let the client go.
    if (!window_) {
        handler_ = nullptr;
        client_ = nullptr;
    }
    EndRun();
    return result;
}

HRESULT CPeloridDialogImpl::PrepareTemplate(IDialogCallback& callback, DialogTemplate& dialog_template) {
    callback.SetWindowControl(this);
    dialog_template.header.style = modal_ ? modal_style : modeless_style;
    std::ranges::copy(dialog_class_name, dialog_template.class_name);
    if (const HRESULT result = callback.AdjustTemplate(&dialog_template); FAILED(result) && result != E_NOTIMPL)
        return Fail(result);
    return EnsureWindowClass(dialog_template.class_name, system_dialog_class, nullptr);
}

/// S_FALSE while the object is busy with another dialog.
HRESULT CPeloridDialogImpl::BeginRun(bool modal) {
    const CLockGuard guard(lock_);
    if (run_ || window_) {
        TraceWarning();
        return S_FALSE;
    }
    const auto run = std::make_shared<Run>(modal);
    if (!run->initialised.Prepare() || !run->ended.Prepare())
        return FailWithLastError();
    run_ = run;
    return S_OK;
}

void CPeloridDialogImpl::EndRun() {
    const CLockGuard guard(lock_);
    run_->initialised.Set();
    run_->ended.Set();
    run_.reset();
}

std::shared_ptr<CPeloridDialogImpl::Run> CPeloridDialogImpl::CurrentRun() {
    const CLockGuard guard(lock_);
    return run_;
}

// Ending.

/// The dialog's destruction waits for its document's worker thread, so that thread must not wait for the destruction.
bool CPeloridDialogImpl::IsOnWorkerThread() {
    const Ref<CPeloridWindowImpl> hosted = HostedWindow();
    return hosted && hosted->IsOnWorkerThread();
}

HRESULT CPeloridDialogImpl::EndDialog(INT_PTR code) {
    const std::shared_ptr<Run> run = CurrentRun();
    if (!run || !run->modal) {
        TraceWarning();
        return S_FALSE;
    }
    if (run->thread == GetCurrentThreadId())
        return OkIf(initialisation_ && window_ && ::EndDialog(window_, code));

    if (!run->initialised.Wait())
        FailWithLastError();
    const bool may_wait = !IsOnWorkerThread();
    const HWND window = CurrentRun() == run ? window_.load() : nullptr;
    const auto request = static_cast<WPARAM>(Request::end_modal);
    if (!window || !::PostMessageW(window, registered_messages.dialog_request, request, code))
        return S_FALSE;
    TraceInfo();
    return OkIf(!may_wait || run->ended.Wait());
}

HRESULT CPeloridDialogImpl::EndWindow() {
    const std::shared_ptr<Run> run = CurrentRun();
    if (run && run->thread != GetCurrentThreadId() && !run->initialised.Wait())
        FailWithLastError();

    const HWND window = window_;
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (thread == 0)
        return S_FALSE;
    if (thread == GetCurrentThreadId())
        return OkIf(initialisation_ && ::DestroyWindow(window));

    const auto request = static_cast<WPARAM>(Request::destroy);
    if (IsOnWorkerThread())
        return OkIf(::PostMessageW(window, registered_messages.dialog_request, request, 0));
    ::SendMessageW(window, registered_messages.dialog_request, request, 0);
    return OkIf(!::IsWindow(window));
}

} // namespace pelorid
