#pragma once

// The fixture for what a view without a window cannot show: a real window, with the real mouse and keyboard.

#include "api/notifications.h"
#include "runner/message_pump.h"
#include "support/page.h"
#include "view/host/host_view.h"

namespace test {

/// An engine window that fills a frameless top-level window, which is the active one.
class live_window {
public:
    static constexpr gfx::rect default_place{gfx::point{100, 100}, gfx::size{400, 300}};

    explicit live_window(gfx::rect on_screen = default_place, DWORD extended_style = 0);

    /// `body` is the content of a BODY that has no margin or padding, under the rules of `sheet`.
    live_window(std::string_view sheet, std::string_view body, gfx::rect on_screen = default_place);

    live_window(const live_window&) = delete;
    live_window& operator=(const live_window&) = delete;
    ~live_window();

    HWND frame() const { return frame_; }
    HWND handle() const { return view_->window_handle(); }
    ::view::host_view& view() const { return *view_; }

    void load_body(std::string_view sheet, std::string_view body, std::string_view url = page::default_url);

    /// The first match. Without one it throws, which fails the test.
    dom::element& operator[](std::string_view selector) { return first_match(*view_->root_element(), selector); }

    // The host.

    /// Answers the view's notifications.
    std::function<LRESULT(NMHDR&)> on_notice;

    /// The codes of the notifications about loading so far.
    std::vector<UINT> notices;

    // Pixels.

    /// What the screen shows where the window's client area is, popups included.
    picture capture();

    /// What a full repaint would show.
    picture repaint();

    // Real input, in client coordinates. Each returns when the messages that it causes have been dispatched.

    void move_mouse(gfx::point point);
    void click(gfx::point point);
    void press(int key);

    /// Right-clicks at `point` and picks from the context menu that shows, with the arrow keys and Enter, the item
    /// whose command is `command`. False when no menu shows or none of its first items has that command.
    bool choose_from_context_menu(gfx::point point, std::wstring_view command);

    /// Dispatches what is in the queue. A popup's menu loop is not started, since it would not return.
    void settle();

    /// Dispatches messages as they come until `done` holds or `timeout_ms` have passed, and answers `done`.
    bool settle_until(const std::function<bool()>& done, DWORD timeout_ms = 10000);

    /// Runs `steps` from within the message loop that runs next, such as that of a menu.
    void in_next_loop(std::function<void()> steps);

private:
    static LRESULT hear(UINT, WPARAM, NMHDR* record, void* self);

    HWND frame_;
    tool::handle<::view::host_view> view_;
};

} // namespace test
