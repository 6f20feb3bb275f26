#pragma once

#include "view/view.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test {

/// A view without a window. It serves resources from memory, keeps a clock of its own, and records what a window would
/// be told. Its screen is its client area; popups are listed and placed, but get no window and are not painted.
class test_view : public ::view::view {
public:
    using view::view;

    // What the view is given.

    /// By absolute URL. Those from a server arrive when the view is next drained; any other that a server is asked for
    /// fails with status 404. Files that are not listed here are read from the disk.
    std::map<std::string, std::string> resources;

    /// While set, requests to a server stay on their way until `release_requests`.
    bool holds_requests = false;
    void release_requests();

    /// Behaviours that the host would supply, by name.
    std::map<std::string, tool::handle<behavior::event_handler>, std::less<>> host_behaviors;
    /// Asked for a name that `host_behaviors` lacks, when set.
    std::function<tool::handle<behavior::event_handler>(dom::element&, std::string_view)> host_behavior_factory;

    /// Asked, when set, for the names that `host_behaviors` lacks, as a window's host would be.
    std::function<tool::handle<behavior::event_handler>(dom::element&, std::string_view name)> make_host_behavior;

    /// Gives the next input of a drag's loop; false when there is none left.
    std::function<bool()> next_drag_input;

    // What the view was told.

    std::vector<std::string> requested_urls;
    std::vector<std::string> notices; ///< "loaded URL", "parsed" and "complete", in their order.
    std::vector<dom::behavior_event> events;
    gfx::rect invalid_area; ///< Around all that was invalidated; reset it at will.
    int cursor = 0;
    bool input_method_enabled = false;

    // The clock.

    unsigned now() const { return now_; }
    std::uint64_t timer_clock() const override { return now_; }
    void advance(unsigned milliseconds);
    int timer_count() const { return static_cast<int>(timers_.size()); }

    void wake() override {}
    void invalidate_rect(const gfx::rect& area) override { invalid_area |= area; }
    void scroll_window(gfx::point, dom::element& element, bool) override { refresh_element_area(element); }
    void set_cursor(int code) override { cursor = code; }
    void enable_input_method(bool enable) override { input_method_enabled = enable; }
    void set_window_timer(UINT_PTR id, unsigned milliseconds) override;
    bool on_behavior_event(dom::element&, dom::behavior_event& event) override;
    void notify_data_loaded(::view::data_request& request) override;
    void notify_document_parsed(::view::document&) override { notices.push_back("parsed"); }
    void document_complete(::view::document&) override { notices.push_back("complete"); }
    tool::handle<behavior::event_handler> create_host_behavior(dom::element&, std::string_view name) override;

    int screen_width() override { return size().width; }
    int screen_height() override { return size().height; }
    bool fit_rect_to_screen(gfx::rect& area) override;
    bool show_popup(dom::element& popup, dom::element& anchor, unsigned placement, ::view::popup_options) override;
    bool show_popup_at(dom::element& popup, dom::element* anchor, gfx::point point, ::view::popup_options) override;
    bool withdraw_popup(dom::element& popup) override;

protected:
    bool serve_request(::view::data_request& request, bool synchronous) override;
    void queue_request(::view::data_request& request) override;
    void run_drag_loop(::view::drag_session& drag) override;

private:
    struct timer {
        unsigned interval;
        unsigned due;
    };

    bool fill_from_resources(::view::data_request& request) const;

    std::vector<tool::handle<::view::data_request>> held_requests_;
    std::map<UINT_PTR, timer> timers_;
    unsigned now_ = 0;
    unsigned next_animation_step_ = 0;
};

} // namespace test
