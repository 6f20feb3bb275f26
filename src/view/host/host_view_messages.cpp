// Which message of a window becomes which operation of its view.

#include "gfx/graphics.h"
#include "gfx/theme/theme_renderer.h"
#include "tool/scoped_value.h"
#include "view/access/accessible.h"
#include "view/host/host_view.h"
#include "view/host/input_method.h"
#include "view/host/window_messages.h"
#include "view/host/window_painting.h"
#include "view/host/window_queries.h"

#include <commctrl.h>

namespace view {
namespace {

constexpr std::nullopt_t by_default = std::nullopt;
constexpr gfx::color_value transparent_grey = 0xFF808080;

std::optional<LRESULT> zero_if(bool handled) {
    return handled ? std::optional<LRESULT>(0) : by_default;
}

template <typename Handle>
Handle handle_in(auto parameter) {
    return reinterpret_cast<Handle>(parameter);
}

/// Whether `ancestor` is the window, or one of its parents or owners.
bool lies_within(HWND window, HWND ancestor) {
    while (window && window != ancestor)
        window = GetParent(window);
    return window != nullptr;
}

/// Nothing when the keyboard asked. Other negative coordinates lie on a monitor left of or above the primary one.
std::optional<gfx::point> context_menu_point(HWND window, LPARAM lparam) {
    const gfx::point on_screen = message_point(lparam);
    if (on_screen == gfx::point{-1, -1})
        return {};
    return map_point(nullptr, window, on_screen);
}

std::optional<scroll_code> scroll_code_of(WORD request) {
    switch (request) {
    case SB_TOP: return scroll_code::to_start;
    case SB_BOTTOM: return scroll_code::to_end;
    case SB_LINEDOWN: return scroll_code::step_forward;
    case SB_LINEUP: return scroll_code::step_back;
    case SB_PAGEDOWN: return scroll_code::page_forward;
    case SB_PAGEUP: return scroll_code::page_back;
    case SB_THUMBTRACK: return scroll_code::to_position;
    default: return {};
    }
}

/// Nothing is erased; the area is painted with the document instead.
void invalidate_erased_area(HWND window, HDC dc) {
    // A see-through child asks with a context of its own. Invalidating for that would repaint the child without end.
    RECT area{};
    if (WindowFromDC(dc) == window && GetClipBox(dc, &area) != ERROR)
        InvalidateRect(window, &area, FALSE);
}

bool needs_parent_background(view& view) {
    document* const root = view.root_element();
    return !root || root->is_style_unresolved() || !root->covers_border_box(view);
}

void paint_view(view& view, HDC dc, const gfx::rect& area) {
    if (area.empty())
        return;
    if (needs_parent_background(view))
        paint_parent_background(view.window_handle(), dc, area);
    gfx::graphics surface(dc);
    view.paint(surface, area);
}

void update_layered(view& view) {
    update_layered_window(view.window_handle(), transparent_grey, [&](gfx::graphics& surface, const gfx::rect& area) {
        view.draw_element(surface, area, view.root_element());
    });
}

void print_client(view& view, HDC dc) {
    gfx::graphics surface(dc);
    view.paint(surface, client_rect_of(view.window_handle()));
}

} // namespace

host_view::answer host_view::on_message(UINT message, WPARAM wparam, LPARAM lparam) {
    // A message that comes in during a paint may come from a change of the window's size or frame.
    paint_size_.reset();
    switch (message) {
    case WM_SIZE: return on_size();
    case WM_PAINT: return on_paint();
    case WM_NCPAINT: return zero_if(redraw_off_ || paint_client_edge(window_, handle_in<HRGN>(wparam)));
    case WM_ERASEBKGND: invalidate_erased_area(window_, handle_in<HDC>(wparam)); return 1;
    case WM_SETREDRAW: redraw_off_ = wparam == 0; return by_default;
    case WM_THEMECHANGED: on_theme_changed(); return by_default;
    case WM_PRINTCLIENT:
        if (lparam & PRF_CLIENT)
            print_client(*this, handle_in<HDC>(wparam));
        return zero_if(lparam & PRF_CLIENT);

    case WM_SETFONT:
        if (handle_in<HFONT>(wparam) != font_.get())
            font_.reset(handle_in<HFONT>(wparam));
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_.get());
    case WM_GETOBJECT: return root_element() ? answer(answer_get_object(*root_element(), wparam, true)) : by_default;

    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return control_colors(handle_in<HDC>(wparam), handle_in<HWND>(lparam));
    case WM_COMMAND:
        if (HIWORD(wparam) == EN_SETFOCUS) {
            if (dom::element* const owner = element_of_child_window(handle_in<HWND>(lparam)))
                note_focus(*owner);
        }
        return by_default;

    case WM_TIMER: return zero_if(mouse_.on_timer(wparam) || on_timer(wparam));
    case WM_HSCROLL: on_scroll_message(SB_HORZ, wparam); return 0;
    case WM_VSCROLL: on_scroll_message(SB_VERT, wparam); return 0;
    }
    return message < WM_USER ? on_input_message(message, wparam, lparam) : on_engine_message(message, wparam, lparam);
}

host_view::answer host_view::on_input_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SETFOCUS: on_set_focus(handle_in<HWND>(wparam)); return 0;
    case WM_KILLFOCUS: on_kill_focus(handle_in<HWND>(wparam)); return by_default;
    case WM_GETDLGCODE: return DLGC_WANTTAB | DLGC_WANTALLKEYS;

    case WM_KEYDOWN: return zero_if(on_key_down(wparam, lparam));
    case WM_SYSKEYDOWN: return zero_if(on_system_key_down(wparam, lparam));
    case WM_KEYUP:
    case WM_SYSKEYUP: return on_key_up(message, wparam, lparam);
    case WM_CHAR: return zero_if(on_char(LOWORD(wparam)));
    case WM_UNICHAR: return zero_if(wparam != UNICODE_NOCHAR && on_char(LOWORD(wparam)));
    case WM_SYSCHAR: return zero_if(key_input(key_code::character, LOWORD(wparam), key_modifier::alt));
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION: input_method::on_message(*this, message, lparam); return by_default;

    case WM_SETCURSOR: return on_set_cursor(handle_in<HWND>(wparam), LOWORD(lparam));
    case WM_CONTEXTMENU: return zero_if(context_menu(context_menu_point(window_, lparam)));
    case WM_NCHITTEST:
        if (root_element())
            notify_host(NM_NCHITTEST);
        return by_default;
    case WM_CAPTURECHANGED:
        if (handle_in<HWND>(lparam) != window_ && capture_element())
            SetCapture(window_);
        return by_default;
    }
    return zero_if(mouse_.on_message(message, wparam, lparam));
}

host_view::answer host_view::on_engine_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case layered_refresh_message: on_layered_refresh(); return 0;
    case animation_tick_message: step_animations(); return by_default;
    case wake_message: drain_on_wake(); return 0;
    }
    if (message == whois_message())
        return answer_whois(lparam, root_element());
    if (message == transfer_focus_message() && on_transfer_focus(wparam != 0, lparam != 0))
        return identification_answer;
    return by_default;
}

// ---- Size and painting ----

host_view::answer host_view::on_size() {
    const gfx::size client = client_rect_of(window_).size();
    if (client.empty() || std::exchange(client_size_, client) == client)
        return by_default;
    set_size(client);

    // When a layout pass brings the change about, by showing a scroll bar, a paint now would only validate.
    if (!redraw_off_ && window_)
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | (layout_passes ? 0 : RDW_UPDATENOW));
    return 0;
}

host_view::answer host_view::on_paint() {
    if (client_rect_of(window_).empty())
        return by_default;

    // A document that is not laid out yet is laid out before the paint begins, so that what its scroll bars invalidate
    // as they come is painted now and not once more.
    if (!redraw_off_ && layout_passes == 0)
        lay_out_for_paint();

    const tool::scoped_value painting(painting_thread_, GetCurrentThreadId());
    const tool::scoped_value size_in_paint(paint_size_, std::nullopt);
    if (redraw_off_ || layout_passes != 0) {
        const paint_session validated(window_);
    } else if (is_self_drawn(window_)) {
        paint_session{window_}; // Only validates: a layered window is drawn in one piece, outside the paint.
        update_layered(*this);
    } else if (has_extended_style(window_, WS_EX_COMPOSITED)) {
        const paint_session session(window_);
        paint_view(*this, session.dc(), session.area());
    } else {
        const paint_buffer buffer(window_);
        paint_view(*this, buffer.dc(), buffer.area());
    }
    return 0;
}

void host_view::on_layered_refresh() {
    updates.flush(*this);

    // The picture that follows shows all that has been asked for so far.
    MSG queued;
    while (PeekMessageA(&queued, window_, layered_refresh_message, layered_refresh_message, PM_REMOVE | PM_NOYIELD)) {
        if (queued.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(queued.wParam));
            break;
        }
    }
    layered_refresh_posted_ = false;
    update_layered(*this);
}

void host_view::on_theme_changed() {
    gfx::theme_renderer::instance(true);
    if (const tool::handle<document> root = root_element()) {
        root->reset_style_deep();
        relayout();
        flush(root);
    }
}

void host_view::on_scroll_message(int bar, WPARAM wparam) {
    const std::optional<scroll_code> code = scroll_code_of(LOWORD(wparam));
    if (!code)
        return;
    // The message has only 16 bits of the position.
    SCROLLINFO info{.cbSize = sizeof info, .fMask = SIF_TRACKPOS};
    const bool is_tracked = code == scroll_code::to_position && GetScrollInfo(window_, bar, &info);
    scroll_action(is_tracked ? info.nTrackPos : HIWORD(wparam), *code, bar == SB_VERT, root_element());
}

// ---- Focus, keys and the cursor ----

void host_view::on_set_focus(HWND previous) {
    if (lies_within(previous, window_))
        return;
    notify_host(NM_SETFOCUS);
    if (!mouse_.is_taking_focus())
        set_window_focus(true);
}

void host_view::on_kill_focus(HWND next) {
    if (lies_within(next, window_)) {
        set_focus(element_of_window(next), focus_reason::program, true);
        return;
    }
    notify_host(NM_KILLFOCUS);
    set_window_focus(false);
}

bool host_view::on_transfer_focus(bool forward, bool from_child) {
    SetFocus(window_);
    if (from_child)
        return navigate_tab(forward ? tab_direction::next : tab_direction::previous);
    return navigate_tab(forward ? tab_direction::first : tab_direction::last);
}

bool host_view::on_key_down(WPARAM key, LPARAM flags) {
    NMKEY record{.nVKey = static_cast<UINT>(key), .uFlags = HIWORD(flags)};
    return !notify_host(NM_KEYDOWN, record.hdr) &&
           key_input(key_code::down, static_cast<int>(record.nVKey), message_key_state());
}

// Windows opens the window's menu when Alt goes up and its default handling has seen no other key since Alt went down,
// or when F10 goes up. It must therefore see a key that the document took with Alt, or at least its release: else a
// document's Alt+Left would leave the window's menu open for the next key.
bool host_view::on_system_key_down(WPARAM key, LPARAM flags) {
    const bool taken = on_key_down(key, flags);
    if (key != VK_MENU)
        alt_chord_key_ = taken ? key : 0;
    return taken;
}

host_view::answer host_view::on_key_up(UINT message, WPARAM key, LPARAM flags) {
    const bool taken = key_input(key_code::up, static_cast<int>(key), message_key_state());
    if (key == VK_MENU && alt_chord_key_ && window_)
        DefWindowProcW(window_, WM_SYSKEYUP, std::exchange(alt_chord_key_, 0), flags);
    if (message == WM_KEYUP || key == VK_MENU || key == VK_F10)
        return zero_if(taken);
    if (key == alt_chord_key_)
        alt_chord_key_ = 0;
    return by_default;
}

bool host_view::on_char(wchar_t character) {
    NMCHAR record{.ch = character};
    return !notify_host(NM_CHAR, record.hdr) && key_input(key_code::character, LOWORD(record.ch), message_key_state());
}

host_view::answer host_view::on_set_cursor(HWND target, int hit_test) {
    if (target != window_)
        return 0;
    if (hit_test != HTCLIENT)
        return by_default;
    if (!root_element() || !notify_host(NM_SETCURSOR))
        set_cursor(cursor_id_);
    return 1;
}

} // namespace view
