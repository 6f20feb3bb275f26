#include "runner/scratch_folder.h"
#include "support/hang_guard.h"
#include "support/live_window.h"
#include "support/spy.h"
#include "view/animation/image_frame_player.h"
#include "view/host/animation_clock.h"
#include "view/host/window_queries.h"

#include <gmock/gmock.h>

namespace {

using test::page;

constexpr css::color black = css::rgb(0, 0, 0), white = css::rgb(255, 255, 255), red = css::rgb(255, 0, 0);

constexpr char blend_sheet[] =
    "div { width: 40px; height: 20px; background: white; transition: blend; } div:hover { background: black; }";

TEST(blend_transition, shows_fifteen_mixed_frames_and_then_the_new_look) {
    page p(blend_sheet, "<div/>");
    p.paint();
    p.move_mouse("div");
    EXPECT_EQ(p.pixel({5, 5}), white);
    p.advance(1);
    for (int n = 15; n >= 1; --n) {
        const int grey = 255 * (n * 255 / 16) / 256;
        EXPECT_EQ(p.pixel({5, 5}), css::rgb(grey, grey, grey)) << n;
        p.advance(12);
    }
    EXPECT_EQ(p.pixel({5, 5}), black);
    EXPECT_FALSE(p.view().has_animations());
}

TEST(blend_transition, ends_when_an_attribute_changes) {
    page p(blend_sheet, "<div/>");
    p.move_mouse("div");
    p.advance(20);
    ASSERT_TRUE(p.view().has_animations());
    p["div"].set_attribute(html::attr::title, L"other");
    p.advance(12);
    EXPECT_FALSE(p.view().has_animations());
}

TEST(blend_transition, is_clocked_by_its_window_and_leaves_no_timer) {
    test::live_window window(blend_sheet, "<div/>");
    EXPECT_FALSE(window.view().is_clock_running());
    window.move_mouse({5, 5});
    EXPECT_TRUE(window.view().is_clock_running());
    EXPECT_TRUE(test::pump_until([&] { return !window.view().is_clock_running(); }));
    EXPECT_EQ(window.capture().at({5, 5}), black);
}

TEST(slide_transition, shrinks_and_grows_what_the_new_style_hides_and_shows) {
    page p("div { transition: slide; } p { margin: 0; height: 100px; } div:collapsed > p { display: none; }",
           "<div><p>x</p></div><hr>");
    p.paint();
    for (const auto& [state, first_step, last] :
         {std::tuple{dom::element_state::collapsed, 90, 0}, {dom::element_state::expanded, 10, 100}}) {
        p["div"].set_state(p.view(), state);
        p.advance(1);
        EXPECT_EQ(p.box_of("div").height(), first_step);
        p.advance(1000);
        EXPECT_FALSE(p.view().has_animations());
        EXPECT_EQ(p["div"].size.height, last);
        EXPECT_FALSE(p["p"].animation());
    }
}

TEST(script_animation, is_stepped_at_the_delays_that_it_answers) {
    page p(R"(div { animation-start!: self.log = "s"; animation-end!: self.log = self.log + "e";
                    animation-step!: self.log = self.log + ".", return self.log == "s..." ? 0 # 40; })",
           "<div/>");
    const auto log = [&] { return p["div"].attributes.get_narrow(html::attribute_atom("log")); };
    p.view().start_animation(p["div"], view::animation_type::script, p.style_of("div"));
    p.advance(50);
    EXPECT_EQ(log(), "s..");
    p.advance(500);
    EXPECT_EQ(log(), "s...e");
    EXPECT_FALSE(p.view().start_animation(p["div"], view::animation_type{4}, p.style_of("div")));
}

gfx::animation_frame frame_of(css::color color, gfx::rect area, gfx::frame_disposal disposal) {
    const auto picture = tool::make_handle<gfx::argb_bitmap>(area.size());
    picture->fill_all(color);
    return {picture, area.origin(), 10, disposal};
}

TEST(image_frame_player, disposes_of_frames_and_repeats_as_often_as_the_image_says) {
    using enum gfx::frame_disposal;
    const auto image = tool::make_handle<gfx::animated_image>(gfx::size{2, 1});
    image->add_frame(frame_of(red, {0, 0, 1, 0}, keep));
    image->add_frame(frame_of(black, {0, 0, 0, 0}, previous));
    image->add_frame(frame_of(black, {1, 0, 1, 0}, keep));

    for (const auto& [loops, frames] : {std::pair{gfx::animated_image::no_loop_count, 3}, {2, 9}}) {
        image->set_loop_count(loops);
        view::image_frame_player player(*image);
        int shown = 1;
        while (player.advance() != 0)
            ++shown;
        EXPECT_EQ(shown, frames);
        const test::picture last(player.canvas());
        EXPECT_EQ(last.at({0, 0}), red);
        EXPECT_EQ(last.at({1, 0}), black);
    }
}

TEST(image_animation, plays_the_image_of_an_element) {
    // Two frames of one pixel, red and then black, of 100 ms each.
    constexpr char gif[] = "GIF89a\1\0\1\0\x80\0\0\xFF\0\0\0\0\0"
                           "\x21\xF9\4\0\x0A\0\0\0\x2C\0\0\0\0\1\0\1\0\0\2\2\x44\1\0"
                           "\x21\xF9\4\0\x0A\0\0\0\x2C\0\0\0\0\1\0\1\0\0\2\2\x4C\1\0\x3B";
    for (const char* body : {"<div><hr></div>", "<img src=a.gif style='display:block'>"}) {
        page p;
        p.serve("a.gif", {gif, sizeof gif - 1});
        p.load_body("div { padding: 9px; background: url(a.gif) no-repeat; }", body);
        EXPECT_EQ(p.pixel({0, 0}), red) << body;
        p.advance(150);
        EXPECT_EQ(p.pixel({0, 0}), black) << body;
        p.advance(150);
        EXPECT_EQ(p.pixel({0, 0}), red) << body;
    }
}

TEST(image_animation, takes_the_canvases_of_its_players_from_the_budget_of_the_view) {
    // A canvas of 100 x 100 that two frames of one pixel play on: each element that shows it needs 40,000 bytes.
    constexpr char gif[] = "GIF89a\x64\0\x64\0\x80\0\0\xFF\0\0\0\0\0"
                           "\x21\xF9\4\0\x0A\0\0\0\x2C\0\0\0\0\1\0\1\0\0\2\2\x44\1\0"
                           "\x21\xF9\4\0\x0A\0\0\0\x2C\0\0\0\0\1\0\1\0\0\2\2\x4C\1\0\x3B";
    constexpr std::int64_t canvas_bytes = 100 * 100 * 4;
    std::string body;
    for (int i = 0; i < 4; ++i)
        body += "<img src=a.gif style='position:absolute; top:0; left:" + std::to_string(100 * i) + "px'>";
    for (const std::int64_t room : {std::int64_t{1} << 20, canvas_bytes + 1000}) {
        page p;
        p.view().image_pixels = tool::make_handle<gfx::pixel_budget>(room);
        p.serve("a.gif", {gif, sizeof gif - 1});
        p.load_body("", body);
        const std::int64_t taken = room - p.view().image_pixels->left();
        EXPECT_GE(taken, room > 4 * canvas_bytes ? 4 * canvas_bytes : canvas_bytes);
        EXPECT_LE(taken, room);
        // Past the budget, an element shows the image's first frame and plays nothing.
        EXPECT_EQ(p.pixel({0, 0}), red);
        EXPECT_EQ(p.pixel({300, 0}), red);
        p.advance(150);
        EXPECT_EQ(p.pixel({0, 0}), black);
        EXPECT_EQ(p.pixel({300, 0}), room < 4 * canvas_bytes ? red : black);
        p.load("<p>nothing</p>");
        EXPECT_EQ(p.view().image_pixels->left(), room);
    }
}

/// A page whose `b` starts, at its timer's first tick, an animation on each of its `i` whose steps toggle a state that
/// a rule reads, mark the element, and ask for the next step at once.
std::string animated_page(int elements) {
    std::string page = "<style>b { display: block; height: 1px; assigned!: self.start-timer(30); "
                       "timer!: $(i).go = 1, cancel; } i { display: block; height: 1px; } "
                       "i[go] { assigned!: self.start-animation(); animation-step!: self:checked = !self:checked, "
                       "self.stepped = 1, 1; } i:checked { background: red; }</style><b></b>";
    for (int i = 0; i < elements; ++i)
        page += "<i></i>";
    return page;
}

dom::element_list all_of(test::live_window& window, html::tag tag) {
    dom::element_list found;
    window.view().root_element()->visit([&](dom::element& element) {
        if (element.tag == tag)
            found.push(&element);
        return false;
    });
    return found;
}

/// Clicks the page's `p` at the top of the window with the real mouse: whether its script heard the click in time.
bool hears_a_real_click(test::live_window& window) {
    const gfx::point on_screen = gfx::point{5, 5} + window.view().client_origin();
    SetCursorPos(on_screen.x, on_screen.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    return test::pump_until([&] { return window["p"].attributes.contains(html::attribute_atom("clicked")); });
}

TEST(animation_ticks, leave_room_for_clicks_and_timers_however_many_elements_animate) {
    // The window's own page counts its timer's ticks and hears a click, beside the animated elements or around a
    // frame that shows them.
    constexpr int elements = 10'000;
    const test::scratch_folder folder;
    const std::string framed = "file:///" + folder.write("animated.htm", animated_page(elements)).generic_string();
    const char* const sheet = "p { height: 20px; margin: 0; active-on!: self.clicked = 1; } "
                              "div { height: 1px; assigned!: self.start-timer(20); "
                              "timer!: self.ticks = self.ticks ? int(self.ticks) + 1 # 1; } "
                              "frame { display: block; height: 200px; }";
    for (const std::string& shown : {animated_page(elements), "<frame src='" + framed + "'></frame>"}) {
        const std::string where = shown.starts_with("<frame") ? "in a frame" : "in the page";
        const test::hang_guard guard("ten thousand animations " + where);
        test::live_window window(sheet, "<p>x</p><div></div>" + shown);
        ASSERT_TRUE(test::pump_until([&] { return window.view().has_animations(); })) << where;
        const auto ticks = [&] {
            return std::atoi(window["div"].attributes.get_narrow(html::attribute_atom("ticks")).c_str());
        };
        const int before = ticks();
        EXPECT_TRUE(test::pump_until([&] { return ticks() >= before + 3; })) << where;

        EXPECT_TRUE(hears_a_real_click(window)) << where;

        // Those that a tick had no room for are stepped by the next ones: none ends, and each takes its turn.
        const dom::element_list items = all_of(window, html::tag::i);
        ASSERT_EQ(items.size(), std::size_t{elements}) << where;
        EXPECT_TRUE(test::pump_until([&] {
            return std::ranges::all_of(
                items, [](const auto& item) { return item->attributes.contains(html::attribute_atom("stepped")); });
        })) << where;
        EXPECT_TRUE(std::ranges::all_of(items, [](const auto& item) { return item->animation() != nullptr; })) << where;
    }
}

std::string repeated(std::string_view text, int count) {
    std::string made;
    for (int i = 0; i < count; ++i)
        made += text;
    return made;
}

/// Groups of `items` elements each, whose steps toggle a state of the group that a rule of every element in it reads.
std::string group_page(int groups, int items) {
    std::string page = "<style>div.g { display: block; } i { display: block; height: 1px; } "
                       "div.g:checked i { background: red; } "
                       "div.g { assigned!: self.start-animation(); animation-step!: self:checked = !self:checked, "
                       "self.steps = self.steps ? int(self.steps) + 1 # 1, 1; }</style>";
    for (int group = 0; group < groups; ++group)
        page += "<div class='g'>" + repeated("<i></i>", items) + "</div>";
    return page;
}

TEST(animation_ticks, count_the_styles_that_a_step_makes_stale_when_it_makes_them) {
    // A step of one group leaves ten thousand styles to resolve, more than a tick has room for: each tick steps one
    // group, and the next one the other, and the update that ends a tick brings the group that it stepped up to date.
    page p(group_page(2, 10'000));
    ASSERT_TRUE(p.view().has_animations());
    const auto steps_of = [&](int group) {
        return std::atoi(p.all("div.g")[group]->attributes.get_narrow(html::attribute_atom("steps")).c_str());
    };
    p.view().animation_tick(0);
    EXPECT_EQ(steps_of(0) + steps_of(1), 1);
    EXPECT_TRUE(p.view().tick_was_cut());
    const int stepped = steps_of(0) == 1 ? 0 : 1;
    const auto last_colour = [&](int group) {
        const tool::handle<dom::element> last = p.all("i")[group * 10'000 + 9'999];
        return last->is_style_unresolved() ? css::color_unset : last->computed_style(p.view()).background_colors[0];
    };
    EXPECT_EQ(last_colour(stepped), red);
    EXPECT_NE(last_colour(1 - stepped), red);

    p.view().animation_tick(1);
    EXPECT_EQ(steps_of(0), 1);
    EXPECT_EQ(steps_of(1), 1);

    // Light steps still share a tick.
    page light(group_page(50, 1));
    light.view().animation_tick(0);
    EXPECT_FALSE(light.view().tick_was_cut());
    EXPECT_EQ(light.all("div.g:checked").size(), 50u);
}

TEST(animation_ticks, ask_the_window_once_to_repaint_the_pictures_that_they_step) {
    // Rows of a pixel that show a picture of two frames of 10 ms, far more of them than the window is tall: a tick
    // that steps them all invalidates the box around those that show, in one call, and the paint that ends the tick
    // shows each row's new frame.
    constexpr char gif[] = "GIF89a\1\0\1\0\x80\0\0\xFF\0\0\0\0\0"
                           "\x21\xF9\4\0\1\0\0\0\x2C\0\0\0\0\1\0\1\0\0\2\2\x44\1\0"
                           "\x21\xF9\4\0\1\0\0\0\x2C\0\0\0\0\1\0\1\0\0\2\2\x4C\1\0\x3B";
    const test::scratch_folder folder;
    const std::string picture = "file:///" + folder.write("quick.gif", {gif, sizeof gif - 1}).generic_string();
    constexpr int rows = 2'000;
    const test::hang_guard guard("quick pictures");
    test::live_window window("i { display: block; width: 50px; height: 1px; background: url('" + picture + "'); }",
                             repeated("<i></i>", rows));
    ASSERT_TRUE(test::pump_until([&] { return window.view().has_animations(); }));
    const unsigned now = view::animation_clock::now();
    window.view().animation_tick(now + 1'000);
    ValidateRect(window.handle(), nullptr);

    const std::int64_t before = window.view().windows_invalidated;
    window.view().animation_tick(now + 2'000);
    EXPECT_EQ(window.view().windows_invalidated - before, 1);

    // What the window shows after the tick is the frame that it stepped to, in every row.
    const gfx::rect client = view::client_rect_of(window.handle());
    const test::picture shown = window.capture(), whole = window.repaint();
    for (const int row : {0, client.bottom / 2, client.bottom})
        EXPECT_EQ(shown.at({0, row}), whole.at({0, row})) << row;
}

/// An animation whose step runs what a test gives it.
class acting_animation : public view::animation {
public:
    explicit acting_animation(std::function<void()> act, unsigned delay = 1'000)
        : act_(std::move(act)), delay_(delay) {}
    unsigned step(view::view&, dom::element&, unsigned) override { return act_(), delay_; }

private:
    std::function<void()> act_;
    unsigned delay_;
};

TEST(animation_ticks, paint_at_once_what_a_message_that_comes_within_a_step_changes) {
    // A step that runs a loop of its own (a menu, a drag: the engine's; a message box: the host's): what the messages
    // of that loop change (here an element timer's tick that repaints its element) is painted within the loop, not
    // held for the end of the tick. What the step invalidates outside such a message is still gathered until the
    // steps are done.
    test::live_window window("div, p { display: block; width: 40px; height: 20px; }", "<div></div><p></p>");
    view::host_view& view = window.view();
    const HWND handle = window.handle();
    const auto invalid = [&] {
        RECT stale{};
        return GetUpdateRect(handle, &stale, FALSE) != FALSE;
    };
    bool ticked = false;
    test::spy::on(window["p"]).timer = [&](dom::element& self, int) {
        ticked = true;
        view.refresh_element_area(self);
        return false;
    };
    const auto run_loop = [&](bool engine) {
        std::optional<view::modal_scope> nested;
        if (engine)
            nested.emplace(view);
        ticked = false;
        view.start_element_timer(window["p"], 10, 1);
        const DWORD until = GetTickCount() + 2'000;
        MSG message{};
        while (!ticked && GetTickCount() < until) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            while (!ticked && PeekMessageA(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
                DispatchMessageA(&message);
        }
        ASSERT_TRUE(ticked);
    };
    for (const bool engine : {true, false}) {
        bool painted_meanwhile = false, gathered_after = false;
        std::int64_t invalidated_after = 0;
        const auto made = tool::make_handle<acting_animation>([&] {
            ValidateRect(handle, nullptr);
            run_loop(engine);
            painted_meanwhile = invalid();
            ValidateRect(handle, nullptr);
            invalidated_after = view.windows_invalidated;
            view.invalidate_rect({{20, 10}, gfx::size{10, 10}});
            gathered_after = !invalid() && view.windows_invalidated == invalidated_after;
        });
        view.start_animation_object(window["div"], *made, window["div"].computed_style());
        view.animation_tick(view::animation_clock::now() + 1'000);
        EXPECT_TRUE(painted_meanwhile) << engine;
        EXPECT_TRUE(gathered_after) << engine;
        EXPECT_GT(view.windows_invalidated, invalidated_after) << engine;
        view.stop_animation(window["div"]);
    }
}

TEST(animation_ticks, rest_for_what_a_step_did_and_not_for_the_loop_that_it_waited_in) {
    // The first step waits 400 ms in a loop of its own, as in the host's message box, holding the thread for none of
    // them: the next step follows at once, not after a rest as long as that wait.
    test::live_window window("div { width: 40px; height: 20px; }", "<div></div>");
    std::vector<ULONGLONG> steps;
    const auto made = tool::make_handle<acting_animation>(
        [&] {
            if (steps.empty()) {
                for (const ULONGLONG until = GetTickCount64() + 400; GetTickCount64() < until;)
                    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, 0);
            }
            steps.push_back(GetTickCount64());
        },
        1);
    window.view().start_animation_object(window["div"], *made, window["div"].computed_style());
    ASSERT_TRUE(test::pump_until([&] { return steps.size() >= 2; }));
    window.view().stop_animation(window["div"]);
    EXPECT_LT(steps[1] - steps[0], 200u);
}

TEST(animation_ticks, leave_timers_their_turns_when_the_update_after_the_steps_passes_the_budget) {
    // Each step changes a height, and the update lays out the page anew: the animations then rest, and the page's
    // timer ticks several times for each tick of the animations, which a counting element is stepped by. A click is
    // heard meanwhile.
    const std::string animated = "<style>b { display: block; height: 1px; assigned!: self.start-timer(30); "
                                 "timer!: $(i).go = 1, $(s).go = 1, cancel; } i { display: block; height: 1px; } "
                                 "i[go] { assigned!: self.start-animation(); "
                                 "animation-step!: self:checked = !self:checked, 1; } i:checked { height: 2px; } "
                                 "s[go] { assigned!: self.start-animation(); "
                                 "animation-step!: self.n = self.n ? int(self.n) + 1 # 1, 1; }</style><b></b><s></s>" +
                                 repeated("<i></i>", 2'400);
    const char* const sheet = "p { height: 20px; margin: 0; active-on!: self.clicked = 1; } "
                              "div { height: 1px; assigned!: self.start-timer(20); "
                              "timer!: self.ticks = self.ticks ? int(self.ticks) + 1 # 1; }";
    const test::hang_guard guard("animations whose updates pass the budget");
    test::live_window window(sheet, "<p>x</p><div></div>" + animated);
    const auto number = [&](const char* selector, const char* name) {
        return std::atoi(window[selector].attributes.get_narrow(html::attribute_atom(name)).c_str());
    };
    ASSERT_TRUE(test::pump_until([&] { return number("s", "n") > 0; }));
    const int timer_before = number("div", "ticks"), steps_before = number("s", "n");
    ASSERT_TRUE(test::pump_until([&] { return number("s", "n") >= steps_before + 5; }));
    EXPECT_GE(number("div", "ticks") - timer_before, 2 * (number("s", "n") - steps_before));

    EXPECT_TRUE(hears_a_real_click(window));
    EXPECT_TRUE(window.view().has_animations());
}

TEST(animation_starts, in_a_frame_leave_the_page_around_it_its_clicks) {
    // A frame whose elements each start an animation that its first step ends: the window's page hears a click while
    // the frame's animations still wait for their ticks, which take their turns behind it.
    constexpr int elements = 20'000;
    const test::scratch_folder folder;
    const std::string framed =
        "file:///" + folder
                         .write("starts.htm", "<style>i { display: block; height: 1px; "
                                              "assigned!: self.start-animation(); animation-step!: 0; }</style>" +
                                                  repeated("<i></i>", elements))
                         .generic_string();
    const test::hang_guard guard("twenty thousand animations started in a frame");
    test::live_window window("p { height: 20px; margin: 0; active-on!: self.clicked = 1; } "
                             "frame { display: block; height: 200px; }",
                             "<p>x</p><frame src='" + framed + "'></frame>");
    ASSERT_TRUE(test::pump_until([&] { return window.view().has_animations(); }));

    EXPECT_TRUE(hears_a_real_click(window));
    EXPECT_TRUE(window.view().has_animations());
    EXPECT_TRUE(test::pump_until([&] { return !window.view().has_animations(); }));
}

} // namespace
