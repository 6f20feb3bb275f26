#include "view/host/mouse_messages.h"

#include "tool/scoped_value.h"
#include "view/host/host_view.h"
#include "view/host/window_messages.h"
#include "view/host/window_queries.h"

#include <commctrl.h>

namespace view {
namespace {

constexpr UINT_PTR hold_timer = 0xFFFFFFAF;
constexpr UINT_PTR repeat_timer = 0xFFFFFFAE;
constexpr UINT_PTR tracking_timer = 0xFFFFFFAD;

constexpr UINT tracking_interval = 50;
constexpr UINT repeats_per_double_click_time = 8;

/// The mouse rests while it is less than this many pixels from where it last moved to.
constexpr int rest_tolerance = 2;

constexpr struct {
    int button;
    UINT down, up, double_click;
} button_messages[] = {
    {mouse_button::main, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
    {mouse_button::right, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
    {mouse_button::middle, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
};

/// The asynchronous key state is that of the physical buttons, which a timer that no input sent asks for.
int main_button_state() {
    return GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0 ? mouse_button::main : 0;
}

/// Moves do not report the middle button.
int buttons_of_move(WPARAM flags) {
    return (flags & MK_LBUTTON ? mouse_button::main : 0) | (flags & MK_RBUTTON ? mouse_button::right : 0);
}

} // namespace

int message_key_state() {
    const auto bit_if_down = [](int key, int bit) { return GetKeyState(key) < 0 ? bit : 0; };
    return bit_if_down(VK_CONTROL, key_modifier::control) | bit_if_down(VK_SHIFT, key_modifier::shift) |
           bit_if_down(VK_MENU, key_modifier::alt);
}

bool mouse_messages::on_message(UINT message, WPARAM wparam, LPARAM lparam) {
    const gfx::point point = message_point(lparam);
    switch (message) {
    case WM_MOUSEMOVE: return on_move(point, buttons_of_move(wparam));
    case WM_MOUSEWHEEL: return send(mouse_code::wheel, GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA, to_client(point));
    case WM_NCMOUSEMOVE: on_non_client_move(to_client(point)); return false;
    case WM_NCLBUTTONDOWN: on_button_down(to_client(point), mouse_button::main); return false;
    case WM_NCLBUTTONUP: return on_button_up(to_client(point), mouse_button::main);
    }

    for (const auto& [button, down, up, double_click] : button_messages) {
        if (message == down) {
            point_ = point;
            take_focus();
            on_button_down(point, button);
        } else if (message == up) {
            if (button == mouse_button::main)
                view_.notify_host(NM_RELEASEDCAPTURE);
            return on_button_up(point, button);
        } else if (message == double_click) {
            return on_double_click(point, button);
        }
    }
    return false;
}

bool mouse_messages::on_move(gfx::point point, int buttons) {
    const bool stayed = std::exchange(point_, point) == point;
    if (!std::exchange(tracking_, true))
        SetTimer(view_.window_handle(), tracking_timer, tracking_interval, nullptr);
    else if (stayed)
        return false;
    renew_idle_deadline();
    return send(mouse_code::move, buttons, point);
}

void mouse_messages::on_non_client_move(gfx::point point) {
    if (has_style(view_.window_handle(), WS_CAPTION))
        return;
    const tool::scoped_value locked(cursor_locked_, true);
    on_move(point, main_button_state());
}

void mouse_messages::take_focus() {
    if (GetFocus() == view_.window_handle())
        return;
    const tool::scoped_value by_click(focus_by_click_, true);
    SetFocus(view_.window_handle());
}

void mouse_messages::on_button_down(gfx::point point, int button) {
    point_ = point;
    if (button == mouse_button::main && view_.window_handle())
        SetTimer(view_.window_handle(), hold_timer, GetDoubleClickTime() + 1, nullptr);
    renew_idle_deadline();
    send(mouse_code::down, button, point);
}

bool mouse_messages::on_button_up(gfx::point point, int button) {
    // The timers go first: the release may open a dialog, whose message loop would run them.
    point_ = point;
    if (button == mouse_button::main) {
        KillTimer(view_.window_handle(), hold_timer);
        KillTimer(view_.window_handle(), repeat_timer);
    }
    const bool handled = send(mouse_code::up, button, point);
    if (button == mouse_button::main && view_.root_element())
        view_.notify_host(NM_CLICK);
    renew_idle_deadline();
    return handled;
}

bool mouse_messages::on_double_click(gfx::point point, int button) {
    point_ = point;
    const bool handled = send(mouse_code::double_click, button, point);
    if (view_.root_element())
        view_.notify_host(NM_DBLCLK);
    renew_idle_deadline();
    return handled;
}

bool mouse_messages::on_timer(UINT_PTR id) {
    const HWND window = view_.window_handle();
    switch (id) {
    case hold_timer:
        KillTimer(window, hold_timer);
        if (send_hold_tick())
            SetTimer(window, repeat_timer, GetDoubleClickTime() / repeats_per_double_click_time, nullptr);
        return true;
    case repeat_timer:
        if (!send_hold_tick())
            KillTimer(window, repeat_timer);
        return true;
    case tracking_timer: track(); return true;
    default: return false;
    }
}

bool mouse_messages::send_hold_tick() {
    return send(mouse_code::hold_tick, main_button_state(), cursor_position());
}

void mouse_messages::track() {
    const gfx::point cursor = cursor_position();
    if (!is_over_document()) {
        KillTimer(view_.window_handle(), tracking_timer);
        tracking_ = false;
        view_.mouse_input(mouse_code::leave, 0, 0, cursor);
        return;
    }

    const gfx::point drift = cursor - point_;
    const bool rests = std::abs(drift.x) < rest_tolerance && std::abs(drift.y) < rest_tolerance;
    if (rests && idle_deadline_ && GetTickCount64() > *idle_deadline_) {
        idle_deadline_.reset();
        send(mouse_code::idle, main_button_state(), cursor);
    }
}

/// The document's popup windows count as its own.
bool mouse_messages::is_over_document() const {
    POINT cursor{};
    const HWND under_cursor = GetCursorPos(&cursor) ? WindowFromPoint(cursor) : nullptr;
    if (under_cursor == view_.window_handle())
        return true;
    const dom::element* shown = document_of_window(under_cursor);
    return shown && shown->is_descendant_of(view_.root_element(), true);
}

bool mouse_messages::send(mouse_code code, int buttons, gfx::point point) {
    return view_.mouse_input(code, buttons, message_key_state(), point);
}

void mouse_messages::renew_idle_deadline() {
    idle_deadline_ = GetTickCount64() + GetDoubleClickTime() + 2;
}

gfx::point mouse_messages::cursor_position() const {
    POINT cursor{};
    return GetCursorPos(&cursor) ? to_client(gfx::from_win32(cursor)) : point_;
}

gfx::point mouse_messages::to_client(gfx::point screen_point) const {
    return map_point(nullptr, view_.window_handle(), screen_point);
}

} // namespace view
