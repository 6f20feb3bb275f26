#include "pelorid/element/element_binding.h"

namespace pelorid {

HRESULT CElementBinding::GetHost(ElementHandle* out) {
    if (!out)
        return E_INVALIDARG;
    *out = api::to_public(element_);
    return S_OK;
}

HRESULT CElementBinding::GetHwnd(HWND* out) {
    if (!out)
        return E_INVALIDARG;
    return window_ ? window_->GetHwnd(out) : E_FAIL;
}

HRESULT CElementBinding::SetWindow(IWindow* window) {
    window_ = window;
    return S_OK;
}

HRESULT CElementBinding::HandOutWindow(IWindow** out, const wchar_t* prefix) {
    const HRESULT result = CheckOutPointer(out, prefix);
    return FAILED(result) ? result : HandOut(window_, out);
}

HRESULT CElementBinding::CompareThreads() {
    HWND window = nullptr;
    if (const HRESULT result = window_->GetHwnd(&window); FAILED(result))
        return Fail(result);
    // A window that is gone has no thread left to take the call in turn: run here, it would race with other callers.
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (thread == 0)
        return Fail(E_UNEXPECTED, known_point::call_without_window);
    return thread == GetCurrentThreadId() ? on_window_thread : on_other_thread;
}

} // namespace pelorid
