#include "script/script_runs.h"
#include "support/page.h"
#include "support/spy.h"
#include "view/actor.h"

#include <gtest/gtest.h>

namespace {

using test::page;
using view::mouse_code;

/// A local page whose #under lies below the mouse only once #grow, in an include from the server or from a local file,
/// has grown. Who grows it: the include's own timer (`by_include`), or the page's.
struct growing_page : page {
    growing_page(bool served, bool by_include) {
        css::install_script_runner();
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        const std::string grower = "assigned!: self.start-timer(20); timer!: $1(#grow).class = \"tall\", cancel;";
        serve(include_url, "<div id=grow" + (by_include ? " style='" + grower + "'" : std::string()) + "></div>");
        load_body("#grow { height: 20px } #grow.tall { height: 60px } #under { height: 40px }" +
                      (by_include ? std::string() : " #timer { " + grower + " }"),
                  "<include src='" + include_url + "'></include><div#under/><div#timer/>");
        flush();
        test::spy::on((*this)["#under"]).mouse = [this](dom::element&, view::mouse_event& event) {
            if (event.is_bubbling(mouse_code::enter))
                entered_narrowed.push_back(view::actor::is_narrowed_now());
            return false;
        };
    }

    static constexpr gfx::point point{10, 70};
    std::vector<bool> entered_narrowed;
};

/// What comes under a mouse that the user left still, because served code moved it there, is answered for that code:
/// the local element's handlers then have the server's powers, both at the re-check after the layout and at a move
/// that Windows makes up at the same point. The same change by local code, or by an include from a local file, and the
/// user's own move onto the element, keep local powers.
TEST(pointer_cause, answers_what_comes_under_a_still_mouse_for_the_code_that_moved_it) {
    enum class arrival { recheck, move_at_the_same_point, users_move };
    const struct {
        bool served, by_include;
        arrival comes;
        bool narrowed;
    } cases[] = {
        {true, true, arrival::recheck, true},
        {true, true, arrival::move_at_the_same_point, true},
        {true, true, arrival::users_move, false},
        {false, true, arrival::recheck, false},
        {false, true, arrival::move_at_the_same_point, false},
        {true, false, arrival::recheck, false},
    };
    for (const auto& [served, by_include, comes, narrowed] : cases) {
        growing_page shown(served, by_include);
        const gfx::point rest = comes == arrival::users_move ? gfx::point{10, 90} : growing_page::point;
        shown.move_mouse(rest);
        // A mouse that rests is looked at again after each change; one that has just moved only at its next move.
        if (comes == arrival::recheck)
            shown.view().mouse_input(mouse_code::idle, 0, 0, rest);
        shown.advance(200);
        if (comes != arrival::recheck)
            shown.move_mouse(growing_page::point);
        const std::string where = std::to_string(served) + std::to_string(by_include) + std::to_string(int(comes));
        EXPECT_EQ(shown.entered_narrowed, std::vector<bool>{narrowed}) << where;

        // What the user does next with the mouse is the user's.
        shown.move_mouse({12, 80});
        shown.leave_with_mouse();
        shown.move_mouse(growing_page::point);
        EXPECT_EQ(shown.entered_narrowed.back(), false) << where;
    }
}

/// A picture arrives after the page was laid out and pushes a local element under the resting mouse. Named by a served
/// include, it came for the server, and so does what the local element's handlers then do; named by the page's own
/// markup, from the same server, it leaves them local powers.
TEST(pointer_cause, answers_what_an_arriving_picture_moves_under_a_still_mouse_for_the_origin_that_asked_for_it) {
    constexpr std::string_view picture = "http://pages.example/tall.png";
    for (const bool by_include : {true, false}) {
        page shown;
        shown.view().holds_requests = true;
        const std::string image = "<img src='" + std::string(picture) + "'>";
        shown.serve(picture, test::plain_png({10, 60}, css::rgb(255, 0, 0)));
        shown.serve("http://pages.example/include.htm", by_include ? image : "");
        shown.load_body("img { display: block; width: 10px } #under { height: 40px }",
                        "<include src='http://pages.example/include.htm'></include>" +
                            (by_include ? std::string() : image) + "<div#under/>");
        shown.flush();
        std::vector<bool> entered_narrowed;
        test::spy::on(shown["#under"]).mouse = [&](dom::element&, view::mouse_event& event) {
            if (event.is_bubbling(mouse_code::enter))
                entered_narrowed.push_back(view::actor::is_narrowed_now());
            return false;
        };
        shown.move_mouse({5, 75});
        shown.view().mouse_input(mouse_code::idle, 0, 0, {5, 75});
        ASSERT_TRUE(entered_narrowed.empty()) << by_include;
        shown.view().release_requests();
        shown.flush();
        EXPECT_EQ(entered_narrowed, std::vector<bool>{by_include}) << by_include;
    }
}

/// A local page whose #under comes under the resting mouse only while #grow, in an include from the server or from a
/// local file, is expanded: the include's timer expands it, and its slide brings #under there step by step, after the
/// layout that the timer's change asked for has been looked at. What comes there during the slide comes for the code
/// that started it.
TEST(pointer_cause, answers_what_a_transition_moves_under_a_still_mouse_for_the_code_that_started_it) {
    for (const bool served : {true, false}) {
        page shown;
        css::install_script_runner();
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        shown.serve(include_url, "<div id=grow style='assigned!: self.start-timer(300); timer!: self:expanded = true, "
                                 "cancel;'><p>x</p></div>");
        shown.load_body("#grow { transition: slide; } p { margin: 0; height: 100px; } #grow:collapsed > p { display: "
                        "none; } #under { height: 40px }",
                        "<include src='" + include_url + "'></include><div#under/>");
        shown["#grow"].set_state(shown.view(), dom::element_state::collapsed);
        shown.flush();
        shown.advance(100);
        ASSERT_EQ(shown.box_of("#under").top, 0);
        std::vector<bool> entered_narrowed;
        test::spy::on(shown["#under"]).mouse = [&](dom::element&, view::mouse_event& event) {
            if (event.is_bubbling(mouse_code::enter))
                entered_narrowed.push_back(view::actor::is_narrowed_now());
            return false;
        };
        // The mouse rests where #under is once the slide is about half done.
        shown.move_mouse({10, 60});
        shown.view().mouse_input(mouse_code::idle, 0, 0, {10, 60});
        shown.advance(2000);
        EXPECT_EQ(entered_narrowed, std::vector<bool>{served}) << served;
    }
}

/// While the user holds the main button still, served code moves a local element under the mouse: the ticks of the
/// held button that then reach it come for that code too. Those that reach an element that the user moved onto after
/// the change stay the user's, and so do all once the user moves.
TEST(pointer_cause, answers_held_button_ticks_on_what_a_served_change_placed_for_that_change) {
    for (const bool user_moves_first : {true, false}) {
        growing_page shown(true, true);
        std::vector<bool> ticked_narrowed;
        test::spy::on(shown["#under"]).mouse = [&](dom::element&, view::mouse_event& event) {
            if (event.is_bubbling(mouse_code::hold_tick))
                ticked_narrowed.push_back(view::actor::is_narrowed_now());
            return false;
        };
        const gfx::point rest = growing_page::point;
        if (!user_moves_first)
            shown.advance(200);
        shown.move_mouse(rest);
        shown.view().mouse_input(mouse_code::down, view::mouse_button::main, 0, rest);
        if (user_moves_first)
            shown.advance(200);
        shown.view().mouse_input(mouse_code::hold_tick, view::mouse_button::main, 0, rest);
        shown.view().mouse_input(mouse_code::idle, view::mouse_button::main, 0, rest);
        shown.view().mouse_input(mouse_code::hold_tick, view::mouse_button::main, 0, rest);
        EXPECT_EQ(ticked_narrowed, std::vector<bool>(2, user_moves_first)) << user_moves_first;

        const gfx::point moved = rest + gfx::point{2, 0};
        shown.view().mouse_input(mouse_code::move, view::mouse_button::main, 0, moved);
        shown.view().mouse_input(mouse_code::hold_tick, view::mouse_button::main, 0, moved);
        ASSERT_EQ(ticked_narrowed.size(), 3u);
        EXPECT_FALSE(ticked_narrowed.back()) << user_moves_first;
    }
}

} // namespace
