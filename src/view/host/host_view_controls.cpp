// The windows that elements own: the controls that the host makes for them, and where these and the popups stand.

#include "css/cascade/style_font.h"
#include "gfx/graphics.h"
#include "view/host/host_channel.h"
#include "view/host/hwnd_registry.h"
#include "view/host/window_queries.h"
#include "view/popup/popup_window.h"

namespace view {
namespace {

bool is_shown_popup(const dom::element& element) {
    return element.has_state(dom::element_state::popup);
}

// The result is in the parent's client coordinates. Passing a count of 2 maps both corners of the
// rectangle in one call: a child at 110, 220 on the screen, in a parent whose client area starts
// at 100, 200, gives 10, 20.
gfx::rect rect_in_parent(HWND child) {
    RECT area = gfx::to_win32(window_rect_of(child));
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&area), 2);
    return gfx::from_win32(area);
}

/// A hidden window that kept the focus would swallow the keys.
void take_focus_from(HWND child, HWND parent) {
    if (GetFocus() == child)
        SetFocus(parent);
}

void place_popup_window(dom::element& popup) {
    const HWND window = popup.own_window();
    move_window_to(window, fit_popup_window(popup));
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

// Creates a second font from the same description, so that its lifetime does not hang on the font
// that layout uses and it can be handed to another owner.
gfx::gdi_object<HFONT> copy_of(gfx::font& font) {
    LOGFONTW description{};
    GetObjectW(font.handle(), sizeof description, &description);
    return gfx::gdi_object<HFONT>(CreateFontIndirectW(&description));
}

} // namespace

// Returns null when the host offers no control or the offered handle is not a window. The handle
// on the element keeps it alive through the calls to the host.
HWND host_view::create_control(dom::element& element) {
    const tool::handle<dom::element> held = &element;
    const std::optional<HWND> offered = current_host_channel().create_control(*this, element);
    if (!offered)
        return nullptr;

    gfx::font* const font = css::style_font(*this, element.computed_style(*this));
    measure_graphics().select_font(font);
    element.drop_style(true);
    const HWND control = *offered;
    if (!IsWindow(control))
        return nullptr;

    drop_unused_control_fonts();
    gfx::gdi_object<HFONT> own_font = copy_of(*font);
    // WM_SETFONT does not pass ownership to an ordinary control, which goes on using the handle,
    // so the map must hold the font as long as the window lives.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(own_font.get()), FALSE);
    if (hwnd_registry::instance().find_view(control))
        own_font.release(); // An engine window owns the fonts that it is given.
    else
        control_fonts_[control] = std::move(own_font);

    // The size the host gave the window, borders included, becomes the element's natural size: a
    // control of 120 by 24 yields a minimum width of 120 and a height of 24.
    const gfx::size size = window_rect_of(control).size();
    element.intrinsic.min_width = size.width;
    element.intrinsic.height = size.height;
    current_host_channel().control_created(*this, element, control);
    return control;
}

void host_view::destroy_control(HWND control) {
    if (!control)
        return;
    if (!current_host_channel().keeps_control(*this, control) && IsWindow(control))
        DestroyWindow(control);
    // Comes after the window is destroyed, so that its entry is swept in this same call. A control
    // that the host keeps is still a window, and its font stays.
    drop_unused_control_fonts();
}

void host_view::drop_unused_control_fonts() {
    std::erase_if(control_fonts_, [](const auto& entry) { return !IsWindow(entry.first); });
}

/// A control that the host has kept, and moved out of this window, goes on drawing with its font.
void host_view::release_control_fonts() {
    // Needs `window_` still set, which is why `leave_window` clears that afterwards. A released
    // font survives the `clear` below; the others are deleted by it.
    for (auto& [control, font] : control_fonts_) {
        if (IsWindow(control) && !IsChild(window_, control))
            font.release();
    }
    control_fonts_.clear();
}

int host_view::control_baseline(HWND control, int height) {
    return font_baseline(control, height);
}

dom::element* host_view::element_of_child_window(HWND child) {
    dom::element* const owner = element_of_window(child);
    return owner && owner->content_kind() == dom::content_kind::control ? owner : nullptr;
}

// An empty answer means that the window belongs to no control element.
host_view::answer host_view::control_colors(HDC dc, HWND control) {
    dom::element* const owner = element_of_child_window(control);
    if (!owner)
        return {};
    const dom::style& style = owner->computed_style(*this);
    const css::color background = style.background_colors[0];
    const bool has_background = background != css::color_unset && background != css::color_transparent;
    const COLORREF fill = has_background ? gfx::resolve_color(background) : GetSysColor(COLOR_WINDOW);
    SetTextColor(dc, gfx::resolve_color(style.color));
    SetBkColor(dc, fill);
    // The control paints with the brush after this returns, so a member holds it until the next
    // call replaces it.
    control_brush_.reset(CreateSolidBrush(fill));
    return reinterpret_cast<LRESULT>(control_brush_.get());
}

void host_view::place_child_window(dom::element& element) {
    const HWND child = element.own_window();
    if (!child || element.is_document())
        return;

    if (!element.is_chain_visible()) {
        if (has_style(child, WS_VISIBLE)) {
            take_focus_from(child, window_);
            ShowWindow(child, SW_HIDE);
        }
        return;
    }
    // A popup's area is compared with its window's screen rectangle, any other child's with its
    // rectangle in the parent, so the two sides below share one coordinate space. An unchanged
    // area causes no move.
    const bool is_popup = is_shown_popup(element);
    const gfx::rect area = is_popup ? fit_popup_window(element) : element.content_box_in_view();
    if (!has_style(child, WS_VISIBLE))
        ShowWindow(child, SW_SHOWNA);
    if ((is_popup ? window_rect_of(child) : rect_in_parent(child)) != area)
        move_window_to(child, area);
}

void host_view::place_child_windows(dom::element& root, const dom::element_list& windowed) {
    if (root.size == gfx::size{} || windowed.empty())
        return;

    // Ordinary children move together in one batch; popups are left out and placed one by one
    // after it.
    HDWP batch = BeginDeferWindowPos(windowed.size());
    for (const auto& element : windowed) {
        // One window that is gone would void the whole batch.
        const HWND child = element->own_window();
        if (!batch || is_shown_popup(*element) || !IsWindow(child))
            continue;
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
        // The show or hide flag is set only when the visibility has to change.
        if (const bool visible = element->is_chain_visible(); visible != has_style(child, WS_VISIBLE))
            flags |= visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
        if (flags & SWP_HIDEWINDOW)
            take_focus_from(child, window_);
        const gfx::rect area = element->content_box_in_view();
        // The handle may change with each call and is null after a failure, after which the loop
        // skips the remaining windows and the batch is not ended.
        batch = DeferWindowPos(batch, child, nullptr, area.left, area.top, area.width(), area.height(), flags);
    }
    if (batch)
        EndDeferWindowPos(batch);

    for (const auto& element : windowed) {
        if (is_shown_popup(*element) && element->own_window())
            place_popup_window(*element);
    }
    // Paints what is already invalid, children included, but not within a layout pass.
    if (root.own_window() && layout_passes == 0)
        RedrawWindow(root.own_window(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

} // namespace view
