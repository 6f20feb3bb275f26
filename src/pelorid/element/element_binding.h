#pragma once

#include "api/element_ref.h"
#include "pelorid/window/async_call.h"

namespace pelorid {

/// The ids of the timers that hosts start go up to this one; higher ones are the engine's.
inline constexpr UINT_PTR last_host_timer = 1000;

/// What the objects that stand for an element share: one reference on the element, and the window whose thread may
/// touch it.
class CElementBinding : public IWindowBound {
public:
    HRESULT GetHost(ElementHandle* out) override;
    HRESULT GetHwnd(HWND* out) override;
    HRESULT SetWindow(IWindow* window) override;

protected:
    ~CElementBinding() = default;

    HRESULT HandOutWindow(IWindow** out, const wchar_t* prefix);

    /// `NeedsMarshaling` for an object that has a window. Once that window is gone, calls are refused: E_UNEXPECTED.
    HRESULT CompareThreads();

    api::element_ref element_;
    Ref<IWindow> window_;
};

} // namespace pelorid
