#include "view/host/window_queries.h"

#include "dom/element.h"
#include "gfx/gdi.h"

namespace view {
namespace {

TEXTMETRICA font_metrics_of(HWND control) {
    const gfx::window_dc dc(control);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    const gfx::scoped_selection selected(dc.get(), font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc.get(), &metrics);
    return metrics;
}

DWORD style_word(HWND window, int index) {
    return static_cast<DWORD>(GetWindowLongA(window, index));
}

} // namespace

bool is_window_of_this_thread(HWND window) {
    return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

bool has_style(HWND window, DWORD bits) {
    return (style_word(window, GWL_STYLE) & bits) != 0;
}

bool has_extended_style(HWND window, DWORD bits) {
    return (style_word(window, GWL_EXSTYLE) & bits) != 0;
}

gfx::rect client_rect_of(HWND window) {
    RECT area{};
    GetClientRect(window, &area);
    return gfx::from_win32(area);
}

gfx::rect window_rect_of(HWND window) {
    RECT area{};
    GetWindowRect(window, &area);
    return gfx::from_win32(area);
}

gfx::point map_point(HWND from, HWND to, gfx::point point) {
    POINT mapped = gfx::to_win32(point);
    MapWindowPoints(from, to, &mapped, 1);
    return gfx::from_win32(mapped);
}

void move_window_to(HWND window, const gfx::rect& area) {
    MoveWindow(window, area.left, area.top, area.width(), area.height(), TRUE);
}

gfx::rect screen_rect_of(HWND window) {
    MONITORINFO monitor{.cbSize = sizeof monitor};
    if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return gfx::from_win32(monitor.rcMonitor);
    RECT work_area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work_area, 0);
    return gfx::from_win32(work_area);
}

gfx::rect fit_rect_into(const gfx::rect& box, const gfx::rect& area) {
    const auto fit = [](gfx::span run, gfx::span room) {
        const int length = std::min(run.length(), room.length());
        const int first = std::max(std::min(run.first, room.last + 1 - length), room.first);
        return gfx::span{first, first + length - 1};
    };
    return gfx::rect::from_spans(fit(box.columns(), area.columns()), fit(box.rows(), area.rows()));
}

int single_line_height(HWND control) {
    constexpr int text_padding = 4;
    RECT frame{};
    AdjustWindowRectEx(&frame, style_word(control, GWL_STYLE), FALSE, style_word(control, GWL_EXSTYLE));
    const TEXTMETRICA text = font_metrics_of(control);
    return text.tmHeight + 2 * text.tmExternalLeading + (frame.bottom - frame.top) + text_padding;
}

int font_baseline(HWND control, int height) {
    const TEXTMETRICA text = font_metrics_of(control);
    return text.tmAscent + (height - text.tmHeight) / 2 - 1;
}

gfx::size control_client_size(HWND control, gfx::size size) {
    RECT area = gfx::to_win32(gfx::rect(size));
    SendMessageA(control, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&area));
    const gfx::size client = gfx::from_win32(area).size();
    return {std::max(client.width, 1), client.height > 0 ? client.height : single_line_height(control)};
}

element_window window_showing(dom::element& element) {
    dom::element* owner = &element;
    while (!owner->own_window() && owner->parent)
        owner = owner->parent;
    const bool is_popup = owner->has_state(dom::element_state::popup);
    return {*owner, owner->own_window(), is_popup ? owner->ink_box_in_view().origin() : owner->position_in_view()};
}

} // namespace view
