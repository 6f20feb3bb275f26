#include "view/host/host_view.h"

#include "tool/eval/budget.h"
#include "tool/scoped_value.h"
#include "view/access/accessible.h"
#include "view/host/cursors.h"
#include "view/host/host_channel.h"
#include "view/host/hwnd_registry.h"
#include "view/host/input_method.h"
#include "view/host/window_messages.h"
#include "view/host/window_painting.h"
#include "view/host/window_queries.h"

#include <algorithm>

namespace view {
namespace {

void CALLBACK timer_proc(HWND window, UINT, UINT_PTR id, DWORD) {
    const tool::handle<host_view> view = hwnd_registry::instance().find_view(window);
    if (!view) {
        KillTimer(window, id);
        return;
    }
    try {
        const tool::critical_section_guard locked(view->lock);
        const tool::eval::message_pass pass(true);
        const ungathered_invalidations ungathered(*view);
        view->on_timer(id);
        // The ticks of the shared timer leave the window to be repainted once, after them all.
        if (id == view::shared_timer_id)
            UpdateWindow(window);
    } catch (...) {
        // No exception may unwind through Windows. The next tick may fare better.
    }
}

/// Whether input or a timer's tick waits in the thread's queue; after a tick that left elements for the next, a paint
/// as well. A tick that followed at once would come before them.
/// After a tick that overran its budget, the animations wait this many times as long as it took, so that they take a
/// fifth of the thread at most, and the input and timers of the page the rest.
constexpr unsigned rest_after_overrun = 4;

bool others_wait(bool tick_was_cut) {
    const UINT waiting = HIWORD(GetQueueStatus(QS_INPUT | QS_TIMER | QS_PAINT));
    return (waiting & (QS_INPUT | QS_TIMER)) != 0 || (tick_was_cut && (waiting & QS_PAINT) != 0);
}

/// How long a span of the calling thread held it: the time of the clock, but no more than the thread's own time and
/// one tick of the clock that counts it (Windows counts a thread's time in whole ticks of 15.6 ms), so that a span that
/// waited in a message loop (a menu, a dialog) counts as what it did, and one that crossed a tick as what it took.
class thread_span {
public:
    thread_span() : began_(clock_now()), thread_began_(thread_now()) {}

    std::uint64_t milliseconds() const {
        constexpr std::uint64_t thread_tick = 16;
        const std::uint64_t held = (clock_now() - began_) / clock_per_millisecond();
        return std::min(held, thread_now() - thread_began_ + thread_tick);
    }

private:
    static std::uint64_t clock_now() {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        return static_cast<std::uint64_t>(now.QuadPart);
    }
    static std::uint64_t clock_per_millisecond() {
        static const std::uint64_t per = [] {
            LARGE_INTEGER frequency{};
            QueryPerformanceFrequency(&frequency);
            return std::max<std::uint64_t>(static_cast<std::uint64_t>(frequency.QuadPart) / 1000, 1);
        }();
        return per;
    }
    static std::uint64_t thread_now() {
        FILETIME created, ended, kernel, user;
        if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user))
            return 0;
        const auto ticks = [](const FILETIME& time) {
            return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
        };
        return (ticks(kernel) + ticks(user)) / 10'000;
    }

    std::uint64_t began_;
    std::uint64_t thread_began_;
};

/// The longest that what drains post rests before the next drain: below the wait after which a timer's tick takes
/// the wake for lost and drains the queue itself (`view::tick_leaves_posted_events`).
constexpr std::uint64_t longest_drain_rest = 200;

/// Above the element timers' ids, below the animations' and the mouse's.
constexpr UINT_PTR wake_turn_timer = 0xFFFFFFAA;

void CALLBACK post_wake_after_queue(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    PostMessageA(window, wake_message, 0, 0);
}

/// Whether the element moves with a popup, and so is not clipped by what scrolls around that.
bool is_in_popup_window(const dom::element& element) {
    for (const dom::element* node = &element; node; node = node->parent) {
        if (node->own_window() && node->has_flag(dom::element_flags::popup_positioned))
            return true;
    }
    return false;
}

} // namespace

host_view::host_view(HWND window, bool right_to_left) : view(right_to_left), window_(window) {}

void host_view::leave_window() {
    close();
    input_method::give_context(window_, std::exchange(ime_context_, nullptr));
    release_control_fonts();
    window_ = nullptr;
}

// ---- The host ----

bool host_view::notify_host(UINT code, NMHDR& record) {
    const HWND window = window_;
    if (!window)
        return false;
    const auto control_id = static_cast<UINT_PTR>(GetDlgCtrlID(window));
    record = {window, control_id, code};
    if (notify_callback)
        return notify_callback(WM_NOTIFY, control_id, &record, notify_data) != 0;
    const HWND parent = GetParent(window);
    return parent && SendMessageA(parent, WM_NOTIFY, control_id, reinterpret_cast<LPARAM>(&record)) != 0;
}

bool host_view::notify_host(UINT code) {
    NMHDR record{};
    return notify_host(code, record);
}

void host_view::notify_data_loaded(data_request& request) {
    current_host_channel().data_loaded(*this, request);
}

void host_view::notify_document_parsed(document&) {
    current_host_channel().document_parsed(*this);
}

void host_view::document_complete(document&) {
    current_host_channel().document_complete(*this);
}

tool::handle<behavior::event_handler> host_view::create_host_behavior(dom::element& element, std::string_view name) {
    return current_host_channel().create_behavior(*this, element, name);
}

void host_view::behaviors_changed(dom::element& element, const tool::string& previous, const tool::string& current) {
    current_host_channel().behaviors_changed(*this, element, previous, current);
}

bool host_view::on_behavior_event(dom::element&, dom::behavior_event& event) {
    announce_to_accessibility(event);
    return false;
}

// ---- Updates ----

gfx::size host_view::size() {
    if (!window_)
        return size_;
    const bool in_paint = painting_thread_ != 0 && painting_thread_ == GetCurrentThreadId();
    if (in_paint && layout_passes != 0)
        paint_size_.reset();
    else if (in_paint && paint_size_)
        return *paint_size_;
    size_ = client_rect_of(window_).size();
    if (in_paint && layout_passes == 0)
        paint_size_ = size_;
    return size_;
}

void host_view::wake() {
    if (draining_thread_ == GetCurrentThreadId()) {
        // What a drain posts waits for its end, which asks for the next drain. A drain that runs a message loop (a
        // dialog of the host's, a menu) does not end meanwhile: a window timer then brings the next drain within that
        // loop, behind its input and timers.
        if (const HWND window = window_; !std::exchange(woken_while_draining_, true) && window)
            SetTimer(window, wake_turn_timer, USER_TIMER_MINIMUM, post_wake_after_queue);
        return;
    }
    const HWND window = window_;
    if (window && !wake_posted_.exchange(true) && !PostMessageA(window, wake_message, 0, 0))
        wake_posted_ = false;
}

void host_view::drain_on_wake() {
    wake_posted_ = false;
    woken_while_draining_ = false;
    // What workers finish while a drain runs wakes the window at once, and a posted wake goes before the input and the
    // timers' ticks that wait: requests whose delivery lays a frame out again would hold them from drain to drain.
    // After a drain that delivered some, the next one waits behind them, four times as long as that drain took, as
    // what drains post does, and after one that took longer than a window timer's shortest wait, whether or not they
    // wait yet (a timer may fall due in its rest); what finishes meanwhile is delivered together.
    if (const HWND window = window_; window && (drain_overran_ || others_wait(false))) {
        if (const std::uint64_t now = timer_clock(); now < drain_rest_until_ && !wake_posted_.exchange(true)) {
            const auto rest = static_cast<UINT>(std::max<std::uint64_t>(drain_rest_until_ - now, USER_TIMER_MINIMUM));
            if (SetTimer(window, wake_turn_timer, rest, post_wake_after_queue))
                return;
            wake_posted_ = false;
        }
    }
    const std::uint64_t started = timer_clock();
    // Only a drain that delivered what workers finished rests: what input and timers post goes on as it came. What
    // the drain did is measured by the thread's own time: a message loop that it ran (a menu, a dialog) waits for the
    // user, who is not held by it.
    const struct rest_after {
        host_view& view;
        const thread_span span{};
        const std::int64_t delivered = view.requests_delivered;
        ~rest_after() {
            const std::uint64_t took = view.requests_delivered == delivered ? 0 : span.milliseconds();
            view.drain_rest_until_ = view.timer_clock() + std::min(took * rest_after_overrun, longest_drain_rest);
            view.drain_overran_ = took >= USER_TIMER_MINIMUM;
        }
    } resting{*this};
    {
        // A drain within another (one that a message loop of the outer drain started) leaves the outer one draining.
        struct draining {
            std::atomic<DWORD>& thread;
            const DWORD outer;
            ~draining() { thread = outer; }
        } const scope{draining_thread_, draining_thread_.exchange(GetCurrentThreadId())};
        drain_queues();
    }
    if (!std::exchange(woken_while_draining_, false))
        return;
    // What the drain posted goes after the input and the timers' ticks that wait meanwhile, as a timer's tick does: a
    // posted message would go before them, and events that keep posting others would hold them. Those that keep
    // posting others from drain to drain then rest four times as long as their drain took, as the animations do after
    // a tick that overran, so that they take a fifth of the thread at most; but never so long that a tick takes them
    // for a wake that was lost.
    // The window timer may be one that a drain within this one left to bring the next after its rest: the wake that
    // it carried goes with it.
    const HWND window = window_;
    if (window && KillTimer(window, wake_turn_timer))
        wake_posted_ = false;
    if (window && others_wait(false) && !wake_posted_.exchange(true)) {
        const std::uint64_t took = timer_clock() - started;
        const auto rest = static_cast<UINT>(
            std::clamp<std::uint64_t>(took * rest_after_overrun, USER_TIMER_MINIMUM, longest_drain_rest));
        if (SetTimer(window, wake_turn_timer, rest, post_wake_after_queue))
            return;
        wake_posted_ = false;
    }
    // A paint comes only once no message is posted: what such events change is shown before the next drain, which
    // would otherwise come before it again and again.
    if (window)
        UpdateWindow(window);
    wake();
}

void host_view::flush(dom::element* element) {
    const tool::handle<view> self = this;
    const tool::handle<dom::element> held = element;

    // A message loop of the host's may have thrown the wake message away. A tick that leaves the queue to the wake
    // keeps the one that is on its way: another, posted now, would go before the timers that wait.
    if (!tick_leaves_posted_events())
        wake_posted_ = false;
    view::flush(element);
    if (delivering_shared_ticks())
        return;
    const HWND shown_in = element ? element->host_window(false) : nullptr;
    if (const HWND window = shown_in ? shown_in : window_.load())
        UpdateWindow(window);
}

void host_view::refresh_element_rect(dom::element& element, const gfx::rect& area) {
    gfx::rect in_view = area + element.position_in_view();
    if (!is_in_popup_window(element)) {
        if (dom::element* const container = element.scroll_container(false); container && container != root_element())
            in_view &= container->ink_box_in_view();
    }
    if (in_view.empty())
        return;

    const element_window window = window_showing(element);
    const gfx::rect in_window = in_view - window.origin;
    if (!window.handle || window.handle == window_)
        invalidate_rect(in_window);
    else
        invalidate_window(window.handle, in_window);
}

void host_view::invalidate_rect(const gfx::rect& area) {
    if (!window_)
        return; // Windows would take that for every window.
    if (!is_self_drawn(window_))
        invalidate_window(window_, area);
    else if (!layered_refresh_posted_)
        layered_refresh_posted_ = PostMessageA(window_, layered_refresh_message, 0, 0);
}

void host_view::invalidate_window(HWND window, const gfx::rect& area) {
    if (!gathering_invalidations_) {
        const RECT stale = gfx::to_win32(area);
        InvalidateRect(window, &stale, FALSE);
        ++windows_invalidated;
        return;
    }
    // What lies outside the client area is never painted, and must not widen the box around what is.
    auto gathered = std::ranges::find(gathered_, window, &gathered_area::window);
    if (gathered == gathered_.end())
        gathered = gathered_.insert(gathered_.end(), {window, client_rect_of(window), {}});
    gathered->invalid |= area & gathered->client;
}

bool host_view::gather_invalidations(bool gathering) {
    const bool gathered_before = std::exchange(gathering_invalidations_, gathering);
    if (gathering)
        return gathered_before;
    // A paint is as large as the box around its window's invalid region, so one box invalidates what the gathered
    // areas would.
    for (const gathered_area& gathered : std::exchange(gathered_, {})) {
        if (!gathered.invalid.empty())
            invalidate_window(gathered.window, gathered.invalid);
    }
    return gathered_before;
}

// ---- Input ----

void host_view::set_cursor(int cursor) {
    if (mouse_.is_cursor_locked())
        return;
    cursor_id_ = cursor;
    if (const HCURSOR shape = cursor_by_id(cursor))
        SetCursor(shape);
}

bool host_view::user_presses() const {
    // The thread's input state knows of a button that went down before the window saw it.
    const auto down = [](int key) { return GetKeyState(key) < 0; };
    return view::user_presses() || down(VK_LBUTTON) || down(VK_RBUTTON) || down(VK_MBUTTON);
}

void host_view::set_capture_element(dom::element* element) {
    view::set_capture_element(element);
    if (capture_element() != element)
        return;
    if (element)
        SetCapture(window_);
    else if (window_ && GetCapture() == window_)
        ReleaseCapture();
}

bool host_view::set_focus(dom::element* element, focus_reason reason, bool forced) {
    const tool::handle<dom::element> held = element;
    // Code that may not move the focus takes no keyboard from another window either.
    if (!may_focus(element))
        return false;
    if (!forced && window_ && GetFocus() != window_)
        SetFocus(window_);
    return view::set_focus(element, reason, forced);
}

void host_view::state_changed(dom::element* element, bool got_focus) {
    view::state_changed(element, got_focus);
    input_method::set_open(window_, got_focus);
}

void host_view::enable_input_method(bool enable) {
    if (enable)
        input_method::give_context(window_, std::exchange(ime_context_, nullptr));
    else if (!ime_context_)
        ime_context_ = input_method::take_context(window_);
}

bool host_view::focus_leaves_view(bool forward) {
    const HWND window = window_;
    const HWND parent = GetParent(window);
    if (!parent || !IsWindowEnabled(parent))
        return false;
    const LRESULT reply = SendMessageA(parent, transfer_focus_message(), forward, reinterpret_cast<LPARAM>(window));
    if (reply != identification_answer)
        SendMessageA(parent, WM_NEXTDLGCTL, !forward, 0);
    return GetFocus() != window;
}

void host_view::focus_child_window(HWND child, focus_reason reason) {
    if (!child || GetFocus() == child)
        return;
    const bool by_keyboard = reason == focus_reason::tab || reason == focus_reason::shift_tab;
    if (!by_keyboard ||
        SendMessageA(child, transfer_focus_message(), reason == focus_reason::tab, 0) != identification_answer)
        SetFocus(child);
}

// ---- Timers and animations ----

void host_view::set_window_timer(UINT_PTR id, unsigned milliseconds) {
    if (!window_)
        return;
    if (milliseconds == 0)
        KillTimer(window_, id);
    else
        SetTimer(window_, id, milliseconds, timer_proc);
}

bool host_view::start_animation_object(dom::element& element, animation& animation, const dom::style& target) {
    return window_ && view::start_animation_object(element, animation, target) &&
           (clock_.is_running() || clock_.schedule(window_, 0));
}

void host_view::stop_all_animations() {
    view::stop_all_animations();
    clock_.stop();
}

void host_view::step_animations() {
    // A tick that comes within a step is made up for when that step ends.
    if (stepping_animations_)
        return;
    const tool::scoped_value stepping(stepping_animations_, true);
    clock_.stop();
    // A loop that a step runs (a menu, the host's message box) holds the tick without holding the thread, and earns
    // the animations no rest after it.
    const thread_span held;
    const unsigned delay = animation_tick(animation_clock::now());
    const auto took = static_cast<unsigned>(std::min<std::uint64_t>(held.milliseconds(), 60'000));
    if (!has_animations() || !window_) {
        clock_.stop();
    } else if (tick_overran()) {
        // The update alone cost more than a tick may take: the animations then rest, behind the queue, long enough
        // to take no more than their share of the thread.
        clock_.schedule(window_, std::max(delay, took * rest_after_overrun), true);
    } else if (took >= USER_TIMER_MINIMUM) {
        // A tick within its budget that still held the thread longer than a window timer's shortest wait (thousands
        // of pictures stepped and painted) rests as long as it took, behind the queue, so that the animations take
        // half the thread at most, and the input, paints and timers of the page the rest.
        clock_.schedule(window_, std::max(delay, took), true);
    } else {
        clock_.schedule(window_, delay, others_wait(tick_was_cut()));
    }
}

// ---- The window and the screen ----

gfx::point host_view::client_origin() {
    return map_point(window_, nullptr, {});
}

gfx::size host_view::frame_size() {
    return window_rect_of(window_).size();
}

void host_view::move_window(const gfx::rect& area) {
    move_window_to(window_, area);
}

gfx::rect host_view::screen_rect() {
    return screen_rect_of(window_);
}

bool host_view::fit_rect_to_screen(gfx::rect& area) {
    const gfx::rect fitted = fit_rect_into(area, screen_rect() - client_origin());
    return std::exchange(area, fitted) == fitted;
}

} // namespace view
