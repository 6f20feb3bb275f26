#pragma once

#include "pelorid/window/window_object.h"

#include <memory>
#include <optional>

namespace pelorid {

/// A Win32 dialog box filled by a window object.
///
/// dialog_object.cpp holds its creation and ending, dialog_messages.cpp its procedure, and dialog_control.cpp the
/// wrappers that its client uses.
class CPeloridDialogImpl final : public CCounted<IDialog, IWindowControl> {
public:
    ~CPeloridDialogImpl() override;
    void Finalise() override;

    HRESULT QueryInterface(const GUID& id, void** out) override;

    // IDialog
    HRESULT Create(HWND parent, IWindowClient* client, HWND* out) override;
    HRESULT CreateModal(HWND parent, IWindowClient* client, INT_PTR* end_code) override;
    HRESULT DispatchMessage(const MSG* message) override;
    HRESULT EndDialog(INT_PTR code) override;
    HRESULT EndWindow() override;

    // IWindowControl
    HRESULT AddHandler(IMessageHandler* handler) override;
    HRESULT AdjustWindowRect(RECT* rect) override;
    HRESULT AnimateWindow(DWORD milliseconds, DWORD flags) override;
    HRESULT CenterWindow() override;
    HRESULT DestroyWindow() override;
    HRESULT DisableCloseItem(bool disable) override;
    HRESULT EndDialogNow(INT_PTR code) override;
    HRESULT FlashWindow(BOOL invert) override;
    HRESULT GetClientRect(RECT* out) override;
    HRESULT GetHwnd(HWND* out) override;
    HRESULT GetMinHeight(int* out) override;
    HRESULT GetMinWidth(int* out) override;
    HRESULT GetWindowRect(RECT* out) override;
    HRESULT IsWindow() override;
    HRESULT ModifyStyle(DWORD remove, DWORD add, UINT position_flags) override;
    HRESULT ModifyStyleEx(DWORD remove, DWORD add, UINT position_flags) override;
    HRESULT SetIconById(const wchar_t* name, UINT kind, IResourceLocator* locator) override;
    HRESULT SetIconHandle(HICON icon, UINT kind) override;
    HRESULT SetTimer(UINT_PTR id, UINT milliseconds) override;
    HRESULT SetWindowLong(int index, LONG value) override;
    HRESULT SetWindowPos(HWND insert_after, int x, int y, int width, int height, UINT flags) override;
    HRESULT SetWindowText(const wchar_t* text) override;
    HRESULT ShowWindow(int command) override;
    HRESULT SendMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    HRESULT PostMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    /// One call of `Create` or `CreateModal`, for the threads that want to end the dialog meanwhile.
    struct Run {
        const bool modal;
        const DWORD thread = GetCurrentThreadId();
        CEvent initialised; ///< Also set when the call returns without having got that far.
        CEvent ended;
    };

    /// What other threads ask of the dialog's thread.
    enum class Request : WPARAM { end_modal, destroy };

    HRESULT Open(HWND parent, IWindowClient* client, bool modal,
                 const std::function<HRESULT(DLGTEMPLATE&, HWND)>& show);
    HRESULT BeginRun(bool modal);
    void EndRun();
    std::shared_ptr<Run> CurrentRun();
    HRESULT PrepareTemplate(IDialogCallback& callback, DialogTemplate& dialog_template);
    HRESULT CreationResult(bool succeeded) const;
    bool IsOnWorkerThread();

    Ref<CPeloridWindowImpl> HostedWindow();
    void SetHostedWindow(Ref<CPeloridWindowImpl> window);
    HRESULT Measure(HRESULT (IWindow::*measure)(int*), int* out);
    HRESULT ModifyStyleBits(int index, DWORD remove, DWORD add, UINT position_flags);

    /// Calls the client; E_NOINTERFACE when there is none to call.
    template <class... Parameters, class... Arguments>
    HRESULT Tell(HRESULT (IDialogCallback::*notice)(Parameters...), Arguments... arguments) {
        const Ref<IDialogCallback> callback = Query<IDialogCallback>(client_.Get());
        return callback ? std::invoke(notice, *callback, arguments...) : E_NOINTERFACE;
    }

    static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    std::optional<LRESULT> ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    std::optional<LRESULT> OnSystemMessage(UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT OnInitDialog();
    HRESULT LoadDocument();
    void OnReady();
    void SizeToDocument();
    void OnSize();
    void OnClose();
    void OnContrastChanged();
    void OnDestroy();
    void FocusDocument();
    bool IsCloseDisabled() const;

    std::atomic<HWND> window_ = nullptr;
    std::atomic<IMessageHandler*> handler_ = nullptr; ///< Not counted.
    std::atomic<bool> modal_ = false;
    std::atomic<bool> size_pending_ = true; ///< Nobody has chosen a size yet.

    CLock lock_; ///< Guards the next two.
    std::shared_ptr<Run> run_;
    Ref<CPeloridWindowImpl> hosted_window_;

    // Used on the dialog's thread only.
    Ref<IWindowClient> client_;
    std::optional<HRESULT> initialisation_; ///< The outcome of WM_INITDIALOG, once it has come.
    bool ready_ = false;                    ///< The window may be shown.
};

} // namespace pelorid
