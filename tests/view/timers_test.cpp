#include "dom/script_runner.h"
#include "support/page.h"
#include "support/spy.h"

#include <gmock/gmock.h>

#include <map>
#include <thread>

namespace {

using test::page;
using testing::ElementsAre;

TEST(element_timers, tick_while_they_are_answered_and_their_element_is_there) {
    page p("", "<div></div>");
    const tool::handle<dom::element> div = &p["div"];
    std::vector<int> ticks;
    test::spy::on(*div).timer = [&](dom::element&, int id) {
        ticks.push_back(id);
        return id == 1;
    };
    p.view().start_element_timer(*div, 3, 1);
    p.view().start_element_timer(*div, 10, 1);
    p.view().start_element_timer(*div, 15, 2);
    p.advance(35);
    EXPECT_THAT(ticks, ElementsAre(1, 2, 1, 1));

    dom::element::detach(div);
    p.advance(10);
    EXPECT_EQ(ticks.size(), 4u);
    EXPECT_EQ(p.view().timer_count(), 0);
}

TEST(element_timers, leave_the_ids_below_theirs_to_the_window_and_kill_those_they_do_not_know) {
    page p("", "<div></div>");
    int ticks = 0;
    test::spy::on(p["div"]).timer = [&](dom::element&, int) { return ++ticks, true; };
    p.view().start_element_timer(p["div"], 5, 1);
    for (const UINT_PTR id : {UINT_PTR{0}, UINT_PTR{999}, UINT_PTR{1000}, UINT_PTR{999'999}})
        EXPECT_FALSE(p.view().on_timer(id)) << id;
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(p.view().timer_count(), 1);
    p.advance(5);
    EXPECT_EQ(ticks, 1);
}

class logged_animation : public view::animation {
public:
    logged_animation(std::string name, std::string& log, unsigned delay) : name_(name), log_(log), delay_(delay) {}

    std::function<void()> during_step;

    unsigned step(view::view&, dom::element&, unsigned) override {
        if (during_step)
            during_step();
        log_ += name_ + " steps, ";
        return std::exchange(delay_, 0);
    }
    void end(view::view&, dom::element&) override { log_ += name_ + " ends, "; }

private:
    std::string name_;
    std::string& log_;
    unsigned delay_;
};

class animations : public testing::Test {
protected:
    logged_animation& start(const char* selector, const char* name, unsigned delay) {
        const auto made = tool::make_handle<logged_animation>(name, log, delay);
        p.view().start_animation_object(p[selector], *made, p.style_of(selector));
        return *made;
    }

    std::string log;
    page p{"", "<div></div><p></p>"};
};

TEST_F(animations, are_stepped_until_they_finish) {
    EXPECT_EQ(p.view().animation_tick(0), 0u);
    start("div", "old", 5);
    start("div", "a", 30);
    start("p", "b", 20);
    EXPECT_EQ(p.view().animation_tick(0), 20u);
    EXPECT_EQ(p.view().animation_tick(20), 1u);
    EXPECT_EQ(log, "old ends, b steps, a steps, b steps, b ends, a steps, a ends, ");
    EXPECT_FALSE(p.view().has_animations());
    EXPECT_EQ(p.find(":animating"), nullptr);
}

TEST_F(animations, may_be_replaced_from_within_their_own_step) {
    start("div", "a", 0).during_step = [&] { start("div", "b", 0); };
    p.view().animation_tick(0);
    p.view().animation_tick(1);
    EXPECT_EQ(log, "a ends, a steps, b steps, b ends, ");
}

TEST_F(animations, of_an_unknown_type_are_not_made) {
    EXPECT_FALSE(p.view().start_animation(p["div"], static_cast<view::animation_type>(4), p.style_of("div")));
    EXPECT_FALSE(p.view().has_animations());
}

} // namespace

namespace {

/// The steps that the load of `count` elements takes whose `assigned!` script is `script`, and the timers then.
std::pair<std::int64_t, int> load_steps(const std::string& script, int count) {
    const tool::eval::script_pass pass;
    std::string items;
    for (int i = 0; i < count; ++i)
        items += "<i></i>";
    page p("i { display: block; height: 1px; assigned!: " + script + "; timer!: 0; }", items);
    return {tool::eval::script_pass::steps_taken(), p.view().timer_count()};
}

TEST(element_timers, count_their_starts_in_the_budget_of_the_pass_that_makes_them) {
    constexpr int items = 100;
    const auto [starting, started] = load_steps("self.start-timer(1000)", items);
    const auto [stopping, stopped] = load_steps("self.stop-timer()", items);
    EXPECT_EQ(started, items);
    EXPECT_EQ(stopped, 0);
    EXPECT_GE(starting - stopping, std::int64_t{items} * tool::eval::timer_start_steps);

    // A document whose scripts would start tens of thousands gets as many as its budget pays for.
    const auto [spent, running] = load_steps("self.start-timer(1000)", 40'000);
    EXPECT_GT(running, 0);
    EXPECT_LE(running, tool::eval::max_document_steps / tool::eval::timer_start_steps + 1);
    EXPECT_LT(spent, tool::eval::max_document_steps + tool::eval::max_run_steps);
}

} // namespace

namespace {

TEST(element_timers, of_a_frame_share_one_window_timer_whose_budget_defers_them_and_not_the_page) {
    constexpr int count = 20'000;
    page p;
    std::string items;
    for (int i = 0; i < count; ++i)
        items += "<i></i>";
    p.serve("frame.htm", items);
    p.load_body("", "<div></div><frame src=frame.htm></frame>");
    int page_ticks = 0;
    test::spy::on(p["div"]).timer = [&](dom::element&, int) { return ++page_ticks, true; };
    p.view().start_element_timer(p["div"], 10, 1);

    std::map<const dom::element*, int> ticks;
    const auto counting = tool::make_handle<test::spy>();
    counting->timer = [&](dom::element& element, int) { return ++ticks[&element], true; };
    const dom::element_list framed = p.all("frame i");
    ASSERT_EQ(framed.size(), count);
    for (const auto& item : framed) {
        item->attach_behavior(p.view(), *counting);
        p.view().start_element_timer(*item, 10, 1);
    }
    // The page's timer has a window timer of its own; the frame's share one.
    EXPECT_EQ(p.view().timer_count(), 2);

    // A tick of the shared timer delivers what its budget pays for; the rest go first at the next ones.
    p.advance(10);
    EXPECT_EQ(page_ticks, 1);
    EXPECT_GT(ticks.size(), 0u);
    EXPECT_LE(ticks.size(), std::size_t{tool::eval::max_tick_steps / tool::eval::timer_tick_steps + 1});
    p.advance(3);
    EXPECT_EQ(ticks.size(), std::size_t{count});
    EXPECT_TRUE(std::ranges::all_of(ticks, [](const auto& entry) { return entry.second == 1; }));
    p.advance(7);
    EXPECT_EQ(page_ticks, 2);

    // The shared window timer goes with the last of the timers that share it.
    for (const auto& item : framed)
        p.view().stop_element_timer(*item, 1);
    EXPECT_EQ(p.view().timer_count(), 1);
    p.advance(10);
    EXPECT_EQ(page_ticks, 3);
}

TEST(element_timers, of_a_frame_whose_scripts_spend_a_tick_of_the_shared_timer_wait_for_the_next) {
    // Each tick of these runs to the bound of a run, past what a tick of the shared timer may spend: one a tick, and
    // the next tick follows at once, while the page's own timer keeps its time.
    page p;
    p.serve("frame.htm", "<style>i { timer!: self.ticked = 1, f = @(g, n) n ? (g(g, n - 1), g(g, n - 1)) # 1, "
                         "f(f, 30); }</style><i></i><i></i><i></i><i></i><i></i>");
    p.load_body("", "<div></div><frame src=frame.htm></frame>");
    int page_ticks = 0;
    test::spy::on(p["div"]).timer = [&](dom::element&, int) { return ++page_ticks, true; };
    p.view().start_element_timer(p["div"], 10, 1);
    for (const auto& item : p.all("frame i"))
        p.view().start_element_timer(*item, 10, dom::script_timer_id);

    p.view().advance(10);
    EXPECT_EQ(p.all("frame i[ticked]").size(), 1);
    EXPECT_EQ(page_ticks, 1);
    for (int tick = 2; tick <= 4; ++tick) {
        p.view().advance(1);
        EXPECT_EQ(p.all("frame i[ticked]").size(), tick);
    }
    EXPECT_EQ(page_ticks, 1);
}

} // namespace

namespace {

/// Served code in a local page is held as a frame is: the timers that it starts, on its own elements or on the
/// page's, share the window timer and its budget, and the local code's own timers keep theirs.
TEST(element_timers, that_served_code_in_a_local_page_starts_share_the_window_timer_of_frames) {
    constexpr int count = 5'000;
    page p;
    std::string items;
    for (int i = 0; i < count; ++i)
        items += "<i></i>";
    p.serve("http://pages.example/part.htm",
            "<style>i { assigned!: self.start-timer(10); timer!: self.ticks = self.ticks ? int(self.ticks) + 1 # 1; } "
            "b { assigned!: $(div#local).start-timer(10); }</style><b></b>" +
                items);
    p.load_body(
        "div#local { timer!: self.ticks = self.ticks ? int(self.ticks) + 1 # 1; } "
        "div#own { assigned!: self.start-timer(10); timer!: self.ticks = self.ticks ? int(self.ticks) + 1 # 1; }",
        "<div id=own></div><div id=local></div><include src='http://pages.example/part.htm'></include>");
    ASSERT_EQ(p.all("i").size(), std::size_t{count});
    // The page's own timer has a window timer; all that the include started share one.
    EXPECT_EQ(p.view().timer_count(), 2);

    // A tick of the shared timer delivers what its budget pays for; the page's timer keeps its time.
    p.advance(10);
    EXPECT_EQ(p.all("div#own[ticks='1']").size(), 1u);
    const std::size_t first = p.all("i[ticks]").size();
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, std::size_t{count});
}

TEST(element_timers, of_a_frame_pay_for_the_layout_that_their_ticks_make_and_wait_their_turn) {
    // Cheap scripts whose ticks lay much out again: many timers that each change the width of the parent of them
    // all, and a few that each change the width of the root of many blocks. A tick of the shared timer delivers what
    // its budget pays for, layout included; the rest go first at the next ones, each in its turn.
    struct pattern {
        const char* name;
        std::string body;
        int timers;
        int most_in_one_run;
    };
    const auto repeated = [](const char* markup, int count) {
        std::string made;
        for (int i = 0; i < count; ++i)
            made += markup;
        return made;
    };
    constexpr int blocks = 40'000;
    const pattern patterns[] = {
        {"timers in the root", "<div class=r>" + repeated("<b></b>", 1'000) + "</div>", 1'000, 250},
        {"timers beside it", "<div class=r>" + repeated("<u></u>", blocks) + "</div>" + repeated("<b></b>", 10), 10, 1},
    };
    for (const pattern& tried : patterns) {
        SCOPED_TRACE(tried.name);
        page p;
        p.serve("frame.htm", "<style>div.r { display: block; width: 300px; } div.r[w] { width: 200px; } "
                             "div.r > * { display: block; height: 1px; } "
                             "b { assigned!: self.start-timer(10); "
                             "timer!: self.ticks = self.ticks ? int(self.ticks) + 1 # 1, g = $1(div.r), "
                             "g.w = g.w ? null # 1; }</style>" +
                                 tried.body);
        p.load_body("", "<frame src=frame.htm></frame>");
        ASSERT_EQ(p.all("frame b").size(), tried.timers);

        p.advance(10);
        const int first = p.all("frame b[ticks]").size();
        EXPECT_GT(first, 0);
        EXPECT_LE(first, tried.most_in_one_run);
        // None ticks again while another still waits for its first.
        for (int step = 0; step < 2'000 && p.all("frame b[ticks]").size() < tried.timers; ++step) {
            p.advance(1);
            if (p.all("frame b[ticks]").size() < tried.timers) {
                ASSERT_TRUE(p.all("frame b[ticks='2']").empty());
            }
        }
        EXPECT_EQ(p.all("frame b[ticks]").size(), tried.timers);
    }
}

TEST(element_timers, of_a_frame_pay_for_the_lines_of_the_long_texts_that_their_ticks_lay_out) {
    // Ten timers whose cheap scripts each give a block a text of some hundred thousand words: its layout costs as
    // much as that of thousands of elements, and a run of the shared timer stops once it has paid for it, whatever
    // kind of box shows the text.
    struct {
        const char* shown_by;
        const char* sheet;
    } const cases[] = {
        {"<u>text</u>", "u { display: block; }"},
        {"<span>text</span>", "span { display: inline-block; width: 300px; }"},
        {"<textarea>text</textarea>", "textarea { display: block; width: 300px; height: 40px; }"},
    };
    for (const auto& tried : cases) {
        page p;
        std::string body = "<div class=g>";
        for (int i = 0; i < 10; ++i)
            body += std::string("<b></b>") + tried.shown_by;
        p.serve("frame.htm", std::string("<style>div.g { display: block; width: 300px; } ") + tried.sheet +
                                 " b { display: block; height: 1px; assigned!: self.start-timer(10); "
                                 "timer!: self.ticks = self.ticks ? int(self.ticks) + 1 # 1, s = \"word \", "
                                 "d = @(f, n) n ? (s = s + s, f(f, n - 1)) # 0, d(d, 17), self.next():value = s; }"
                                 "</style>" +
                                 body + "</div>");
        p.load_body("", "<frame src=frame.htm></frame>");
        ASSERT_EQ(p.all("frame b").size(), 10u) << tried.shown_by;

        p.advance(10);
        const std::size_t first = p.all("frame b[ticks]").size();
        EXPECT_GT(first, 0u) << tried.shown_by;
        EXPECT_LE(first, 2u) << tried.shown_by;
    }
}

TEST(element_timers, of_a_frame_that_fall_due_before_the_shared_timer_would_tick_are_not_held_for_it) {
    page p;
    p.serve("frame.htm", "<i id=slow></i><i id=quick></i>");
    p.load_body("", "<frame src=frame.htm></frame>");
    std::map<std::string, int> ticks;
    const auto counting = tool::make_handle<test::spy>();
    counting->timer = [&](dom::element& element, int) {
        return ++ticks[std::string(element.attributes.get_narrow(html::attr::id).view())], true;
    };
    p["#slow"].attach_behavior(p.view(), *counting);
    p["#quick"].attach_behavior(p.view(), *counting);
    p.view().start_element_timer(p["#slow"], 60'000, 1);
    p.view().start_element_timer(p["#quick"], 10, 1);
    p.advance(30);
    EXPECT_EQ(ticks["quick"], 3);
    EXPECT_EQ(ticks["slow"], 0);
}

} // namespace

namespace {

/// A removed element's timers do not hold it: it goes with its last holder, long before its timer would tick, and
/// its children, which outlive it, lose their parent then. One that is put back before then ticks as before.
TEST(element_timers, keep_no_removed_element_alive_and_tick_for_one_that_is_put_back) {
    page p("", "<div id=kept></div><div id=dropped><b></b></div><div id=held></div>");
    int local_ticks = 0;
    test::spy::on(p["div#kept"]).timer = [&](dom::element&, int) { return ++local_ticks, true; };
    p.view().start_element_timer(p["div#kept"], 1'000, 1);
    int removed_ticks = 0;
    for (const char* selector : {"div#dropped", "div#held"}) {
        test::spy::on(p[selector]).timer = [&](dom::element&, int) { return ++removed_ticks, true; };
        p.view().start_element_timer(p[selector], 60'000, 1);
    }

    // Nothing else holds it, so it goes with its removal.
    const tool::handle<dom::element> child = &p["b"];
    dom::element::detach(&p["div#dropped"]);
    EXPECT_EQ(child->parent, nullptr);

    // Held while it is out of the document, and put back: its timer goes on.
    tool::handle<dom::element> held = &p["div#held"];
    const tool::handle<test::spy> watch = &test::spy::on(*held);
    dom::element::detach(held);
    p.flush();
    EXPECT_EQ(watch->detach_count, 0);
    ASSERT_TRUE(dom::element::insert_child(&p["body"], 0, held));
    p.advance(60'000);
    EXPECT_EQ(removed_ticks, 1);

    // Out again, and let go: it is detached and freed at once, and its timer is killed at its tick.
    dom::element::detach(held);
    held = nullptr;
    p.flush();
    EXPECT_EQ(watch->detach_count, 1);
    EXPECT_EQ(p.find("div#held"), nullptr);
    p.advance(60'000);
    EXPECT_EQ(removed_ticks, 1);
    EXPECT_EQ(p.view().timer_count(), 1);
    EXPECT_EQ(local_ticks, 120);
}

/// The same for what served code starts on its own elements, whose timers share the window timer of frames.
TEST(element_timers, that_served_code_started_keep_no_removed_element_alive) {
    page p;
    p.serve("http://pages.example/part.htm",
            "<style>i { assigned!: self.start-timer(60000); timer!: self.ticks = 1; }</style>"
            "<p><i><b></b></i></p>");
    p.load_body("div { assigned!: self.start-timer(1000); timer!: self.ticks = self.ticks ? int(self.ticks) + 1 # 1; }",
                "<div></div><include src='http://pages.example/part.htm'></include>");
    ASSERT_EQ(p.view().timer_count(), 2);

    const tool::handle<dom::element> child = &p["b"];
    dom::element::detach(&p["p"]);
    EXPECT_EQ(child->parent, nullptr);

    p.advance(60'000);
    EXPECT_EQ(p.find("i"), nullptr);
    EXPECT_EQ(p.view().timer_count(), 1);
    EXPECT_EQ(p.all("div[ticks='60']").size(), 1u);
}

/// An element that no document holds may go on another thread; its timer, which no longer reaches it, is killed at
/// its tick.
TEST(element_timers, outlive_an_element_that_goes_on_another_thread) {
    page p("", "<div></div>");
    tool::handle<dom::element> loose = dom::create_element(html::tag::div);
    p.view().start_element_timer(*loose, 1'000, 1);
    p.view().start_element_timer(*loose, 2'000, 2);
    p.view().stop_element_timer(*loose, 2);
    std::thread([&] { loose = nullptr; }).join();
    EXPECT_EQ(p.view().timer_count(), 1);
    p.advance(1'000);
    EXPECT_EQ(p.view().timer_count(), 0);
}

} // namespace
