#include "product_behaviors/window_shaping.h"

#include "api/acting_origin.h"
#include "pelorid/failures.h"
#include "platform/gdi.h"
#include "product_behaviors/element.h"

#include <cstring>
#include <vector>

namespace product {
namespace {

constexpr const char* region_attribute = "region";
constexpr UINT refresh_layered_message = 0x4AD;

/// The window that the behaviour may change for its element's page: none for a page of a server, whose code never
/// shapes or layers a window, whichever document around it the window shows.
HWND root_window_of(element_handle handle) {
    return api::may_use(api::capability::window) ? element(handle).window() : nullptr;
}

HWND top_level_above(HWND window) {
    while (HWND parent = window ? GetParent(window) : nullptr)
        window = parent;
    return window;
}

bool is_shown(HWND window) {
    return IsWindowVisible(window) && !IsIconic(window);
}

void clear_layered_style(HWND window) {
    const LONG style = GetWindowLongW(window, GWL_EXSTYLE);
    if (style & WS_EX_LAYERED)
        SetWindowLongW(window, GWL_EXSTYLE, style & ~WS_EX_LAYERED);
}

/// A copy of `region` scaled by the factors, or null; running out of memory is reported.
platform::gdi_object<HRGN> region_scale(HRGN region, float x_factor, float y_factor) {
    return pelorid::GuardedOr(
        platform::gdi_object<HRGN>(),
        [&] {
            const XFORM scale{x_factor, 0, 0, y_factor, 0, 0};
            const DWORD size = GetRegionData(region, 0, nullptr);
            if (size == 0)
                return platform::gdi_object<HRGN>();
            std::vector<RGNDATA> buffer(size / sizeof(RGNDATA) + 1);
            if (GetRegionData(region, size, buffer.data()) == 0)
                return platform::gdi_object<HRGN>();
            return platform::gdi_object<HRGN>(ExtCreateRegion(&scale, size, buffer.data()));
        },
        pelorid::known_point::region_scale);
}

} // namespace

HWND region_apply(element_handle handle, const BYTE* data, std::uint32_t size) {
    if (!data || size < sizeof(RGNDATAHEADER))
        return nullptr;
    RGNDATAHEADER header;
    std::memcpy(&header, data, sizeof header);
    const std::uint64_t needed = sizeof(RGNDATAHEADER) + std::uint64_t{sizeof(RECT)} * header.nCount;
    if (needed > size)
        return nullptr;
    // The bytes may lie anywhere; the block is read from an aligned copy.
    std::vector<RGNDATA> block(needed / sizeof(RGNDATA) + 1);
    std::memcpy(block.data(), data, needed);
    platform::gdi_object<HRGN> region(ExtCreateRegion(nullptr, static_cast<DWORD>(needed), block.data()));
    RECT box{}, place{};
    const HWND window = top_level_above(root_window_of(handle));
    if (!region || !window || GetRgnBox(region.get(), &box) == NULLREGION || box.right <= box.left ||
        box.bottom <= box.top || !GetWindowRect(window, &place))
        return nullptr;
    const float x_factor = static_cast<float>(place.right - place.left) / static_cast<float>(box.right - box.left);
    const float y_factor = static_cast<float>(place.bottom - place.top) / static_cast<float>(box.bottom - box.top);
    if (x_factor != 1.0f || y_factor != 1.0f)
        region = region_scale(region.get(), x_factor, y_factor);
    if (!region || !SetWindowRgn(window, region.get(), TRUE))
        return nullptr;
    region.release(); // The window owns it now.
    element(handle).set_attribute(region_attribute, L"1");
    return window;
}

void behavior_region_window::request_region(element_handle handle) {
    // Asked for as named by whoever declared the setting, which may be another resource than named the behaviour.
    api::element_request_setting_data(handle, "-region", region_data_type, handle);
}

void behavior_region_window::attached(element_handle element) {
    request_region(element);
    const HWND window = root_window_of(element);
    pending_ = !is_shown(window);
    const tool::critical_section_guard guard(lock_);
    windows_[element].view = window;
}

void behavior_region_window::detached(element_handle element) {
    shaped_windows windows{root_window_of(element), nullptr};
    {
        const tool::critical_section_guard guard(lock_);
        if (const auto found = windows_.find(element); found != windows_.end()) {
            windows.view = windows.view ? windows.view : found->second.view;
            windows.shaped = found->second.shaped;
            windows_.erase(found);
        }
    }
    if (windows.view && IsWindow(windows.view))
        clear_layered_style(windows.view);
    // The region went to the top-level window, which is the view's own only when the view is not hosted.
    const HWND shaped = windows.shaped ? windows.shaped : top_level_above(windows.view);
    if (shaped && IsWindow(shaped))
        SetWindowRgn(shaped, nullptr, FALSE);
}

void behavior_region_window::unpack_size(element_handle element) {
    on_size(element);
    if (is_shown(root_window_of(element)) || pending_) {
        pending_ = false;
        request_region(element);
    }
}

bool behavior_region_window::unpack_script_call(element_handle element, api::script_method_params& params) {
    if (!params.name || std::strcmp(params.name, "update_region") != 0)
        return false;
    pending_ = !is_shown(root_window_of(element));
    request_region(element);
    return true;
}

bool behavior_region_window::unpack_event(element_handle element, api::behavior_event_params& params) {
    if (params.command != api::behavior_code::make_window_opaque)
        return false;
    const HWND window = top_level_above(root_window_of(element));
    if (!window)
        return false;
    clear_layered_style(window);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(window, nullptr, nullptr, RDW_ERASENOW | RDW_UPDATENOW | RDW_INVALIDATE);
    return false;
}

bool behavior_region_window::unpack_data_arrived(element_handle element, api::data_arrived_params& params) {
    if (params.type != region_data_type)
        return false;
    const HWND shaped = region_apply(element, params.data, params.size);
    if (shaped) {
        const tool::critical_section_guard guard(lock_);
        windows_[element].shaped = shaped;
    }
    return shaped != nullptr;
}

void behavior_transparent_window::attached(element_handle element) {
    const HWND window = root_window_of(element);
    if (!window)
        return;
    const bool hidden_here = is_shown(window);
    if (hidden_here)
        ShowWindow(window, SW_HIDE);
    const LONG style = GetWindowLongW(window, GWL_EXSTYLE);
    if (!(style & WS_EX_LAYERED))
        SetWindowLongW(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
    product::element(element).remove_attribute(region_attribute);
    SendMessageW(window, refresh_layered_message, 0, 0);
    if (hidden_here)
        ShowWindow(window, SW_SHOW);
}

} // namespace product
