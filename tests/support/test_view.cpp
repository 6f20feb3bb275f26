/*
 * Replaces the network, the clock and the window around a view with state that a test controls.
 * Requests given to `queue_request` wait in a list until `release_requests` answers them from
 * `resources`, at once unless the test holds them. Time moves only in `advance`, which fires
 * timers, schedules animation steps and drains the queues millisecond by millisecond.
 */
#include "support/test_view.h"

#include "tool/url.h"

#include <algorithm>

namespace test {
namespace {

constexpr unsigned status_ok = 200;
constexpr unsigned status_not_found = 404;

} // namespace

bool test_view::fill_from_resources(::view::data_request& request) const {
    // Served URLs are kept as the engine writes them; a request may spell its URL another way.
    auto found = resources.find(request.url.c_str());
    if (found == resources.end())
        found = resources.find(tool::url(request.url).to_string().c_str());
    if (found == resources.end())
        return false;
    // Cleared first, so that bytes already in the request do not end up in front of the resource.
    request.data.clear();
    request.data.append(tool::as_bytes(found->second));
    return true;
}

bool test_view::serve_request(::view::data_request& request, bool synchronous) {
    // Recorded before anything is looked up, so requests that fail are listed too.
    requested_urls.emplace_back(request.url.view());
    const bool from_server = request.url.starts_with("http");
    if (from_server && synchronous)
        return fill_from_resources(request);
    // Resources win over the base class for anything but a server's URL; a request to a server
    // that may wait goes straight to the base class.
    return (!from_server && fill_from_resources(request)) || view::serve_request(request, synchronous);
}

void test_view::queue_request(::view::data_request& request) {
    held_requests_.emplace_back(&request);
    if (!holds_requests)
        release_requests();
}

void test_view::release_requests() {
    // The list is emptied before the loop, so a request queued while another finishes lands in a
    // fresh list and cannot disturb the iteration.
    for (const auto& request : std::exchange(held_requests_, {})) {
        request->status = fill_from_resources(*request) ? status_ok : status_not_found;
        request_finished(*request);
    }
}

void test_view::notify_data_loaded(::view::data_request& request) {
    notices.push_back(std::string("loaded ") + request.url.c_str());
}

bool test_view::on_behavior_event(dom::element&, dom::behavior_event& event) {
    // Events on their way down are left out, so one that both sinks and bubbles through here is
    // not recorded for both phases.
    if (!event.sinking())
        events.push_back(event);
    return false;
}

tool::handle<behavior::event_handler> test_view::create_host_behavior(dom::element& element, std::string_view name) {
    const auto found = host_behaviors.find(name);
    if (found != host_behaviors.end())
        return found->second;
    return make_host_behavior ? make_host_behavior(element, name) : nullptr;
}

void test_view::set_window_timer(UINT_PTR id, unsigned milliseconds) {
    if (milliseconds == 0)
        timers_.erase(id);
    else
        timers_[id] = {milliseconds, now_ + milliseconds};
}

void test_view::advance(unsigned milliseconds) {
    const auto is_due = [this](const auto& entry) { return entry.second.due <= now_; };
    for (const unsigned end = now_ + milliseconds; now_ < end;) {
        ++now_;
        // Searched from the start after every call, because a timer's handler may set or remove
        // timers and so invalidate the iterator.
        for (auto due = std::ranges::find_if(timers_, is_due); due != timers_.end();
             due = std::ranges::find_if(timers_, is_due)) {
            // Moved on before the handler runs, since the handler may erase this very entry. It
            // also ends the inner loop: a timer of 10 due at 10 is next due at 20.
            due->second.due = now_ + due->second.interval;
            on_timer(due->first);
        }
        if (!has_animations())
            next_animation_step_ = 0;
        else if (next_animation_step_ <= now_)
            next_animation_step_ = now_ + animation_tick(now_);
        drain_queues();
    }
}

void test_view::run_drag_loop(::view::drag_session& drag) {
    // The mode is tested first, so no further input is taken once the drag has ended.
    while (drag.mode() != ::view::drag_mode::none && next_drag_input && next_drag_input())
        drain_queues();
}

bool test_view::fit_rect_to_screen(gfx::rect& area) {
    const gfx::rect screen = screen_rect();
    // On a screen 800 wide, an area 100 wide at 750 moves to 700. One 900 wide would get -100, is
    // held at 0, and is then cut to 800 by the intersection.
    const gfx::point corner{std::max(std::min(area.left, screen.width() - area.width()), 0),
                            std::max(std::min(area.top, screen.height() - area.height()), 0)};
    const gfx::rect fitted = area.moved_to(corner) & screen;
    // The exchange yields the old area, so the result is true only when nothing had to change.
    return std::exchange(area, fitted) == fitted;
}

bool test_view::show_popup(dom::element& popup, dom::element& anchor, unsigned placement,
                           ::view::popup_options options) {
    return open_popup(anchor, popup, placement, any(options & ::view::popup_options::take_focus));
}

bool test_view::show_popup_at(dom::element& popup, dom::element* anchor, gfx::point point,
                              ::view::popup_options options) {
    return open_popup_at(anchor, point, popup, any(options & ::view::popup_options::take_focus));
}

bool test_view::withdraw_popup(dom::element& popup) {
    // Hiding the popup may drop the last other reference to it, and the base class still needs it
    // afterwards.
    const tool::handle<dom::element> held = &popup;
    if (popup_anchor(popup))
        hide_popup_element(popup);
    return view::withdraw_popup(popup);
}

} // namespace test
