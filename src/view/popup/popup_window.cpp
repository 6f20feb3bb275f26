#include "view/popup/popup_window.h"

#include "gfx/graphics.h"
#include "platform/debug_output.h"
#include "platform/module.h"
#include "platform/os_version.h"
#include "platform/system_library.h"
#include "tool/eval/budget.h"
#include "view/access/accessible.h"
#include "view/host/host_channel.h"
#include "view/host/window_messages.h"
#include "view/host/window_painting.h"
#include "view/host/window_queries.h"
#include "view/popup/menu_loop.h"
#include "view/popup/placement.h"
#include "view/view.h"

namespace view {
namespace {

constexpr DWORD animation_milliseconds = 200;

// ---- The element of a window, which holds one reference to it ----

dom::element* element_of(HWND window) {
    return reinterpret_cast<dom::element*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void set_element_of(HWND window, dom::element* element) {
    if (element)
        element->add_ref();
    const LONG_PTR previous = SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(element));
    if (previous)
        reinterpret_cast<dom::element*>(previous)->release();
}

// ---- Making and showing ----

bool is_translucent(dom::element& popup) {
    const dom::style& style = popup.computed_style();
    const bool is_dragged = popup.has_state(dom::element_state::moving) != popup.has_state(dom::element_state::copying);
    const bool has_no_background = std::ranges::all_of(style.background_colors, [](css::color color) {
        return color == css::color_unset || color == css::color_transparent;
    });
    return is_dragged || has_no_background || style.used_opacity() != css::opacity_opaque;
}

HWND create_window(HWND owner, const gfx::rect& area, bool layered) {
    const window_class_name& name = layered ? layered_popup_class : popup_window_class;
    const DWORD extended_style = WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | (layered ? WS_EX_LAYERED : 0);
    const auto create = [&](auto function, const auto* class_name, const auto* title) {
        return function(extended_style, class_name, title, WS_POPUP, area.left, area.top, area.width(), area.height(),
                        owner, nullptr, api::module_handle(), nullptr);
    };
    if (!IsWindowUnicode(owner))
        return create(CreateWindowExA, name.narrow, "");
    current_host_channel().register_wide_classes();
    return create(CreateWindowExW, name.wide, L"");
}

bool animate_window(HWND window, dom::element& popup, unsigned placement) {
    static auto* const animate = platform::system_function<decltype(AnimateWindow)>("user32.dll", "AnimateWindow");
    const std::optional<DWORD> flags = popup_animation_flags(popup.computed_style().transition, placement);
    return animate && flags && animate(window, animation_milliseconds, *flags);
}

// ---- The window procedure ----

/// Paints in the view's coordinates, which those of fixed descendants are.
void draw_popup(gfx::graphics& surface, view& view, dom::element& popup) {
    surface.set_origin(popup.ink_box_in_view().origin());
    popup.draw(surface, view, popup.position_in_view());
    popup.draw_descendant_outlines(surface, view, popup.position_in_view());
}

void paint_popup(HWND window, HDC dc, view& view, dom::element& popup) {
    const RECT client = gfx::to_win32(client_rect_of(window));
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    gfx::graphics surface(dc);
    draw_popup(surface, view, popup);
}

std::optional<LRESULT> on_paint_message(HWND window, UINT message, WPARAM wparam, view& view, dom::element& popup) {
    if (has_extended_style(window, WS_EX_LAYERED)) {
        if (message == WM_PAINT)
            paint_session{window};
        if (message != WM_SHOWWINDOW || wparam)
            update_layered_window(window, gfx::transparent_white,
                                  [&](gfx::graphics& surface, const gfx::rect&) { draw_popup(surface, view, popup); });
    } else if (message == WM_PAINT) {
        const paint_buffer buffer(window);
        paint_popup(window, buffer.dc(), view, popup);
    } else if (message == WM_PRINTCLIENT) {
        paint_popup(window, reinterpret_cast<HDC>(wparam), view, popup);
    }
    return message == WM_PAINT || message == WM_PRINTCLIENT ? std::optional<LRESULT>(0) : std::nullopt;
}

void on_destroy(HWND window) {
    const tool::handle<dom::element> popup = element_of(window);
    set_element_of(window, nullptr);
    forget_popup_window(window);
    if (!popup)
        return;
    popup->set_own_window(nullptr);

    if (const tool::handle<view> owner = popup->view()) {
        const tool::critical_section_guard locked(owner->lock);
        owner->refresh_element_area(*popup);
        owner->hide_popup_element(*popup);
        if (owner->layout_passes != 0)
            return;
        if (const HWND top = top_popup_window())
            RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        else if (const HWND host = owner->window_handle())
            UpdateWindow(host);
    }
}

/// The popup is never activated, and Windows drops the press that would do so: the owner gets it instead.
void forward_press(UINT mouse_message) {
    POINT cursor{};
    if (const HWND owner = menu_owner(); owner && GetCursorPos(&cursor)) {
        const gfx::point point = map_point(nullptr, owner, gfx::from_win32(cursor));
        SendMessageA(owner, mouse_message, 0, MAKELPARAM(point.x, point.y));
    }
}

std::optional<LRESULT> dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const tool::eval::message_pass pass(message == WM_TIMER || message == WM_PAINT);
    const tool::handle<dom::element> popup = element_of(window);
    switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND:
    case WM_SHOWWINDOW: {
        std::optional<LRESULT> answer;
        if (const tool::handle<view> owner = popup ? popup->view() : nullptr) {
            const tool::critical_section_guard locked(owner->lock);
            answer = on_paint_message(window, message, wparam, *owner, *popup);
        }
        return message == WM_ERASEBKGND ? 1 : answer;
    }
    case WM_DESTROY: on_destroy(window); return {};
    case WM_ACTIVATE: return 0;
    case WM_ACTIVATEAPP:
        if (!wparam && popup)
            DestroyWindow(window);
        return {};
    case WM_MOUSEACTIVATE: forward_press(HIWORD(lparam)); return MA_NOACTIVATEANDEAT;
    case WM_MOUSEWHEEL: return menu_owner() ? SendMessageA(menu_owner(), message, wparam, lparam) : 0;
    case WM_GETOBJECT: return popup ? answer_get_object(*popup, wparam, false) : 0;
    }
    if (message == whois_message())
        return answer_whois(lparam, popup);
    if (message == start_menu_loop_message())
        run_menu_loop();
    return {};
}

LRESULT popup_window_proc(WNDPROC default_procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    try {
        if (const std::optional<LRESULT> answer = dispatch(window, message, wparam, lparam))
            return *answer;
    } catch (...) {
        // No exception may unwind through Windows. The message gets its default processing.
    }
    return default_procedure(window, message, wparam, lparam);
}

} // namespace

std::optional<DWORD> popup_animation_flags(css::transition transition, unsigned code) {
    using namespace placement;
    constexpr DWORD rightwards = AW_SLIDE | AW_HOR_POSITIVE, leftwards = AW_SLIDE | AW_HOR_NEGATIVE;
    constexpr DWORD downwards = AW_SLIDE | AW_VER_POSITIVE, upwards = AW_SLIDE | AW_VER_NEGATIVE;
    switch (transition) {
    case css::transition::none: return {};
    case css::transition::unset:
    case css::transition::window_blend:
        if (api::os_version_code() >= api::os_version::windows_xp)
            return AW_BLEND;
        [[fallthrough]];
    case css::transition::window_slide_ttb: return code == above ? upwards : downwards;
    case css::transition::window_slide_btt: return code == below ? downwards : upwards;
    case css::transition::window_slide_ltr: return code == middle_left || code == to_left ? leftwards : rightwards;
    case css::transition::window_slide_rtl: return code == middle_right || code == to_right ? rightwards : leftwards;
    default: return 0;
    }
}

gfx::rect fit_popup_window(dom::element& popup, std::optional<gfx::rect> screen) {
    const gfx::rect wanted = popup.ink_box_on_screen();
    if (view* const shown_by = popup.view()) {
        if (const std::optional<gfx::rect> bounds = popup_bounds(*shown_by, popup)) {
            const gfx::rect room = *bounds + shown_by->client_origin();
            screen = screen ? *screen & room : room;
        }
    }
    if (!screen)
        return wanted;
    const gfx::rect area = fit_rect_into(wanted, *screen);
    popup.position += area.origin() - wanted.origin();
    return area;
}

HWND show_popup_window(HWND owner, dom::element& popup, bool animate, unsigned placement) {
    // One loop serves the popups of one host window.
    const bool may_show = is_window_of_this_thread(owner) && GetActiveWindow() == GetAncestor(owner, GA_ROOT);
    if (!may_show || (menu_owner() && menu_owner() != owner))
        close_all_popups();
    if (!may_show)
        return nullptr;

    const gfx::rect area = fit_popup_window(popup, screen_rect_of(owner));

    const bool layered = can_update_layered_windows() && is_translucent(popup);
    const HWND window = create_window(owner, area, layered);
    if (!window) {
        api::debug_print("RUNTIME ERROR: unable to create popup window.\n");
        return nullptr;
    }
    push_popup_window(window, owner);
    set_element_of(window, &popup);
    popup.set_own_window(window);

    if (layered || !animate || !animate_window(window, popup, placement)) {
        ShowWindow(window, SW_SHOWNA);
        UpdateWindow(window);
    }
    return window;
}

LRESULT CALLBACK popup_proc_ansi(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return popup_window_proc(DefWindowProcA, window, message, wparam, lparam);
}

LRESULT CALLBACK popup_proc_wide(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return popup_window_proc(DefWindowProcW, window, message, wparam, lparam);
}

// A layered window is told from its style, so its classes share the procedures.

LRESULT CALLBACK layered_popup_proc_ansi(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return popup_proc_ansi(window, message, wparam, lparam);
}

LRESULT CALLBACK layered_popup_proc_wide(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return popup_proc_wide(window, message, wparam, lparam);
}

} // namespace view
