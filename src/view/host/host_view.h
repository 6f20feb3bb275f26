#pragma once

#include "gfx/gdi.h"
#include "view/host/animation_clock.h"
#include "view/host/mouse_messages.h"
#include "view/view.h"

#include <map>
#include <optional>

namespace view {

/// The view of a real window. `window_proc` makes it, and `hwnd_registry` finds it.
class host_view final : public view {
public:
    using notify_function = LRESULT (*)(UINT message, WPARAM control_id, NMHDR* record, void* user_data);

    host_view(HWND window, bool right_to_left);

    notify_function notify_callback = nullptr; ///< Without one, notifications go to the parent window.
    void* notify_data = nullptr;

    /// The bytes of the request that is being offered to the host, for the host to replace; null at any other time.
    tool::byte_array* served_request = nullptr;

    /// Fills the header of a record and sends it as WM_NOTIFY. True when the host's answer is not zero.
    bool notify_host(UINT code, NMHDR& record);

    /// For a notification that is a header alone.
    bool notify_host(UINT code);

    /// Answers a message of the window, with the lock held; nothing leaves it to the default procedure.
    std::optional<LRESULT> on_message(UINT message, WPARAM wparam, LPARAM lparam);

    /// The window is being destroyed: closes the view and lets go of the window.
    void leave_window();

    /// Whether a tick of the animations is due to come.
    bool is_clock_running() const { return clock_.is_running(); }

    // Requests and cursors.
    void cursor_arrived(std::string_view url, tool::byte_range bytes) override;
    int cursor_for_url(std::string_view url) override;
    void set_cursor(int cursor) override;
    gfx::point cursor_position() override { return mouse_.cursor_position(); }
    bool user_presses() const override;

    // Updates, painting and scrolling.
    gfx::size size() override;
    void flush(dom::element* element = nullptr) override;
    void wake() override;
    void refresh_element_rect(dom::element& element, const gfx::rect& area) override;
    void invalidate_rect(const gfx::rect& area) override;
    bool gather_invalidations(bool gathering) override;
    /// The calls that have asked the window system to repaint part of a window, this view's or a child's.
    std::int64_t windows_invalidated = 0;
    void scroll_window(gfx::point delta, dom::element& element, bool smooth) override;

    // Input.
    bool on_behavior_event(dom::element& element, dom::behavior_event& event) override;
    void set_capture_element(dom::element* element) override;
    bool set_focus(dom::element* element, focus_reason reason = focus_reason::program, bool forced = false) override;
    void state_changed(dom::element* element, bool got_focus) override;
    bool focus_leaves_view(bool forward) override;
    void focus_child_window(HWND child, focus_reason reason) override;
    void enable_input_method(bool enable) override;

    // Timers and animations.
    void set_window_timer(UINT_PTR id, unsigned milliseconds) override;
    bool start_animation_object(dom::element& element, animation& animation, const dom::style& target) override;
    void stop_all_animations() override;

    // Popups.
    bool show_popup(dom::element& popup, dom::element& anchor, unsigned placement, popup_options options) override;
    bool show_popup_at(dom::element& popup, dom::element* anchor, gfx::point point, popup_options options) override;
    bool withdraw_popup(dom::element& popup) override;
    tool::handle<dom::element> track_popup_menu(dom::element& menu, dom::element* anchor, gfx::point point,
                                                bool animate) override;

    // The window and the screen.
    HWND window_handle() const override { return window_; }
    gfx::point client_origin() override;
    gfx::size frame_size() override;
    void move_window(const gfx::rect& area) override;
    int screen_width() override { return GetSystemMetrics(SM_CXFULLSCREEN); }
    int screen_height() override { return GetSystemMetrics(SM_CYFULLSCREEN); }
    gfx::rect screen_rect() override;
    bool fit_rect_to_screen(gfx::rect& area) override;

    // Child windows.
    HWND create_control(dom::element& element) override;
    void destroy_control(HWND control) override;
    int control_baseline(HWND control, int height) override;
    bool has_child_windows() override { return GetWindow(window_, GW_CHILD) != nullptr; }
    void place_child_window(dom::element& element) override;
    void place_child_windows(dom::element& root, const dom::element_list& windowed) override;

    // What the host is told and asked.
    void notify_data_loaded(data_request& request) override;
    void notify_document_parsed(document& parsed) override;
    void document_complete(document& complete) override;
    tool::handle<behavior::event_handler> create_host_behavior(dom::element& element, std::string_view name) override;
    void behaviors_changed(dom::element& element, const tool::string& previous, const tool::string& current) override;

private:
    using answer = std::optional<LRESULT>;

    bool serve_request(data_request& request, bool synchronous) override;

    answer on_input_message(UINT message, WPARAM wparam, LPARAM lparam);
    answer on_engine_message(UINT message, WPARAM wparam, LPARAM lparam);
    answer on_size();
    answer on_paint();
    answer on_set_cursor(HWND target, int hit_test);
    void on_set_focus(HWND previous);
    void on_kill_focus(HWND next);
    bool on_transfer_focus(bool forward, bool from_child);
    bool on_key_down(WPARAM key, LPARAM flags);
    bool on_system_key_down(WPARAM key, LPARAM flags);
    answer on_key_up(UINT message, WPARAM key, LPARAM flags);
    bool on_char(wchar_t character);
    void on_scroll_message(int bar, WPARAM wparam);
    void on_theme_changed();
    void on_layered_refresh();
    void step_animations();
    void drain_on_wake();

    dom::element* element_of_child_window(HWND child);
    answer control_colors(HDC dc, HWND control);
    void drop_unused_control_fonts();
    void release_control_fonts();

    std::atomic<HWND> window_; ///< Workers read it in `wake`.
    std::atomic<bool> wake_posted_ = false;
    /// The thread that drains the queues on a wake message, while it does; what it posts meanwhile waits for the end.
    std::atomic<DWORD> draining_thread_ = 0;
    bool woken_while_draining_ = false;
    /// Whether the last drain took longer than a window timer's shortest wait: the next waits for its rest.
    bool drain_overran_ = false;
    bool layered_refresh_posted_ = false;
    bool redraw_off_ = false;
    /// A key that the document took while Alt was down, whose release the default handling has not seen yet.
    WPARAM alt_chord_key_ = 0;
    gfx::size client_size_; ///< As of the last WM_SIZE.
    /// The thread that is painting the window, if any. While it paints, the client size is asked of the window once:
    /// only a message that comes in meanwhile, or a fit of the window's scroll bars, can change it.
    DWORD painting_thread_ = 0;
    std::optional<gfx::size> paint_size_;

    mouse_messages mouse_{*this};
    int cursor_id_ = 0;
    HIMC ime_context_ = nullptr; ///< Taken from the window while the input method is off.

    /// Invalidates `area` of the window, or adds it to what is gathered for the window.
    void invalidate_window(HWND window, const gfx::rect& area);

    animation_clock clock_;
    bool stepping_animations_ = false;
    /// While gathering, the box around all that was invalidated of each window, within its client area.
    struct gathered_area {
        HWND window;
        gfx::rect client;
        gfx::rect invalid;
    };
    bool gathering_invalidations_ = false;
    std::vector<gathered_area> gathered_;

    gfx::gdi_object<HFONT> font_; ///< From WM_SETFONT.
    gfx::gdi_object<HBRUSH> control_brush_;
    std::map<HWND, gfx::gdi_object<HFONT>> control_fonts_;
};

} // namespace view
