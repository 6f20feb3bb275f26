#include "view/host/window_painting.h"

#include "gfx/bitmap_graphics.h"
#include "gfx/theme/theme_renderer.h"
#include "platform/system_library.h"
#include "view/host/window_queries.h"

#include <vssym32.h>

namespace view {
namespace {

auto* update_layered_function() {
    static auto* const function =
        platform::system_function<decltype(UpdateLayeredWindow)>("user32.dll", "UpdateLayeredWindow");
    return function;
}

bool has_layered_attributes(HWND window) {
    static auto* const get_attributes =
        platform::system_function<decltype(GetLayeredWindowAttributes)>("user32.dll", "GetLayeredWindowAttributes");
    DWORD flags = 0;
    return get_attributes && get_attributes(window, nullptr, nullptr, &flags) && flags != 0;
}

void copy_mapping(HDC from, HDC to) {
    SIZE extent{};
    SetMapMode(to, GetMapMode(from));
    GetWindowExtEx(from, &extent);
    SetWindowExtEx(to, extent.cx, extent.cy, nullptr);
    GetViewportExtEx(from, &extent);
    SetViewportExtEx(to, extent.cx, extent.cy, nullptr);
}

/// The device context of a whole window, its frame included.
class frame_dc : gfx::pinned {
public:
    explicit frame_dc(HWND window) : window_(window), dc_(GetWindowDC(window)) {}
    ~frame_dc() { ReleaseDC(window_, dc_); }

    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

void draw_edit_border(gfx::theme_renderer& theme, HWND window, gfx::size edge) {
    constexpr gfx::theme_row edit_box{gfx::theme_class::edit, EP_EDITTEXT, ETS_NORMAL};
    const std::optional<int> themed_width = theme.part_property(edit_box, TMT_SIZINGBORDERWIDTH);
    const gfx::size border{themed_width.value_or(GetSystemMetrics(SM_CXBORDER)),
                           themed_width.value_or(GetSystemMetrics(SM_CYBORDER))};

    const frame_dc dc(window);
    const gfx::saved_dc_state saved(dc.get());
    const gfx::rect whole(window_rect_of(window).size());
    const RECT inner = gfx::to_win32(whole.inflated(-edge.width, -edge.height));
    ExcludeClipRect(dc.get(), inner.left, inner.top, inner.right, inner.bottom);

    gfx::graphics surface(dc.get());
    theme.draw_part(edit_box, surface, whole);
    if (border.width < edge.width && border.height < edge.height) {
        const RECT gap = gfx::to_win32(whole.inflated(border.width - edge.width, border.height - edge.height));
        if (const auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrA(window, GCLP_HBRBACKGROUND)))
            FillRect(dc.get(), &gap, brush);
    }
}

} // namespace

paint_buffer::paint_buffer(HWND window)
    : session_(window), area_(session_.area().empty() ? client_rect_of(window) : session_.area()) {
    POINT corners[] = {gfx::to_win32(area_.origin()), {area_.right + 1, area_.bottom + 1}};
    LPtoDP(session_.dc(), corners, 2);
    bitmap_.reset(CreateCompatibleBitmap(session_.dc(), std::abs(corners[1].x - corners[0].x),
                                         std::abs(corners[1].y - corners[0].y)));
    if (!bitmap_ || !memory_.emplace(bitmap_.get(), session_.dc()).get()) {
        memory_.reset();
        return;
    }
    SelectObject(dc(), GetStockObject(DEFAULT_GUI_FONT));
    copy_mapping(session_.dc(), dc());
    SetViewportOrgEx(dc(), -corners[0].x, -corners[0].y, nullptr);
}

paint_buffer::~paint_buffer() {
    if (memory_)
        BitBlt(session_.dc(), area_.left, area_.top, area_.width(), area_.height(), dc(), area_.left, area_.top,
               SRCCOPY);
}

void paint_parent_background(HWND window, HDC dc, const gfx::rect& area) {
    // A parent may paint nothing, and a new buffer holds anything.
    const RECT whole = gfx::to_win32(area);
    FillRect(dc, &whole, GetSysColorBrush(COLOR_WINDOW));
    const HWND parent = GetParent(window);
    if (!IsWindow(parent))
        return;

    const gfx::saved_dc_state saved(dc);
    POINT viewport{};
    GetViewportOrgEx(dc, &viewport);
    const gfx::point place = map_point(window, parent, {});
    gfx::point origin = gfx::from_win32(viewport) - place;
    if (has_extended_style(parent, WS_EX_LAYOUTRTL)) {
        // The parent counts from the right edge of the device, which is that of the buffer or of the window.
        const int right_edge = WindowFromDC(dc) ? client_rect_of(window).width() : area.right + 1;
        origin.x = right_edge - place.x;
        SetLayout(dc, LAYOUT_RTL);
    }
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    if (!SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0))
        SendMessageA(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
}

bool paint_client_edge(HWND window, HRGN update_region) {
    if (!has_style(window, WS_CHILD) || !has_extended_style(window, WS_EX_CLIENTEDGE))
        return false;
    const tool::handle<gfx::theme_renderer> theme = gfx::theme_renderer::instance();
    const gfx::size edge{GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE)};
    const RECT inner = gfx::to_win32(window_rect_of(window).inflated(-edge.width, -edge.height));
    const gfx::gdi_object<HRGN> inner_region(CreateRectRgnIndirect(&inner));
    if (!theme->uses_visual_styles() || !inner_region)
        return false;

    // In place of a region, the message may carry 1 for the whole frame.
    if (reinterpret_cast<UINT_PTR>(update_region) > 1)
        CombineRgn(inner_region.get(), update_region, inner_region.get(), RGN_AND);
    draw_edit_border(*theme, window, edge);
    DefWindowProcA(window, WM_NCPAINT, reinterpret_cast<WPARAM>(inner_region.get()), 0);
    return true;
}

bool can_update_layered_windows() {
    return update_layered_function() != nullptr;
}

bool is_self_drawn(HWND window) {
    return has_extended_style(window, WS_EX_LAYERED) && !has_layered_attributes(window);
}

void update_layered_window(HWND window, gfx::color_value transparent_color,
                           const std::function<void(gfx::graphics&, const gfx::rect&)>& draw) {
    const gfx::rect place = window_rect_of(window);
    const auto picture = tool::make_handle<gfx::argb_bitmap>(place.size());
    if (!can_update_layered_windows() || !picture->valid())
        return;

    picture->fill_all(transparent_color);
    {
        gfx::layered_graphics surface(*picture);
        draw(surface, picture->bounds());
    }
    picture->to_premultiplied();

    const gfx::memory_dc source(picture->hbitmap());
    POINT destination = gfx::to_win32(place.origin()), source_origin{};
    SIZE size = gfx::to_win32(place.size());
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    update_layered_function()(window, nullptr, &destination, &size, source.get(), &source_origin, 0, &blend, ULW_ALPHA);
}

} // namespace view
