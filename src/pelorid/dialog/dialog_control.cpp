// The dialog object: the wrappers of system functions that its client uses.

#include "pelorid/dialog/dialog_object.h"

#include <algorithm>

namespace pelorid {
namespace {

/// The start of a span of `extent` that is centred on a reference span and moved, as far as it fits, inside the bounds.
LONG CentredStart(LONG extent, LONG reference_start, LONG reference_end, LONG bounds_start, LONG bounds_end) {
    const LONG start = (reference_start + reference_end) / 2 - extent / 2;
    return std::max(std::min(start, bounds_end - extent), bounds_start);
}

} // namespace

HRESULT CPeloridDialogImpl::AddHandler(IMessageHandler* handler) {
    handler_ = handler;
    return S_OK;
}

HRESULT CPeloridDialogImpl::AdjustWindowRect(RECT* rect) {
    if (!rect)
        return Fail(E_INVALIDARG);
    AdjustWindowRectEx(rect, GetWindowLongW(window_, GWL_STYLE), FALSE, GetWindowLongW(window_, GWL_EXSTYLE));
    return S_OK;
}

HRESULT CPeloridDialogImpl::AnimateWindow(DWORD milliseconds, DWORD flags) {
    return ::AnimateWindow(window_, milliseconds, flags) ? S_OK : FailWithLastError();
}

HRESULT CPeloridDialogImpl::CenterWindow() {
    const HWND window = window_;
    RECT own{}, bounds{}, reference{};
    ::GetWindowRect(window, &own);
    if (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) {
        ::GetClientRect(GetParent(window), &bounds);
        reference = bounds;
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &bounds, 0);
        reference = bounds;
        if (const HWND owner = GetWindow(window, GW_OWNER); IsWindowVisible(owner) && !IsIconic(owner))
            ::GetWindowRect(owner, &reference);
    }
    const LONG x = CentredStart(own.right - own.left, reference.left, reference.right, bounds.left, bounds.right);
    const LONG y = CentredStart(own.bottom - own.top, reference.top, reference.bottom, bounds.top, bounds.bottom);
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return S_OK;
}

HRESULT CPeloridDialogImpl::DestroyWindow() {
    if (modal_)
        return Fail(E_FAIL);
    return ::DestroyWindow(window_) ? S_OK : FailWithLastError();
}

HRESULT CPeloridDialogImpl::DisableCloseItem(bool disable) {
    const UINT state = disable ? MF_GRAYED | MF_DISABLED : MF_ENABLED;
    EnableMenuItem(GetSystemMenu(window_, FALSE), SC_CLOSE, MF_BYCOMMAND | state);
    return S_OK;
}

HRESULT CPeloridDialogImpl::EndDialogNow(INT_PTR code) {
    if (!modal_)
        return Fail(E_FAIL);
    ::EndDialog(window_, code);
    return S_OK;
}

HRESULT CPeloridDialogImpl::FlashWindow(BOOL invert) {
    ::FlashWindow(window_, invert);
    return S_OK;
}

HRESULT CPeloridDialogImpl::GetClientRect(RECT* out) {
    if (!out)
        return Fail(E_INVALIDARG);
    ::GetClientRect(window_, out);
    return S_OK;
}

HRESULT CPeloridDialogImpl::GetWindowRect(RECT* out) {
    if (!out)
        return Fail(E_INVALIDARG);
    ::GetWindowRect(window_, out);
    return S_OK;
}

HRESULT CPeloridDialogImpl::GetHwnd(HWND* out) {
    if (!out)
        return Fail(E_INVALIDARG);
    *out = window_;
    return S_OK;
}

HRESULT CPeloridDialogImpl::Measure(HRESULT (IWindow::*measure)(int*), int* out) {
    if (!out)
        return Fail(E_INVALIDARG);
    const Ref<CPeloridWindowImpl> hosted = HostedWindow();
    return hosted ? std::invoke(measure, *hosted, out) : S_FALSE;
}

HRESULT CPeloridDialogImpl::GetMinHeight(int* out) {
    return Measure(&IWindow::GetMinHeight, out);
}

HRESULT CPeloridDialogImpl::GetMinWidth(int* out) {
    return Measure(&IWindow::GetMinWidth, out);
}

HRESULT CPeloridDialogImpl::IsWindow() {
    return OkIf(::IsWindow(window_));
}

HRESULT CPeloridDialogImpl::ModifyStyleBits(int index, DWORD remove, DWORD add, UINT position_flags) {
    const DWORD old_bits = GetWindowLongW(window_, index);
    const DWORD new_bits = (old_bits & ~remove) | add;
    if (new_bits == old_bits)
        return S_OK;
    ::SetWindowLongW(window_, index, new_bits);
    constexpr UINT in_place = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (position_flags != 0)
        ::SetWindowPos(window_, nullptr, 0, 0, 0, 0, position_flags | in_place);
    return S_OK;
}

HRESULT CPeloridDialogImpl::ModifyStyle(DWORD remove, DWORD add, UINT position_flags) {
    return ModifyStyleBits(GWL_STYLE, remove, add, position_flags);
}

HRESULT CPeloridDialogImpl::ModifyStyleEx(DWORD remove, DWORD add, UINT position_flags) {
    return ModifyStyleBits(GWL_EXSTYLE, remove, add, position_flags);
}

HRESULT CPeloridDialogImpl::SetIconById(const wchar_t* name, UINT kind, IResourceLocator* locator) {
    if (!locator)
        return Fail(E_INVALIDARG);
    HMODULE module = nullptr;
    if (const HRESULT result = locator->FindModule(name, RT_ICON, &module); result != S_OK)
        return Fail(result);
    const HICON icon = LoadIconW(module, name);
    for (const UINT size : {icon_kind::small_icon, icon_kind::big_icon}) {
        if (kind == size || kind == icon_kind::both)
            SetIconHandle(icon, size);
    }
    return S_OK;
}

HRESULT CPeloridDialogImpl::SetIconHandle(HICON icon, UINT kind) {
    ::SendMessageW(window_, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
    return S_OK;
}

HRESULT CPeloridDialogImpl::SetTimer(UINT_PTR id, UINT milliseconds) {
    // Without a window the system would start a timer of the thread, which nothing could stop.
    if (const HWND window = window_)
        ::SetTimer(window, id, milliseconds, nullptr);
    return S_OK;
}

HRESULT CPeloridDialogImpl::SetWindowLong(int index, LONG value) {
    ::SetWindowLongW(window_, index, value);
    return S_OK;
}

HRESULT CPeloridDialogImpl::SetWindowPos(HWND insert_after, int x, int y, int width, int height, UINT flags) {
    size_pending_ = false;
    ::SetWindowPos(window_, insert_after, x, y, width, height, flags);
    return S_OK;
}

HRESULT CPeloridDialogImpl::SetWindowText(const wchar_t* text) {
    ::SetWindowTextW(window_, text);
    return S_OK;
}

HRESULT CPeloridDialogImpl::ShowWindow(int command) {
    ::ShowWindow(window_, command);
    return S_OK;
}

HRESULT CPeloridDialogImpl::SendMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    SetLastError(ERROR_SUCCESS);
    const bool failed = ::SendMessageW(window_, message, wparam, lparam) == 0 && GetLastError() != ERROR_SUCCESS;
    return failed ? FailWithLastError() : S_OK;
}

HRESULT CPeloridDialogImpl::PostMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // The system would take a null window to mean the calling thread.
    const HWND window = window_;
    if (!window)
        return Fail(HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE));
    return ::PostMessageW(window, message, wparam, lparam) ? S_OK : FailWithLastError();
}

} // namespace pelorid
