#pragma once

#include "view/events.h"

namespace view {

class host_view;

/// The `key_modifier` bits of the keys that were down when the message being handled was sent. Keys that come in one
/// batch, as on-screen keyboards and automation send them, are all up again by the time their messages are handled.
int message_key_state();

/// The signed coordinates that a mouse message carries.
constexpr gfx::point message_point(LPARAM lparam) {
    return {static_cast<std::int16_t>(LOWORD(lparam)), static_cast<std::int16_t>(HIWORD(lparam))};
}

/// Turns the mouse messages of a window into input of its view, and adds by timers what Windows does not tell: that the
/// mouse has left, that it rests, and that the main button is being held.
class mouse_messages {
public:
    explicit mouse_messages(host_view& view) : view_(view) {}

    /// True for a mouse message that needs no default processing.
    bool on_message(UINT message, WPARAM wparam, LPARAM lparam);

    /// False for a timer that is not the mouse's.
    bool on_timer(UINT_PTR id);

    /// In client coordinates; where the mouse was last seen when Windows does not tell.
    gfx::point cursor_position() const;

    /// A button press is giving the window the focus, and will place it within the document itself.
    bool is_taking_focus() const { return focus_by_click_; }

    /// A move outside the client area is being routed, where the cursors of elements do not apply.
    bool is_cursor_locked() const { return cursor_locked_; }

private:
    bool on_move(gfx::point point, int buttons);
    void on_non_client_move(gfx::point point);
    void take_focus();
    void on_button_down(gfx::point point, int button);
    bool on_button_up(gfx::point point, int button);
    bool on_double_click(gfx::point point, int button);

    bool send(mouse_code code, int buttons, gfx::point point);
    bool send_hold_tick();
    void track();
    bool is_over_document() const;
    void renew_idle_deadline();
    gfx::point to_client(gfx::point screen_point) const;

    host_view& view_;
    gfx::point point_;
    std::optional<ULONGLONG> idle_deadline_; ///< The tick count after which the mouse counts as resting.
    bool tracking_ = false;
    bool focus_by_click_ = false;
    bool cursor_locked_ = false;
};

} // namespace view
