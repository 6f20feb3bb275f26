#include "support/debug_log.h"
#include "support/page.h"
#include "support/spy.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using behavior::event_code;
using test::name_of;
using test::page;
using test::spy;
using testing::ElementsAre;

class routing : public testing::Test {
protected:
    routing() {
        listen(spy::on(p.view()), "w");
        for (const char* name : {"a", "b", "c", "d"})
            listen(spy::on(p[std::string("#") + name]), name);
    }

    /// Logs `v` for sinking, `^` for bubbling and `!` for handled.
    void listen(spy& listener, const std::string& name) {
        listener.key = [=, this](dom::element&, view::key_event& event) {
            const std::string step = name + (event.sinking() ? "v" : "^");
            log += step + (event.handled() ? "! " : " ");
            return react && react(step);
        };
    }

    bool send_key_to_c() {
        view::key_event event(view::key_code::character, &p["#c"], 'x');
        return view::route_key_capture_first(p.view(), event.target, event);
    }

    std::string log;
    std::function<bool(const std::string& step)> react;
    page p{"", "<div#a><div#b><div#c></div></div></div><div#d></div>"};
};

TEST_F(routing, goes_down_and_up_and_on_after_a_true_answer) {
    react = [](const std::string& step) { return step == "bv"; };
    EXPECT_TRUE(send_key_to_c());
    EXPECT_EQ(log, "wv av bv cv! c^! b^! a^! w^! ");
}

TEST_F(routing, ends_above_a_subtree_that_is_disabled) {
    p["#b"].store_state(dom::element_state::disabled);
    p["#c"].store_state(dom::element_state::disabled);
    EXPECT_FALSE(send_key_to_c());
    EXPECT_EQ(log, "wv av a^ w^ ");
}

TEST_F(routing, survives_the_removal_of_its_path) {
    react = [&](const std::string& step) { return step == "av" && !p.view().delete_element(&p["#b"]); };
    send_key_to_c();
    EXPECT_EQ(log, "wv av w^ ");
}

TEST_F(routing, survives_the_load_of_another_document) {
    react = [&](const std::string& step) { return step == "c^" && p.load("<p>next</p>"); };
    EXPECT_TRUE(send_key_to_c());
    EXPECT_EQ(log, "wv av bv cv c^ w^! ");
}

TEST_F(routing, gives_the_event_root_the_first_turn) {
    p.view().set_event_root(&p["#d"]);
    send_key_to_c();
    EXPECT_EQ(log, "wv dv d^ w^ wv av bv cv c^ b^ a^ w^ ");

    log.clear();
    react = [](const std::string& step) { return step == "d^"; };
    EXPECT_TRUE(send_key_to_c());
    EXPECT_EQ(log, "wv dv d^ w^! ");
}

TEST(posted_events, come_in_order_within_one_drain) {
    page p("", "<div></div>");
    dom::element& div = p["div"];
    spy::on(div).behavior_event = [&](dom::element&, dom::behavior_event& event) {
        if (event.is(event_code{200}))
            p.view().post_element_event(div, event_code{202});
        return false;
    };
    p.take_events();
    p.view().post_element_event(div, event_code{200});
    p.view().post_element_event(div, event_code{200}, true);
    p.view().post_element_event(div, event_code{201});
    p.view().post_element_event(div, event_code{201});
    EXPECT_THAT(p.take_event_codes(), ElementsAre(event_code{200}, event_code{201}, event_code{201}, event_code{202}));
}

TEST(posted_events, are_delivered_before_a_view_closes) {
    page p("", "<div></div>");
    const tool::handle<spy> window = &spy::on(p.view());
    int seen = 0;
    window->behavior_event = [&](dom::element&, dom::behavior_event& event) {
        return seen += event.is(event_code{200});
    };
    p.view().post_element_event(p["div"], event_code{200});
    p.view().close();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(window->detach_count, 1);
}

TEST(posted_events, that_keep_posting_each_other_are_cut_and_leave_what_others_posted) {
    // Each delivery on #a posts the next. At the last one that the drain lets through, it posts for #b as well, and
    // runs a nested loop (a menu, a dialog) in which the page posts an event of its own.
    test::debug_log log;
    page p("", "<div#a></div><div#b></div>");
    dom::element& a = p["#a"];
    dom::element& b = p["#b"];
    int runs = 0;
    spy::on(a).behavior_event = [&](dom::element&, dom::behavior_event& event) {
        if (event.heir() != &a || event.sinking() || !event.is(event_code{300}))
            return false;
        if (++runs == 1'000) {
            p.view().post_element_event(b, event_code{302});
            const view::modal_scope nested(p.view());
            p.view().post_element_event(b, event_code{301});
        }
        p.view().post_element_event(a, event_code{300});
        return false;
    };
    std::vector<event_code> seen;
    spy::on(b).behavior_event = [&](dom::element&, dom::behavior_event& event) {
        for (const event_code code : {event_code{301}, event_code{302}, event_code{303}}) {
            if (event.heir() == &b && !event.sinking() && event.is(code))
                seen.push_back(code);
        }
        return false;
    };
    p.view().post_element_event(a, event_code{300});
    p.flush();
    EXPECT_EQ(runs, 1'000);
    EXPECT_THAT(seen, ElementsAre(event_code{301}));
    EXPECT_EQ(log.take(), "RUNTIME ERROR: posted events keep posting others; 2 dropped.\n");

    // The page's events go out as before.
    p.view().post_element_event(b, event_code{303});
    p.flush();
    EXPECT_THAT(seen, ElementsAre(event_code{301}, event_code{303}));
    EXPECT_EQ(runs, 1'000);
}

/// A timer's tick pays for what it causes: what others posted before it waits for the queue's own drain, in its order,
/// with what the tick posts behind it; what the tick posts with nothing ahead of it goes within the tick's flush. The
/// page's timers have window timers of their own; a frame's share one, and tick in one run of it.
TEST(posted_events, that_wait_before_a_tick_go_at_the_next_drain_and_not_within_the_tick) {
    struct {
        const char* poster;
        const char* timed;
        bool others_wait;
        const char* expected;
    } const cases[] = {
        {"b", "div", false, "own flushed "},
        {"b", "div", true, "flushed waiting own "},
        {"frame u", "frame i", false, "own flushed "},
        {"frame u", "frame i", true, "flushed waiting own "},
    };
    for (const auto& c : cases) {
        page p;
        p.serve("frame.htm", "<u></u><i></i>");
        p.load_body("", "<b></b><div></div><frame src=frame.htm></frame>");
        dom::element& div = p["div"];
        std::string log;
        spy::on(div).behavior_event = [&](dom::element&, dom::behavior_event& event) {
            log += event.is(event_code{200}) ? "waiting " : event.is(event_code{201}) ? "own " : "";
            return false;
        };
        // Another timer, which ticks first, posts what then waits.
        spy::on(p[c.poster]).timer = [&](dom::element&, int) {
            if (c.others_wait)
                p.view().post_element_event(div, event_code{200});
            return false;
        };
        spy::on(p[c.timed]).timer = [&](dom::element&, int) {
            p.view().post_element_event(div, event_code{201});
            p.view().flush();
            log += "flushed ";
            return false;
        };
        p.view().start_element_timer(p[c.poster], 5, 1);
        p.view().start_element_timer(p[c.timed], 5, 1);
        p.flush();
        p.view().advance(20);
        EXPECT_EQ(log, c.expected) << c.timed << ' ' << c.others_wait;
    }
}

/// A tick that loads another document delivers what waits to the elements of the one that goes, once, and nothing of
/// it to the new one.
TEST(posted_events, that_wait_while_a_tick_loads_another_document_go_to_the_old_one_once) {
    page p("", "<div></div>");
    const tool::handle<dom::element> div = &p["div"];
    std::string log;
    spy::on(*div).behavior_event = [&](dom::element&, dom::behavior_event& event) {
        log += event.is(event_code{200}) ? "old waiting " : event.is(event_code{201}) ? "old own " : "";
        return false;
    };
    const tool::handle<spy> window = &spy::on(p.view());
    spy::on(*div).timer = [&](dom::element&, int) {
        p.view().post_element_event(*div, event_code{201});
        const std::string fresh = "<p></p>";
        p.view().load_document("file:///C:/site/other.htm", tool::as_bytes(fresh));
        window->behavior_event = [&](dom::element&, dom::behavior_event& event) {
            log += event.is(event_code{200}) || event.is(event_code{201}) ? "new " : "";
            return false;
        };
        log += "loaded ";
        return true;
    };
    p.view().start_element_timer(*div, 5, 1);
    p.flush();
    p.view().post_element_event(*div, event_code{200});
    p.view().advance(20);
    EXPECT_EQ(log, "old waiting old own loaded ");
}

TEST(window_handlers, can_be_attached_before_the_first_load) {
    page p;
    spy::on(p.view()).method = [](dom::element&, behavior::method_call&) { return true; };
    behavior::method_call call;
    EXPECT_TRUE(p.view().call_window_method(call));
}

bool send(page& p, const char* selector, event_code code) {
    dom::behavior_event event(&p[selector], &p[selector], code);
    return p.view().send_behavior_event(event);
}

TEST(document_events, turn_a_click_into_its_command) {
    page p("", "<div><p#with command=save></p><p#without></p></div>");
    std::vector<std::string> commands;
    spy::on(p["div"]).command = [&](dom::element&, view::command_event& event) {
        if (!event.sinking())
            commands.push_back(name_of(event.target));
        return true;
    };
    EXPECT_TRUE(send(p, "#with", event_code::click));
    EXPECT_FALSE(send(p, "#without", event_code::click));
    EXPECT_THAT(commands, ElementsAre("with"));
}

TEST(document_events, follow_hyperlinks) {
    page p("#list { height: 50px; overflow: auto; } #list div { height: 100px; }",
           "<div#list><div></div><div name=\"it's\"></div><div></div></div><frame name=side>"
           "<a#jump href=\"#it's\"></a><a#blank href=next.htm target=_blank></a><a#side href=next.htm target=side></a>"
           "<a#plain href=next.htm target=nowhere></a>");
    p.serve("next.htm", "<body><h1>next</h1></body>");

    EXPECT_TRUE(send(p, "#jump", event_code::hyperlink_click));
    EXPECT_EQ(p["#list"].scroll_position(), (gfx::point{0, 100}));
    EXPECT_FALSE(send(p, "#blank", event_code::hyperlink_click));
    EXPECT_TRUE(send(p, "#side", event_code::hyperlink_click));
    EXPECT_EQ(p.text_of("frame h1"), "next");
    EXPECT_TRUE(send(p, "#plain", event_code::hyperlink_click));
    EXPECT_EQ(p.text_of("body"), "next");
}

/// A local page whose #around holds a frame of a served page and one of a local page, each with a #box around a
/// button; each of those elements, and the served page itself, hears the mouse, the keys, the focus and behaviour
/// events, and logs its name once.
class framed_routing : public testing::Test {
protected:
    framed_routing() {
        const std::string inner = "<div id=ID-box><button id=ID-in>ID</button></div>";
        auto of = [&](const char* id) {
            std::string text = inner;
            for (std::size_t at; (at = text.find("ID")) != std::string::npos;)
                text.replace(at, 2, id);
            return text;
        };
        p.serve("http://pages.example/inner.htm", of("served"));
        p.serve("inner.htm", of("local"));
        p.load_body("frame { display: block; width: 200px; height: 60px }",
                    "<div#around><frame#served-frame src=http://pages.example/inner.htm></frame>"
                    "<frame#local-frame src=inner.htm></frame></div>");
        p.flush();
        const std::pair<const char*, dom::element*> listeners[] = {
            {"around", &p["#around"]},           {"served-frame", &p["#served-frame"]},
            {"local-frame", &p["#local-frame"]}, {"served-page", p["#served-frame"].child_at(0)},
            {"served-box", &p["#served-box"]},   {"local-box", &p["#local-box"]},
        };
        for (const auto& [id, element] : listeners) {
            spy& listener = spy::on(*element);
            const auto note = [this, id](dom::element&, auto&) { return heard.insert(id), false; };
            listener.mouse = note;
            listener.key = note;
            listener.focus = note;
            listener.behavior_event = note;
        }
    }

    std::string heard_names() {
        std::string names;
        for (const std::string& name : heard)
            names += name + " ";
        heard.clear();
        return names;
    }

    page p;
    std::set<std::string> heard;
};

/// What the user does in the served frame, and what its page's behaviours raise, stays in that frame; the local page
/// hears it of its own frame and of itself as ever.
TEST_F(framed_routing, keeps_the_events_of_a_served_frame_inside_it) {
    const std::function<void(const std::string&)> raisers[] = {
        [&](const std::string& in) { p.click("#" + in); },
        [&](const std::string& in) {
            view::key_event key(view::key_code::character, &p["#" + in], 'x');
            view::route_key_capture_first(p.view(), key.target, key);
        },
        [&](const std::string& in) { send(p, ("#" + in).c_str(), event_code::click); },
    };
    // The mouse and the focus leave what the last click went to, which its own page hears of.
    const auto start_afresh = [&] {
        p.leave_with_mouse();
        p.view().set_focus(nullptr, view::focus_reason::program, true);
        heard.clear();
    };
    for (const auto& raise : raisers) {
        raise("served-in");
        EXPECT_EQ(heard_names(), "served-box served-page ");
        start_afresh();
        raise("local-in");
        EXPECT_EQ(heard_names(), "around local-box local-frame ");
        start_afresh();
    }
}

/// The focus leaving a served button for a local one tells the served page that it lost it, and the local page that
/// it has it: neither hears of the other's side.
TEST_F(framed_routing, tells_each_page_of_its_own_side_of_a_focus_move) {
    p.click("#served-in");
    heard_names();
    p.click("#local-in");
    EXPECT_EQ(name_of(p.view().focus_element()), "local-in");
    EXPECT_EQ(heard_names(), "around local-box local-frame served-box served-page ");
}

/// A frame's own notice about the page that it shows, raised for the frame, reaches the local page around it and not
/// the served page that it names.
TEST_F(framed_routing, routes_a_notice_by_the_element_that_it_is_about) {
    dom::behavior_event notice(p["#served-frame"].child_at(0), &p["#served-frame"], event_code{200});
    p.view().send_behavior_event(notice);
    EXPECT_EQ(heard_names(), "around served-frame ");
}

TEST(document_events, turn_plain_navigation_keys_into_scrolling) {
    page p("", "<div tabindex=0></div>");
    std::vector<std::pair<view::scroll_code, bool>> scrolls;
    spy::on(p["div"]).scroll = [&](dom::element&, view::scroll_event& event) {
        if (!event.sinking())
            scrolls.emplace_back(event.code(), event.vertical);
        return true;
    };
    p.focus("div");
    EXPECT_TRUE(p.press(VK_NEXT));
    EXPECT_TRUE(p.press(VK_LEFT));
    EXPECT_FALSE(p.press(VK_NEXT, view::key_modifier::control));
    EXPECT_THAT(scrolls, ElementsAre(std::pair(view::scroll_code::page_forward, true),
                                     std::pair(view::scroll_code::step_back, false)));
}

} // namespace
