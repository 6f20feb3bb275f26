/*
 * Drives live windows through the Win32 message queue and compares pixels, window styles, events
 * and handles with what is expected. `live_window` holds the window, its frame and its view; spies
 * on elements record or answer events; and `pump_until`, `settle` or a loop written here lets
 * timers, posted events and paints go on. The paint counts are static, because Windows calls back
 * without an object, and are not reset, so a test compares the count before with the count after.
 * Some tests feed real mouse and keyboard input, which Windows gives to the window in the
 * foreground, so they need a desktop to themselves.
 */
#include "runner/http_server.h"
#include "runner/scratch_folder.h"
#include "support/live_window.h"
#include "support/spy.h"
#include "view/element_search.h"
#include "view/host/cursors.h"
#include "view/host/hwnd_registry.h"
#include "view/host/smooth_scroll.h"
#include "view/host/window_messages.h"
#include "view/host/window_queries.h"

#include <commctrl.h>
#include <gmock/gmock.h>

namespace {

using test::live_window;
using test::pump_until;
using testing::ElementsAre;
using view::mouse_code;

constexpr css::color red = css::rgb(255, 0, 0), blue = css::rgb(0, 0, 255);

// At 100 pixels a paragraph, the extent follows from the count: 20 stripes are 2000 pixels high.
// The alternating colours make a wrong scroll offset visible.
constexpr char stripes_sheet[] = "html { background: white; } p { margin: 0; height: 100px; }"
                                 "p:nth-child(odd) { background: red; } p:nth-child(even) { background: blue; }";

// The number in each paragraph tells stripes of the same colour apart, so that even a picture
// shifted by 200 pixels differs.
std::string stripes(int count) {
    std::string markup;
    for (int i = 0; i < count; ++i)
        markup += "<p>" + std::to_string(i) + "</p>";
    return markup;
}

TEST(host_window, paints_its_document_and_what_changes_in_it) {
    live_window window("div { width: 40px; height: 20px; background: #f00; } div:hover { background: #00f; }",
                       "<div/>");
    // The bounds include their last pixel, so a box of 40 by 20 ends at 39 and 19, and the next
    // check at x = 40 reads the first pixel beside it.
    EXPECT_EQ(window.capture().bounds_of(red), gfx::rect(0, 0, 39, 19));
    EXPECT_EQ(window.capture().at({40, 0}), GetSysColor(COLOR_WINDOW));

    window.move_mouse({10, 10});
    EXPECT_EQ(window.capture().bounds_of(blue), gfx::rect(0, 0, 39, 19));

    // Only the tracking timer can tell that the mouse has gone.
    window.move_mouse({-50, -50});
    EXPECT_TRUE(pump_until([&] { return !window["div"].has_state(dom::element_state::hover); }));
    EXPECT_EQ(window.capture().count_of(blue), 0);
}

TEST(host_window, shows_scroll_bars_after_a_load_and_a_resize) {
    // Two stripes take 200 pixels: they fit at first, overflow a height of 150 and fit again at
    // 300. The bar must therefore come and go by resizing alone, without another load.
    live_window window(stripes_sheet, stripes(2));
    EXPECT_FALSE(view::has_style(window.handle(), WS_VSCROLL));
    MoveWindow(window.handle(), 0, 0, 400, 150, TRUE);
    window.settle();
    EXPECT_TRUE(view::has_style(window.handle(), WS_VSCROLL));
    EXPECT_FALSE(view::has_style(window.handle(), WS_HSCROLL));
    // The paragraph is narrower by the bar, which shows that the page was laid out again after the
    // bar appeared.
    EXPECT_EQ(window["p"].size.width, 400 - GetSystemMetrics(SM_CXVSCROLL));
    MoveWindow(window.handle(), 0, 0, 400, 300, TRUE);
    window.settle();
    EXPECT_FALSE(view::has_style(window.handle(), WS_VSCROLL));

    window.load_body(stripes_sheet, stripes(20));
    EXPECT_TRUE(view::has_style(window.handle(), WS_VSCROLL));
}

// The horizontal bar takes height from a block as tall as the window, which then still fits without a vertical bar.
TEST(host_window, fits_its_bars_to_the_extent_of_the_latest_layout) {
    live_window window("html, body { margin: 0; height: 100%; } div { width: 600px; height: 100%; }", "<div/>");
    MoveWindow(window.handle(), 0, 0, 400, 300, TRUE);
    window.settle();
    EXPECT_TRUE(view::has_style(window.handle(), WS_HSCROLL));
    EXPECT_FALSE(view::has_style(window.handle(), WS_VSCROLL));
    EXPECT_EQ(window["div"].size.height, 300 - GetSystemMetrics(SM_CYHSCROLL));

    // Taller by the bar's height, the block needs both bars.
    window.load_body("html, body { margin: 0; } div { width: 600px; height: 290px; }", "<div/>");
    EXPECT_TRUE(view::has_style(window.handle(), WS_HSCROLL));
    // The width of 600 brings the horizontal bar, and that bar leaves less than the block's 290 of
    // the window's 300 pixels once it is more than 10 pixels high.
    EXPECT_TRUE(view::has_style(window.handle(), WS_VSCROLL));
}

/// The paint messages that the windows of this thread get while it is alive, sent or dispatched.
class paint_counter {
public:
    // This hook is shown the messages that are sent to a window, but not those that
    // DispatchMessageW delivers. settle() counts the latter itself, so the two counts add up
    // without counting a paint twice. No module handle is needed for a hook on a thread of the
    // same process.
    paint_counter() : hook_(SetWindowsHookExW(WH_CALLWNDPROC, count_sent, nullptr, GetCurrentThreadId())) {}
    // The hook is removed once, by the one object that set it; a copy would remove it a second
    // time.
    paint_counter(const paint_counter&) = delete;
    paint_counter& operator=(const paint_counter&) = delete;
    ~paint_counter() { UnhookWindowsHookEx(hook_); }

    /// Dispatches what is in the queue, counting its paints, and answers all counted so far.
    int settle() {
        // WM_PAINT is handed out for as long as part of a window is invalid, so this loop ends
        // only when each window has validated what it painted.
        for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
            paints_ += message.message == WM_PAINT;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return paints_;
    }

private:
    static LRESULT CALLBACK count_sent(int code, WPARAM wparam, LPARAM lparam) {
        // For another code `lparam` need not point to a CWPSTRUCT, so the code is tested before
        // the cast. The call is passed on in either case, as other hooks may be waiting for it.
        if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lparam)->message == WM_PAINT)
            ++paints_;
        return CallNextHookEx(nullptr, code, wparam, lparam);
    }

    // The count lives on from one counter to the next; callers subtract an earlier result of
    // settle().
    static inline int paints_ = 0;
    HHOOK hook_;
};

TEST(host_window, paints_a_load_once_with_its_bars_in_place) {
    const int bar = GetSystemMetrics(SM_CXVSCROLL), band = GetSystemMetrics(SM_CYHSCROLL);
    const struct {
        const char* label;
        std::string sheet, body;
        bool vertical, horizontal;
    } loads[] = {
        {"short", stripes_sheet, stripes(2), false, false},
        {"tall", stripes_sheet, stripes(20), true, false},
        {"wide", "div { width: 900px; height: 50px; }", "<div/>", false, true},
        {"tall and wide", "div { width: 900px; height: 900px; }", "<div/>", true, true},
        // A page longer than the range, which Windows stores cut to the range.
        {"a little shorter than the window", "div { height: 290px; }", "<div/>", false, false},
    };
    for (const auto& [label, sheet, body, vertical, horizontal] : loads) {
        live_window window;
        paint_counter counter;
        // Takes the paints of the new, empty window out of the way, so that the difference below
        // belongs to the load alone.
        const int before = counter.settle();
        window.view().load_html(tool::as_bytes(test::document_with_body(sheet, body)), test::page::default_url);
        // A bar that came only after the first paint would change the client area and bring a
        // second one.
        EXPECT_EQ(counter.settle() - before, 1) << label;
        EXPECT_EQ(view::has_style(window.handle(), WS_VSCROLL), vertical) << label;
        EXPECT_EQ(view::has_style(window.handle(), WS_HSCROLL), horizontal) << label;
        // Each bar takes its thickness from the other dimension: a vertical bar narrows the root
        // and a horizontal one lowers it.
        EXPECT_EQ(window.view().root_element()->size,
                  gfx::size(400 - (vertical ? bar : 0), 300 - (horizontal ? band : 0)))
            << label;
    }
}

/// Counts the paint messages that one window gets, however they come: dispatched, sent, or by a bring-up-to-date.
class window_paints {
public:
    // Puts `counting` in place of the window's procedure. `procedure_` has to be set before the
    // next message reaches the window, since `counting` passes everything on through it.
    explicit window_paints(HWND window)
        : window_(window), previous_(reinterpret_cast<WNDPROC>(
                               SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&counting)))) {
        procedure_ = previous_;
    }
    window_paints(const window_paints&) = delete;
    window_paints& operator=(const window_paints&) = delete;
    // Puts back the procedure found at the start. Objects that replace the procedure of the same
    // window must therefore end in the reverse order of their making.
    ~window_paints() { SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_)); }

    static inline int count = 0;

private:
    static LRESULT CALLBACK counting(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        count += message == WM_PAINT;
        // What SetWindowLongPtrW returned may be a handle that stands for a procedure and not its
        // address, so it is called through CallWindowProcW and not directly.
        return CallWindowProcW(procedure_, window, message, wparam, lparam);
    }

    // Shared by all objects of the class, so one window at a time can be counted.
    static inline WNDPROC procedure_ = nullptr;
    HWND window_;
    WNDPROC previous_;
};

TEST(host_window, repaints_once_for_all_the_ticks_of_a_frame_s_timers_that_fall_due_together) {
    // Each tick of these changes what its element shows. A tick of the shared timer that delivers many of them brings
    // the window up to date once, after them all, and not after each.
    constexpr int elements = 40;
    const test::scratch_folder folder;
    std::string items;
    for (int i = 0; i < elements; ++i)
        items += "<i></i>";
    const std::string framed =
        "file:///" +
        folder
            .write("ticking.htm", "<style>i { display: block; height: 2px; assigned!: self.start-timer(10); "
                                  "timer!: self.ticks = self.ticks ? int(self.ticks) + 1 # 1, "
                                  "self:checked = !self:checked; } "
                                  "i:checked { height: 3px; }</style>" +
                                      items)
            .generic_string();
    live_window window("frame { display: block; height: 100px; }", "<frame src='" + framed + "'></frame>");
    // Sums the `ticks` attributes of the frame's elements. An element that has not ticked yet, or
    // a frame that has not loaded, adds 0, so it can be asked from the start.
    const auto ticked = [&] {
        int ticks = 0;
        view::visit_matches(
            *window.view().root_element(), L"frame i",
            [&](dom::element& item) {
                ticks += item.attributes.get_int(html::attribute_atom("ticks"), 0);
                // Returning false keeps the visit going to the next match, which a sum over all of
                // them needs.
                return false;
            },
            true);
        return ticks;
    };
    // Waits for as many ticks as there are elements, so that the paints of the load and of the
    // first styles are past before counting begins.
    ASSERT_TRUE(pump_until([&] { return ticked() >= elements; }));

    const window_paints counter(window.handle());
    const int paints_before = window_paints::count, ticks_before = ticked();
    // Ten rounds of 40 elements make at least 400 further ticks, enough for a late paint or two
    // not to matter.
    ASSERT_TRUE(pump_until([&] { return ticked() - ticks_before >= 10 * elements; }));
    const int paints = window_paints::count - paints_before, ticks = ticked() - ticks_before;
    EXPECT_GT(paints, 0);
    // With 400 ticks at most 49 paints pass. One paint for each shared tick would give about 10,
    // and one for each element's tick about 400. The check above for more than 0 keeps a window
    // that does not paint from passing.
    EXPECT_LT(paints * 8, ticks) << paints << " paints for " << ticks << " ticks";
}

/// Dispatches the thread's messages, as a dialog of the host's would, until `done` or `milliseconds` pass.
bool run_loop_until(const std::function<bool()>& done, ULONGLONG milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    // The deadline bounds the loop even if `done` never comes true, so a failure ends the test and
    // does not hang it.
    while (!done() && GetTickCount64() < deadline) {
        if (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    // Asks once more, so that what the last dispatched message brought about still counts when the
    // deadline has passed by then.
    return done();
}

TEST(host_window, delivers_what_is_posted_within_a_message_loop_that_a_posted_event_runs) {
    // A handler of a posted event runs a loop of its own, as a host's dialog does: what is posted meanwhile, by the
    // handler or by the host's own timer that the loop dispatches, goes within that loop, not once the loop ends.
    static std::function<void()> host_tick;
    for (const bool from_loop : {false, true}) {
        live_window window("", "<div></div><p></p>");
        window.settle();
        bool delivered = false, within_loop = false, ran = false;
        const auto post = [&] { window.view().post_element_event(window["p"], behavior::event_code{201}); };
        // A timer procedure is a plain function and cannot capture, so it reaches this round's
        // `post` through the static.
        host_tick = post;
        // Event 200 on the `div` starts the nested loop, and event 201 on the `p` is the one that
        // has to arrive within it.
        test::spy::on(window["p"]).behavior_event = [&](dom::element&, dom::behavior_event& event) {
            delivered = delivered || event.is(behavior::event_code{201});
            return false;
        };
        test::spy::on(window["div"]).behavior_event = [&](dom::element&, dom::behavior_event& event) {
            if (!event.is(behavior::event_code{200}))
                return false;
            constexpr UINT_PTR host_timer = 77;
            if (from_loop) {
                SetTimer(window.frame(), host_timer, 10, [](HWND frame, UINT, UINT_PTR id, DWORD) {
                    // A window timer repeats until it is killed; without this the event would be
                    // posted again every 10 ms.
                    KillTimer(frame, id);
                    host_tick();
                });
            } else {
                post();
            }
            // False if the 2000 ms ran out first. An event that arrives only after the loop sets
            // `delivered` but not `within_loop`, which tells a late delivery from a lost one.
            within_loop = run_loop_until([&] { return delivered; }, 2000);
            // Covers a loop that ended before the timer ticked; when the timer is gone already,
            // the call merely fails.
            KillTimer(window.frame(), host_timer);
            ran = true;
            return false;
        };
        window.view().post_element_event(window["div"], behavior::event_code{200});
        ASSERT_TRUE(pump_until([&] { return ran; }));
        EXPECT_TRUE(within_loop) << from_loop;
        EXPECT_TRUE(delivered) << from_loop;
    }
    // The function refers to variables of the last round, which have ended, so it must not stay
    // callable.
    host_tick = nullptr;
}

TEST(host_window, delivers_what_a_drain_leaves_after_a_message_loop_whose_own_drain_rested) {
    // A drain within the loop of a posted event's handler posts more while the host's timers wait, so the next drain
    // rests; the loop ends first. The outer handler then changes a class, whose rule runs a script once the outer
    // drain has laid the page out: it runs without waiting for the user's next move.
    live_window window("span.go { assigned!: self.n = int(self.n) + 1; }", "<div></div><p></p><span></span>");
    window.settle();
    int inner = 0;
    bool ran = false;
    constexpr UINT_PTR host_timer = 78;
    test::spy::on(window["p"]).behavior_event = [&](dom::element&, dom::behavior_event& event) {
        // Just the first event posts another one; without the count each delivery would bring the
        // next, without end.
        if (event.is(behavior::event_code{201}) && ++inner == 1) {
            SetTimer(window.frame(), host_timer, 1, [](HWND, UINT, UINT_PTR, DWORD) {});
            // A window timer waits at least 10 ms whatever shorter time is asked for, and the
            // clock advances in steps of up to about 16 ms. After 30 ms the host's timer is surely
            // due.
            Sleep(30);
            window.view().post_element_event(window["p"], behavior::event_code{201});
        }
        return false;
    };
    test::spy::on(window["div"]).behavior_event = [&](dom::element&, dom::behavior_event& event) {
        if (!event.is(behavior::event_code{200}))
            return false;
        window.view().post_element_event(window["p"], behavior::event_code{201});
        // Ends with the first delivery, while the second event, posted by that delivery, may still
        // be waiting.
        run_loop_until([&] { return inner > 0; }, 2000);
        KillTimer(window.frame(), host_timer);
        // Gives the `span` the class whose rule counts a run in `n`.
        window["span"].set_attribute(html::attr::class_, L"go");
        ran = true;
        return false;
    };
    window.view().post_element_event(window["div"], behavior::event_code{200});
    ASSERT_TRUE(pump_until([&] { return ran; }));
    const auto runs = [&] { return window["span"].attributes.get_int(html::attribute_atom("n"), 0); };
    // No input is sent here. The script has to run on the messages that are already on their way,
    // and exactly once.
    EXPECT_TRUE(pump_until([&] { return runs() == 1; })) << runs();
}

/// Keeps the thread busy for `milliseconds` by the clock of the machine.
void keep_busy_for(double milliseconds) {
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    // The counter is read before the first comparison, so `now` has a value there. Multiplying as
    // a double keeps the product from overflowing an integer.
    do {
        QueryPerformanceCounter(&now);
    } while (static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart) <
             milliseconds);
}

TEST(host_window, lets_what_comes_after_a_drain_that_delivered_in_a_moment_come_at_once) {
    // Each drain delivers one finished request, which takes 2 ms; what is posted after it, with nothing else waiting,
    // is delivered with what is in the queue. The thread's own time, counted in the clock's ticks of 10 or 15.6 ms,
    // would make a drain that crossed a tick one that took longer than a window timer's shortest wait, and rest.
    live_window window("", "<div></div><p></p>");
    window.settle();
    bool arrived = false;
    test::spy::on(window["div"]).data = [&](dom::element&, view::data_request&) {
        keep_busy_for(2);
        arrived = true;
        return true;
    };
    int posted = 0;
    test::spy::on(window["p"]).behavior_event = [&](dom::element&, dom::behavior_event& event) {
        posted += event.is(behavior::event_code{201});
        return false;
    };
    constexpr int rounds = 100;
    int late = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto request = tool::make_handle<view::data_request>("data:one", view::data_kind::element_data);
        // Sends the answer to the `div`, whose spy takes the 2 ms.
        request->requesting_element = &window["div"];
        arrived = false;
        window.view().request_finished(*request);
        ASSERT_TRUE(pump_until([&] { return arrived; }));
        // Empties the queue, so that nothing but the event posted next is waiting.
        window.settle();
        const int before = posted;
        window.view().post_element_event(window["p"], behavior::event_code{201});
        // Dispatches what is in the queue but does not wait for timers to fall due. An event put
        // off by a resting drain is still undelivered afterwards and counts as late.
        window.settle();
        if (posted == before) {
            ++late;
            // Waits for the late event, so that it is not taken for the delivery of the next
            // round.
            ASSERT_TRUE(pump_until([&] { return posted > before; }));
        }
    }
    // A machine busy with other work may stretch a drain now and then.
    EXPECT_LE(late, rounds / 20);
}

// The `div`'s timer starts the circle by making `i` an `a`. That makes `b` an `a`, which makes `i`
// a `b`, which makes `b` a `b`, which makes `i` an `a` again. Each time round, `n` grows by 2.
TEST(host_window, paints_what_scripts_that_post_each_other_from_drain_to_drain_change) {
    // Each run gives the other element the other rule, and another colour, without end; nothing else runs. What they
    // change shows while they go on.
    live_window window("i, b { display: block; height: 20px; } i.a, b.a { background: red; }"
                       "i.b, b.b { background: blue; }"
                       "i.a { assigned!: $1(b).class = \"a\", $1(b).n = int($1(b).n) + 1; }"
                       "i.b { assigned!: $1(b).class = \"b\", $1(b).n = int($1(b).n) + 1; }"
                       "b.a { assigned!: $1(i).class = \"b\"; } b.b { assigned!: $1(i).class = \"a\"; }"
                       "div { assigned!: self.start-timer(100); timer!: self.stop-timer(), $1(i).class = \"a\"; }",
                       "<div></div><i></i><b></b>");
    const auto runs = [&] { return std::atoi(window["b"].attributes.get_narrow(html::attribute_atom("n")).c_str()); };
    ASSERT_TRUE(pump_until([&] { return runs() > 0; }));
    const window_paints counter(window.handle());
    const int paints_before = window_paints::count, runs_before = runs();
    // Windows hands out WM_PAINT only when no other message is posted, so scripts that kept a
    // message waiting at all times would starve it. Three paints within the wait show that they
    // leave room.
    ASSERT_TRUE(pump_until([&] { return window_paints::count - paints_before >= 3; }));
    // Shows that the scripts were still running while those paints came; a circle that had stopped
    // would be painted with ease.
    EXPECT_GT(runs(), runs_before);
}

TEST(host_window, starts_the_timers_of_a_served_frame_whatever_the_page_s_timer_does_while_it_loads) {
    // The frame's elements start their timers as they get their style, when the frame's document comes in: in a drain
    // of its own, or within a tick of the page's timer, with or without what the ticks post waiting.
    constexpr int starters = 10;
    // The second timer changes nothing but an attribute; the third toggles a state whose rule runs
    // a script, so its ticks bring further work with them.
    const char* const page_timers[] = {
        "",
        "div { assigned!: self.start-timer(5); timer!: self.n = int(self.n) + 1; }",
        "div { assigned!: self.start-timer(5); timer!: $1(s):checked = !$1(s):checked; }"
        "s:checked { assigned!: self.n = int(self.n) + 1; }",
    };
    for (const char* const page_timer : page_timers) {
        // Declared ahead of the window, so it outlives the window and the requests that the window
        // makes.
        test::http_server server;
        std::string items;
        for (int i = 0; i < starters; ++i)
            items += "<p></p>";
        server.serve("/framed.htm", "text/html",
                     "<style>p { assigned!: self.start-timer(20); timer!: self.n = int(self.n) + 1; }</style>" + items);
        live_window window(std::string("frame { display: block; height: 100px; }") + page_timer,
                           "<div></div><s></s><frame src='" + server.url("/framed.htm") + "'></frame>");
        const auto ticking = [&] {
            int ticked = 0;
            view::visit_matches(
                *window.view().root_element(), L"frame p",
                [&](dom::element& item) {
                    // An element counts from its second tick on, so a timer that fired once and
                    // then stopped does not pass.
                    ticked += item.attributes.get_int(html::attribute_atom("n"), 0) >= 2;
                    return false;
                },
                true);
            return ticked;
        };
        EXPECT_TRUE(pump_until([&] { return ticking() == starters; })) << ticking() << ' ' << page_timer;
    }
}

TEST(host_window, repaints_nothing_for_bars_that_stay_as_they_are) {
    // Two stripes fit the window and twenty do not, so the call is tried once without the vertical
    // bar and once with it.
    for (const int count : {2, 20}) {
        live_window window(stripes_sheet, stripes(count));
        RECT dirty{};
        // An update region left over from the load would make the check after the call
        // meaningless, so the test stops here if there is one.
        ASSERT_FALSE(GetUpdateRect(window.handle(), &dirty, FALSE)) << count;
        window.view().root_element()->update_scrollbars(window.view());
        EXPECT_FALSE(GetUpdateRect(window.handle(), &dirty, FALSE)) << count;
    }
}

// The paint asks the window for its size once, and again after anything that may have changed it.
TEST(host_window, sees_a_size_that_changes_while_it_paints) {
    live_window window("div { height: 20px; }", "<div/>");
    std::vector<gfx::size> seen;
    test::spy::on(window["div"]).draw = [&](dom::element&) {
        // The resize leads to another paint, which comes through this spy again; just the first
        // one measures and resizes.
        if (seen.empty()) {
            seen.push_back(window.view().size());
            // SetWindowPos tells the window of its new size before it returns, so the size asked
            // for next, still within the same paint, has to be the new one.
            SetWindowPos(window.handle(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            seen.push_back(window.view().size());
        }
        return false;
    };
    const gfx::size before = view::client_rect_of(window.handle()).size();
    InvalidateRect(window.handle(), nullptr, FALSE);
    // UpdateWindow paints at once, without the queue, but only if something is invalid, hence the
    // call before it.
    UpdateWindow(window.handle());
    EXPECT_THAT(seen, ElementsAre(before, view::client_rect_of(window.handle()).size()));
    EXPECT_NE(seen.back(), before);
}

/// Each bar of a window too low for both takes the room of the other, which must not go on from one paint to the next.
TEST(host_window, settles_its_scroll_bars_when_it_is_too_small_for_both) {
    for (const gfx::size size : {gfx::size{106, 18}, gfx::size{18, 106}, gfx::size{19, 19}, gfx::size{1, 1}}) {
        live_window window("div { width: 300px; height: 300px; }", "<div/>", {{100, 100}, size});
        MoveWindow(window.handle(), 0, 0, size.width, size.height, TRUE);
        int paints = 0;
        // Bars that keep changing each other would bring paints without end. The loop gives up at
        // 20, and reaching 20 is the failure; a window that settles empties its queue earlier.
        for (MSG message; paints < 20 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
            paints += message.message == WM_PAINT;
            DispatchMessageW(&message);
        }
        EXPECT_LT(paints, 20) << size.width << "x" << size.height;
    }
}

TEST(host_window, scrolls_to_the_pixels_of_a_full_repaint) {
    live_window window(stripes_sheet, stripes(20));
    const auto expect_at = [&](int y) {
        EXPECT_EQ(window.view().scroll_position().y, y);
        // The picture that scrolling left on the window is taken before `repaint` draws everything
        // anew. Taken after it, the two would be equal whatever the scroll had done.
        const test::picture scrolled = window.capture();
        EXPECT_TRUE(scrolled == window.repaint()) << y;
    };
    window.press(VK_END);
    // 20 stripes of 100 pixels less the window's height of 300 leave 1700 as the last position.
    expect_at(1700);
    SendMessageW(window.handle(), WM_VSCROLL, SB_TOP, 0);
    expect_at(0);
    window.view().scroll_element_to({0, 70}, window["html"], dom::scroll_mode::plain, false);
    // 70 is not a multiple of the stripes' height, so a stripe is cut at the top edge.
    expect_at(70);
}

TEST(host_window, scrolls_an_element_to_the_pixels_of_a_full_repaint) {
    live_window window(stripes_sheet + std::string("div { margin: 20px; padding: 5px; height: 200px; overflow: auto;"
                                                   "background: white; }"),
                       "<div>" + stripes(10) + "</div>");
    // One position for each way of scrolling. Both lie within the 1000 - 200 = 800 pixels that the
    // content extends beyond the box.
    for (const auto& [y, mode] : {std::pair{70, dom::scroll_mode::plain}, {130, dom::scroll_mode::smooth}}) {
        window.view().scroll_element_to({0, y}, window["div"], mode, false);
        EXPECT_EQ(window["div"].scroll_position().y, y);
        const test::picture scrolled = window.capture();
        EXPECT_TRUE(scrolled == window.repaint()) << y;
    }
}

TEST(smooth_scroll, slows_down_and_shows_no_more_than_the_visible_extent) {
    std::vector<int> frames;
    // The distance of -500 is cut to the visible extent of 19 and keeps its sign. The frames then
    // come nearer to 0 by 2, 2, 1 and 1. The limit of 5 ends the loop, as the axis would still
    // have 12 or so to go.
    for (view::smooth_scroll_axis axis(-500, 19); axis.remaining() != 0 && frames.size() < 5; axis.advance())
        frames.push_back(axis.remaining());
    EXPECT_THAT(frames, ElementsAre(-19, -17, -15, -14, -13));
}

TEST(host_window, turns_real_input_into_events) {
    std::vector<mouse_code> seen;
    std::wstring typed;
    live_window window("div { width: 100px; height: 100px; }", "<div tabindex=0></div>");
    test::spy& spy = test::spy::on(window["div"]);
    spy.mouse = [&](dom::element&, view::mouse_event& event) {
        // Leaves out the events on their way down to the element and folds repeats of the same
        // code into one, so a long row of moves or idles stays a single entry.
        if (!event.sinking() && (seen.empty() || seen.back() != event.code()))
            seen.push_back(event.code());
        return false;
    };
    spy.key = [&](dom::element&, view::key_event& event) {
        if (event.is(view::key_code::character))
            typed += static_cast<wchar_t>(event.key);
        return false;
    };

    window.click({10, 10});
    // A superset, because moves and other codes may come in between, depending on how Windows
    // reports the real mouse.
    EXPECT_THAT(seen, testing::IsSupersetOf({mouse_code::enter, mouse_code::down, mouse_code::up}));
    EXPECT_EQ(window.view().focus_element(), &window["div"]);
    EXPECT_TRUE(pump_until([&] { return std::ranges::count(seen, mouse_code::idle) != 0; }));
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    EXPECT_TRUE(pump_until([&] { return std::ranges::count(seen, mouse_code::hold_tick) != 0; }));
    // The button is one of the session, not of this window: left pressed, it would disturb the
    // keys below and later tests.
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);

    // The host may rewrite a character, or swallow it.
    window.on_notice = [](NMHDR& record) {
        // Adds one to each character and swallows the one that becomes `c`: `a` arrives as `b`,
        // `b` is lost, `c` arrives as `d`, which gives "bd". The code is tested first, since other
        // records are not an NMCHAR.
        return record.code == static_cast<UINT>(NM_CHAR) && ++reinterpret_cast<NMCHAR&>(record).ch == 'c';
    };
    for (const int key : {'A', 'B', 'C'})
        window.press(key);
    EXPECT_EQ(typed, L"bd");
}

/// What on-screen keyboards, speech input and automation send: all strokes of a chord in one batch.
void send_in_one_batch(std::initializer_list<std::pair<WORD, DWORD>> strokes) {
    std::vector<INPUT> batch;
    for (const auto& [key, change] : strokes) {
        INPUT& input = batch.emplace_back();
        if (key == VK_LBUTTON) {
            input.type = INPUT_MOUSE;
            // The second value of a stroke is a mouse flag for the button and a key flag
            // otherwise, where 0 means pressed.
            input.mi.dwFlags = change;
        } else {
            input.type = INPUT_KEYBOARD;
            input.ki = {.wVk = key, .dwFlags = change};
        }
    }
    // SendInput returns how many strokes it took, which is fewer when input is blocked. The
    // assertion leaves this function only, not the test that called it.
    ASSERT_EQ(SendInput(static_cast<UINT>(batch.size()), batch.data(), sizeof(INPUT)), batch.size());
}

TEST(host_window, gives_each_event_the_modifiers_of_its_own_message) {
    std::vector<std::string> seen;
    live_window window("div { width: 100px; height: 100px; }", "<div tabindex=0></div>");
    window.view().set_focus(&window["div"]);
    test::spy& spy = test::spy::on(window["div"]);
    // Writes an entry as label, key or buttons, and modifiers: "down 65+2" is the key A with
    // Shift.
    const auto note = [&](const char* what, int key, int key_state) {
        seen.push_back(what + std::to_string(key) + "+" + std::to_string(key_state));
    };
    spy.key = [&](dom::element&, view::key_event& event) {
        if (!event.sinking() && event.code() != view::key_code::up)
            note(event.code() == view::key_code::down ? "down " : "char ", event.key, event.key_state);
        // Taken, so that Alt lets no menu open.
        return event.key == 'D';
    };
    spy.mouse = [&](dom::element&, view::mouse_event& event) {
        if (!event.sinking() && (event.is(mouse_code::down) || event.is(mouse_code::up)))
            note(event.is(mouse_code::down) ? "press " : "release ", event.buttons, event.key_state);
        return false;
    };
    window.move_mouse({10, 10});
    send_in_one_batch({{VK_SHIFT, 0},
                       {'A', 0},
                       {'A', KEYEVENTF_KEYUP},
                       {VK_SHIFT, KEYEVENTF_KEYUP},
                       {'B', 0},
                       {'B', KEYEVENTF_KEYUP},
                       {VK_MENU, 0},
                       {'D', 0},
                       {'D', KEYEVENTF_KEYUP},
                       {VK_MENU, KEYEVENTF_KEYUP},
                       {VK_CONTROL, 0},
                       {VK_LBUTTON, MOUSEEVENTF_LEFTDOWN},
                       {VK_LBUTTON, MOUSEEVENTF_LEFTUP},
                       {VK_CONTROL, KEYEVENTF_KEYUP},
                       {VK_LBUTTON, MOUSEEVENTF_LEFTDOWN},
                       {VK_LBUTTON, MOUSEEVENTF_LEFTUP}});
    window.settle();
    // In the last number Control is 1, Shift 2 and Alt 4. The whole batch is over before the first
    // message is read, so the keyboard's present state would show no modifier at all. The expected
    // values therefore hold only if each event uses the state that belonged to its own message:
    // the first click has Control, the second has not.
    EXPECT_THAT(seen,
                ElementsAre("down 16+2", "down 65+2", "char 65+2", "down 66+0", "char 98+0", "down 18+4", "down 68+4",
                            "char 100+4", "down 17+1", "press 1+1", "release 1+1", "press 1+0", "release 1+0"));
}

int menu_keys = 0;

// Counts the requests for the window menu and answers them itself. Passed on, such a request would
// open the menu, whose own message loop would hold up the test.
LRESULT CALLBACK count_menu_keys(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Windows uses the lowest four bits of this parameter for itself, so they are masked off
    // before the comparison.
    if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_KEYMENU) {
        ++menu_keys;
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

TEST(host_window, opens_the_window_menu_on_alt_alone_and_not_after_a_key_that_it_took_with_alt) {
    live_window window("div { height: 100px; }", "<div tabindex=0></div>");
    window.view().set_focus(&window["div"]);
    test::spy::on(window["div"]).key = [](dom::element&, view::key_event& event) {
        // Takes the press and the release of the Down key but no character. Alt itself and the Up
        // key are left to the window.
        return !event.is(view::key_code::character) && event.key == VK_DOWN;
    };
    SetWindowLongPtrW(window.frame(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&count_menu_keys));
    // Sends the strokes one by one, lets the window answer them and returns the menu requests of
    // this group alone, as the count starts from 0.
    const auto keys = [&](std::initializer_list<std::pair<int, DWORD>> strokes) {
        menu_keys = 0;
        for (const auto& [key, change] : strokes)
            keybd_event(static_cast<BYTE>(key), 0, change, 0);
        window.settle();
        return menu_keys;
    };

    EXPECT_EQ(keys({{VK_MENU, 0}, {VK_MENU, KEYEVENTF_KEYUP}}), 1);
    EXPECT_EQ(keys({{VK_MENU, 0}, {VK_DOWN, 0}, {VK_DOWN, KEYEVENTF_KEYUP}, {VK_MENU, KEYEVENTF_KEYUP}}), 0);
    // Here Alt is released before the key that was taken with it; the order of the releases must
    // make no difference.
    EXPECT_EQ(keys({{VK_MENU, 0}, {VK_DOWN, 0}, {VK_MENU, KEYEVENTF_KEYUP}, {VK_DOWN, KEYEVENTF_KEYUP}}), 0);
    // Alt alone opens the menu again, so a key taken earlier leaves nothing behind.
    EXPECT_EQ(keys({{VK_MENU, 0}, {VK_MENU, KEYEVENTF_KEYUP}}), 1);
    // The element does not take the Up key, yet a key pressed between Alt's press and release also
    // keeps the menu shut.
    EXPECT_EQ(keys({{VK_MENU, 0}, {VK_UP, 0}, {VK_UP, KEYEVENTF_KEYUP}, {VK_MENU, KEYEVENTF_KEYUP}}), 0);
    SetWindowLongPtrW(window.frame(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
}

TEST(host_window, asks_for_a_context_menu_by_keyboard_only_at_minus_one) {
    std::vector<std::string> asked;
    // The window begins at -50, -50, so that the screen point -40, -40 is a place in it, over `a`.
    // Negative coordinates by themselves must not pass for a request by keyboard.
    live_window window("div { height: 100px; }", "<div id=a></div><div id=b tabindex=0></div>",
                       {gfx::point{-50, -50}, gfx::size{400, 300}});
    window.view().set_focus(&window["#b"]);
    test::spy::on(window.view()).behavior_event = [&](dom::element&, dom::behavior_event& event) {
        if (event.is(behavior::event_code::context_menu_request))
            asked.push_back(test::name_of(event.target));
        return false;
    };
    window.view().mouse_input(mouse_code::move, 0, 0, {10, 10});
    SendMessageW(window.handle(), WM_CONTEXTMENU, 0, MAKELPARAM(-40, -40));
    // -1, -1 is how Windows marks a request by keyboard. It goes to the focused `b`, although the
    // mouse is over `a`.
    SendMessageW(window.handle(), WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
    EXPECT_THAT(asked, ElementsAre("a", "b"));
}

TEST(host_window, tells_its_document_only_to_the_engine) {
    live_window window("", "<p>x</p>");
    EXPECT_EQ(view::document_of_window(window.handle()), window.view().root_element());
    EXPECT_EQ(view::document_of_window(window.frame()), nullptr);

    dom::element* slot = nullptr;
    // The window answers that it is one of the engine's, but leaves the pointer that it is offered
    // as it was, although document_of_window finds the document above.
    EXPECT_EQ(SendMessageW(window.handle(), view::whois_message(), 0, reinterpret_cast<LPARAM>(&slot)),
              view::identification_answer);
    EXPECT_EQ(slot, nullptr);
}

TEST(host_window, lays_out_from_the_right_in_place_of_being_mirrored) {
    live_window window(live_window::default_place, WS_EX_LAYOUTRTL);
    window.load_body("div { width: 40px; height: 20px; background: red; }", "<div/>");
    EXPECT_FALSE(view::has_extended_style(window.handle(), WS_EX_LAYOUTRTL));
    // The style given at creation is gone, so pixels count from the left as usual, and the
    // document itself sets the box at the right: 400 - 40 = 360.
    EXPECT_EQ(window.capture().bounds_of(red), gfx::rect(360, 0, 399, 19));
}

TEST(host_window, survives_its_destruction_from_within_an_event) {
    live_window window("div { height: 100px; }", "<div/>");
    const HWND handle = window.handle();
    test::spy::on(window["div"]).mouse = [&](dom::element&, view::mouse_event& event) {
        // DestroyWindow returns nonzero on success, so the event also counts as handled, and the
        // engine goes back through its own calls with the window already gone.
        return event.is(mouse_code::down) && DestroyWindow(handle);
    };
    window.click({10, 10});
    EXPECT_FALSE(view::hwnd_registry::instance().find_view(handle));
    // The view object outlives its window, so it can still be asked, and has no document any more.
    EXPECT_EQ(window.view().root_element(), nullptr);
}

TEST(host_window, reads_the_modules_resources_of_five_kinds) {
    live_window window;
    const auto is_served = [&](const char* url) {
        return window.view().request_data(*tool::make_handle<view::data_request>(url, view::data_kind::html), true);
    };
    EXPECT_TRUE(is_served("res:master-css.css"));
    // Scheme, name and extension are found in capitals too.
    EXPECT_TRUE(is_served("RES:MASTER-CSS.HTM"));
    // A known name does not help with an extension of no served kind, just as a known extension
    // does not help with a missing name below.
    EXPECT_FALSE(is_served("res:master-css.txt"));
    EXPECT_FALSE(is_served("res:missing.htm"));
    EXPECT_FALSE(window.view().load_url(L"res:missing.htm"));
}

TEST(host_window, asks_once_for_a_cursor_and_keeps_its_id_without_one) {
    live_window window("", "<p>x</p>");
    window.notices.clear();
    const int id = window.view().cursor_for_url("res:one.cur");
    EXPECT_GE(id, view::first_data_cursor);
    EXPECT_EQ(window.view().cursor_for_url("res:two.cur"), id + 1);
    EXPECT_EQ(window.view().cursor_for_url("res:one.cur"), id);
    // Three calls but two notices: the repeated address is answered with the id that it has
    // already.
    EXPECT_THAT(window.notices, ElementsAre(api::nc_load_data, api::nc_load_data));
    // The host supplied no data, so there is no cursor behind the id, yet the id stays taken and
    // is not asked for again.
    EXPECT_EQ(view::cursor_by_id(id), nullptr);
}

TEST(host_window, owns_each_font_that_it_is_given) {
    const auto make_font = [] { return CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial"); };
    const HFONT first = make_font(), second = make_font();
    const auto give = [](HWND window, HFONT font) {
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    };
    {
        live_window window("", "<p>x</p>");
        give(window.handle(), first);
        // The same font again must be kept. A window that deleted its old font without comparing
        // would destroy the very one it has just been given.
        give(window.handle(), first);
        EXPECT_NE(GetObjectType(first), 0u);
        EXPECT_EQ(SendMessageW(window.handle(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(first));

        give(window.handle(), second);
        // GetObjectType gives 0 for a handle that is no longer an object, so the first font went
        // when the second took its place.
        EXPECT_EQ(GetObjectType(first), 0u);
        EXPECT_EQ(SendMessageW(window.handle(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(second));
    }
    // The window has ended with the block above, and the font that it still held has gone with it.
    EXPECT_EQ(GetObjectType(second), 0u);
}

/// Makes the window answer each request for a control with an edit box of 80 x 30 pixels, kept in `control`.
void host_edit_controls(live_window& window, HWND& control) {
    window.on_notice = [&control](NMHDR& record) {
        if (record.code == api::nc_create_control) {
            auto& request = reinterpret_cast<api::control_notification&>(record);
            // Hands the window to the engine and to the test at once. `control` is held by
            // reference and must live as long as the window asks. The box is made without
            // WS_VISIBLE, so it shows only once the engine shows it.
            request.control = control =
                CreateWindowW(L"EDIT", L"", WS_CHILD, 0, 0, 80, 30, request.parent, nullptr, nullptr, nullptr);
        }
        return 0;
    };
}

class host_controls : public testing::Test {
protected:
    host_controls() {
        // The answer has to be in place before the load, which is what asks for the control.
        host_edit_controls(window, control);
        window.load_body("widget { margin: 10px 20px; width: 90px; height: 40px; background: red; }"
                         ".gone { display: none; }",
                         "<div><widget type=native></widget></div>");
    }

    live_window window;
    HWND control = nullptr;
};

TEST_F(host_controls, stand_in_their_elements_box_with_its_font_and_colours) {
    ASSERT_TRUE(IsWindowVisible(control));
    // The control's rectangle is in screen coordinates; taking off the view's origin makes it
    // comparable with the element's box.
    EXPECT_EQ(view::window_rect_of(control) - window.view().client_origin(), window["widget"].content_box_in_view());
    // The style's 90 by 40 prevails over the 80 by 30 with which the host made the window.
    EXPECT_EQ(view::window_rect_of(control).size(), gfx::size(90, 40));
    // Asked about no space at all, the size does not fall to 0: it stays at one pixel by the
    // height of one line.
    EXPECT_EQ(view::control_client_size(control, {0, 0}), gfx::size(1, view::single_line_height(control)));
    EXPECT_NE(SendMessageW(control, WM_GETFONT, 0, 0), 0);
    // The edit box covers the centre of the element, so red there means that the control is
    // painted with the element's background.
    EXPECT_EQ(window.capture().at(window["widget"].content_box_in_view().center()), red);
}

TEST_F(host_controls, are_hidden_and_destroyed_with_their_element) {
    // Read while the control exists, since it cannot be asked for its font after its end.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    SetFocus(control);
    // Focus set by Windows on the control counts as focus on its element.
    EXPECT_EQ(window.view().focus_element(), &window["widget"]);

    window["div"].set_attribute(html::attr::class_, L"gone");
    window.view().flush();
    EXPECT_FALSE(IsWindowVisible(control));
    // A hidden window should not keep the keyboard, so the focus goes to the window of the view.
    EXPECT_EQ(GetFocus(), window.handle());

    window.load_body("", "");
    EXPECT_FALSE(IsWindow(control));
    // The font made for the control goes with it.
    EXPECT_EQ(GetObjectType(font), 0u);
}

// The window that the host made gives the element its intrinsic size: its height where the style sets none, and its
// width where the style asks for the content's.
TEST(host_control_sizes, follow_the_window_where_the_style_sets_none) {
    const struct {
        const char* sheet;
        gfx::size size;
    } cases[] = {
        {"", {400, 30}},
        {"widget { width: max-intrinsic }", {80, 30}},
        {"widget { width: min-intrinsic; margin-left: 1* }", {80, 30}},
        {"div { flow: horizontal } widget { width: max-intrinsic }", {80, 30}},
        {"widget { width: 120px; height: 50px }", {120, 50}},
    };
    for (const auto& [sheet, size] : cases) {
        live_window window;
        HWND control = nullptr;
        host_edit_controls(window, control);
        window.load_body(sheet, "<div><widget type=native></widget></div><p>after</p>");
        ASSERT_TRUE(control) << sheet;
        EXPECT_EQ(window["widget"].content_box_in_view().size(), size) << sheet;
        EXPECT_EQ(view::window_rect_of(control).size(), size) << sheet;
        // The paragraph has to start below the control, so the height counts in the flow and not
        // merely in the window's place.
        EXPECT_GE(window["p"].content_box_in_view().top, window["widget"].content_box_in_view().bottom) << sheet;
    }
}

} // namespace

namespace {

/// A timer's script that sets a state whose rule changes only the background repaints the window, wherever the
/// element lies: in the page, in a frame of a local or a served page, nested or scrolled, or in an include.
TEST(host_window, repaints_a_background_that_a_timer_s_state_changes_wherever_it_lies) {
    // Builds a page whose `#t` turns from blue to red 200 ms after it gets its style. `before` is
    // markup that pushes it down, `placed` adds declarations to its rule. The delay has to leave
    // time for the scroll and the first picture.
    const auto part = [](const std::string& before, const std::string& placed) {
        return "<html><body style='margin:0'><style>#t { width: 60px; height: 40px; background: #00f; " + placed +
               " assigned!: self.start-timer(200); timer!: self:checked = true; } #t:checked { background: #f00; }"
               "</style>" +
               before + "<div id=t></div></body></html>";
    };
    test::http_server server;
    server.serve("/part.htm", "text/html", part("", ""));
    const test::scratch_folder files;
    const auto local = [&](const char* name, const std::string& markup) {
        return "file:///" + files.write(name, markup).generic_string();
    };
    // In the low page 300 pixels stand ahead of the element, twice the height of the frame, so it
    // is out of sight until it is scrolled to.
    const std::string plain = local("part.htm", part("", "")),
                      low = local("low.htm", part("<div style='height:300px'></div>", "")),
                      placed = local("placed.htm", part("<p>x</p>", "position: absolute; left: 50px; top: 50px;"));
    const std::string frame = "<frame style='display:block; margin:20px; width:200px; height:150px' src='";
    const std::string nested =
        local("nested.htm", "<html><body style='margin:0'>" + frame + plain + "'></frame></body></html>");
    const struct {
        const char* name;
        std::string body;
        bool scrolled; ///< Scrolled so that the element shows, before its timer ticks.
    } places[] = {
        {"the page", part("", ""), false},
        {"a local frame", frame + plain + "'></frame>", false},
        {"a served frame", frame + server.url("/part.htm") + "'></frame>", false},
        {"an include", "<div style='margin:20px'><include src='" + plain + "'></include></div>", false},
        {"a scrolled frame", frame + low + "'></frame>", true},
        {"a frame in a frame", frame + nested + "'></frame>", false},
        {"a frame in a scrolled box",
         "<div style='height:150px; overflow:auto'><div style='height:300px'></div>" + frame + plain +
             "'></frame></div>",
         true},
        {"a positioned element in a frame", frame + placed + "'></frame>", false},
        {"a served include", "<div style='margin:20px'><include src='" + server.url("/part.htm") + "'></include></div>",
         false},
    };
    for (const auto& [name, body, scrolled] : places) {
        live_window window;
        window.load_body("", body);
        // Looked up anew at each use: the documents of frames and includes come in later, and
        // until then there is nothing to find.
        const auto target = [&] {
            return view::find_relative_element(window.view().root_element(), L"#t", false, true);
        };
        // Waits for a size as well, so that the element has been laid out before it is scrolled
        // to.
        ASSERT_TRUE(window.settle_until([&] { return target() && !target()->size.empty(); })) << name;
        if (scrolled)
            window.view().scroll_to_element(*target(), true, dom::scroll_mode::refresh);
        // Red this early would mean that the timer had already ticked, and the repaint to be
        // tested would have been missed.
        EXPECT_EQ(window.capture().count_of(red), 0) << name;
        ASSERT_TRUE(window.settle_until([&] { return target()->has_state(dom::element_state::checked); })) << name;
        // What the screen shows once the window has answered its messages is what a whole repaint shows.
        const test::picture shown = window.capture();
        EXPECT_GT(shown.count_of(red), 0) << name;
        // No blue may be left, so the element was painted over as a whole and not in part.
        EXPECT_EQ(shown.count_of(blue), 0) << name;
        // Drawn after `shown` was taken, so the full repaint cannot cover up what the timer's own
        // repaint left out.
        EXPECT_TRUE(shown == window.repaint()) << name;
    }
}

} // namespace
