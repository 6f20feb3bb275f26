#include "api/acting_origin.h"
#include "api/element.h"
#include "script/script_runs.h"
#include "support/page.h"
#include "support/spy.h"
#include "view/actor.h"

#include <gtest/gtest.h>

namespace {

using test::name_of;
using test::page;

/// A local page with inputs #local and #own, a local popup #menu with an
/// item, and a local frame with #framed, beside an include, from the server or from a local file, with inputs #inc
/// and #inc2 and a popup #imenu of its own. The include's timer runs `moving` once, 20 ms after it is assigned.
struct routes_page : page {
    routes_page(bool served, const std::string& moving) {
        css::install_script_runner();
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        serve("inner.htm", "<input id=framed>");
        serve(include_url, "<input id=inc><input id=inc2><popup id=imenu><p tabindex=-1>item</p></popup>"
                           "<div id=mover style='assigned!: self.start-timer(20); timer!: " +
                               moving + ", cancel;'></div>");
        load_body("frame { display: block; height: 40px } .gone { display: none } .unseen { visibility: hidden }",
                  "<input#local><input#own><popup#menu><p tabindex=-1>item</p></popup>"
                  "<frame src=inner.htm></frame><include src='" +
                      include_url + "'></include>");
        flush();
    }

    std::string focused() { return name_of(view().focus_element()); }
};

/// Code moves the keys only between elements that its origin made, whatever the route it takes: the methods of an
/// input's behaviour that focus it, an element of a local frame beside it, the page's own popup shown at an input,
/// hiding the element that has the keys. A served include takes the focus from no local element and gives it to none;
/// from a local file it moves it as the page's own code does.
TEST(focus_routes, no_route_of_served_code_moves_the_keys_to_or_from_a_local_element) {
    const struct {
        bool served;
        const char* first;
        const char* moving;
        const char* focused;
    } cases[] = {
        {true, "#local", "$1(#own).selectAll(true)", "local"},
        {true, "#local", "$1(#own).undo(true)", "local"},
        {true, "#inc", "$1(#own).selectAll(true)", "inc"},
        {true, "#local", "$1(#inc).selectAll(true)", "local"},
        {true, "#inc", "$1(#inc2).selectAll(true)", "inc2"},
        {true, "#local", "$1(frame).child(1).$1(#framed):focus = true", "local"},
        {true, "#inc", "$1(frame).child(1).$1(#framed):focus = true", "inc"},
        {true, "#local", "$1(#local).show-popup($1(#menu), 2, 8)", "local"},
        {true, "#inc", "$1(#inc).show-popup($1(#menu), 2, 8)", "inc"},
        {false, "#local", "$1(#local).show-popup($1(#menu), 2, 8)", "menu"},
        // Hiding the element that has the keys moves them nowhere else.
        {true, "#local", "$1(#local).class = \"gone\"", "local"},
        {true, "#local", "$1(#local).class = \"unseen\"", "local"},
        {false, "#local", "$1(#own).selectAll(true)", "own"},
        {false, "#inc", "$1(frame).child(1).$1(#framed):focus = true", "framed"},
    };
    for (const auto& [served, first, moving, focused] : cases) {
        routes_page shown(served, moving);
        shown.focus(first);
        shown.advance(200);
        EXPECT_EQ(shown.focused(), focused) << moving << (served ? " served" : " local") << " from " << first;
    }
}

/// Taking out the element that has the keys leaves them with what held it: code that may not act for that element
/// places them nowhere else afterwards, be it by emptying a local box around the input or by disabling it, while code
/// that may act for it (the page's own, or a served include among its own elements) goes on moving them.
TEST(focus_routes, code_that_takes_out_the_element_with_the_keys_places_them_only_where_it_could_have_moved_them) {
    const struct {
        bool served;
        const char *first, *moving, *focused;
    } cases[] = {
        {true, "#local", "$1(#box):value = \"x\", $1(#inc):focus = true", "none"},
        {true, "#local", "$1(#local):disabled = true, $1(#inc):focus = true", "local"},
        {false, "#local", "$1(#box):value = \"\", $1(#inc):focus = true", "inc"},
        {true, "#inc", "$1(#ibox):value = \"\", $1(#inc2):focus = true", "inc2"},
    };
    for (const auto& [served, first, moving, focused] : cases) {
        page shown;
        css::install_script_runner();
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        shown.serve(include_url, std::string("<div id=ibox><input id=inc></div><input id=inc2>"
                                             "<div id=mover style='assigned!: self.start-timer(20); timer!: ") +
                                     moving + ", cancel;'></div>");
        shown.load_body("", "<div#box><input#local></div><include src='" + include_url + "'></include>");
        shown.flush();
        shown.focus(first);
        shown.advance(200);
        const std::string now = name_of(shown.view().focus_element());
        EXPECT_EQ(now, focused) << moving << (served ? " served" : " local");
        // The user's own Tab still places the keys.
        shown.press(VK_TAB);
        EXPECT_NE(shown.view().focus_element(), nullptr) << moving;
    }
}

/// While the window has lost the keyboard, the element that it gives the focus to again is where the user left it:
/// a served include that moves the focus meanwhile takes it from no local element, and moves it among its own; one
/// from a local file moves it as the page's own code does.
TEST(focus_routes, the_window_gives_the_keys_back_where_the_user_left_them) {
    const struct {
        bool served;
        const char* first;
        const char* focused;
    } cases[] = {
        {true, "#local", "local"},
        {true, "#inc2", "inc"},
        {false, "#local", "inc"},
    };
    for (const auto& [served, first, focused] : cases) {
        routes_page shown(served, "$1(#inc):focus = true");
        shown.focus(first);
        shown.view().set_window_focus(false);
        shown.advance(200);
        shown.view().set_window_focus(true);
        EXPECT_EQ(shown.focused(), focused) << (served ? "served" : "local") << " from " << first;
    }
}

/// The window that gets the keyboard back after the input that had the keys has left finds the first element that may
/// take them: a served include that took the local input out meanwhile gets none of them for its own input that comes
/// first; after one from a local file, that input takes them as before.
TEST(focus_routes, the_window_gives_no_served_element_the_keys_of_a_local_input_that_left_meanwhile) {
    for (const bool served : {true, false}) {
        page shown;
        css::install_script_runner();
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        shown.serve(include_url, "<input id=inc><div style='assigned!: self.start-timer(20); timer!: "
                                 "$1(#box):value = \"x\", cancel;'></div>");
        shown.load_body("", "<include src='" + include_url + "'></include><div#box><input#local></div><input#after>");
        shown.flush();
        shown.focus("#local");
        shown.view().set_window_focus(false);
        shown.advance(200);
        ASSERT_EQ(shown.find("#local"), nullptr) << served;
        shown.view().set_window_focus(true);
        EXPECT_EQ(name_of(shown.view().focus_element()), served ? "after" : "inc") << (served ? "served" : "local");
    }
}

/// A popup that a behaviour of a served include's element shows without the focus takes the keys of the element that
/// has them only where that behaviour may act for both: the page's own menu, shown at the local input that the user
/// types into, takes none of its keys; the include's own menu at its own input does, and so does the page's menu that
/// the page's own behaviour shows.
TEST(focus_routes, a_popup_that_code_shows_takes_the_keys_only_where_that_code_may_move_them) {
    const struct {
        const char *acting_for, *menu, *first, *receiver;
    } cases[] = {
        {"#inc", "#menu", "#local", "local"},
        {"#inc", "#menu", "#inc", "inc"},
        {"#inc", "#imenu", "#inc", "imenu"},
        {"#own", "#menu", "#local", "menu"},
    };
    for (const auto& [acting_for, menu, first, receiver] : cases) {
        routes_page shown(true, "0");
        shown.focus(first);
        {
            const api::acting_scope acting(&shown[acting_for]);
            api::element_show_popup(&shown[menu], &shown[first], 2 | 8 << 16);
        }
        shown.flush();
        ASSERT_TRUE(shown[menu].has_state(dom::element_state::popup)) << acting_for << menu;
        std::vector<std::string> received;
        for (const char* element : {"#local", "#inc", "#menu", "#imenu"}) {
            test::spy::on(shown[element]).key = [&received](dom::element& self, view::key_event& event) {
                if (event.is(view::key_code::down) && event.target == &self)
                    received.push_back(name_of(&self));
                return false;
            };
        }
        shown.press('A');
        EXPECT_EQ(received, std::vector<std::string>{receiver}) << acting_for << " " << menu << " " << first;
    }
}

/// A served element laid over a local input takes the user's click, and the keys go to what the click focused: never
/// to the local input beneath it. Without the cover, the same click focuses the input.
TEST(focus_routes, a_click_on_a_served_cover_gives_the_keys_to_no_local_input_beneath) {
    for (const bool covered : {true, false}) {
        page shown;
        css::install_script_runner();
        const std::string cover = covered ? "<p id=cover style='position: absolute; left: 0; top: 0; width: 200px; "
                                            "height: 40px; z-index: 5; margin: 0'>cover</p>"
                                          : "";
        shown.serve("http://pages.example/include.htm", cover + "<input id=inc>");
        shown.load_body("#local { position: absolute; left: 0; top: 0; width: 100px; height: 20px; margin: 0 }",
                        "<input#local><include src='http://pages.example/include.htm'></include>");
        shown.flush();
        shown.click(gfx::point{20, 10});
        const std::string focused = name_of(shown.view().focus_element());
        EXPECT_EQ(focused == "local", !covered) << focused;
    }
}

/// The user's press places the focus unless a listener of the press has placed it: a served sheet's rule that has the
/// press of a local element focus an input of a served include, or keep the focus there, takes the keys from the
/// element that the user pressed, which gets them. Pressed on the include's own element, the same rule places the
/// focus, and a local sheet's rule places it wherever it moves it.
TEST(focus_routes, a_listener_of_the_press_places_the_focus_only_where_it_may_take_it_from_what_was_pressed) {
    const struct {
        bool served;
        const char *rule, *first, *pressed, *focused;
    } cases[] = {
        {true, "#local { active-on!: $1(#inc):focus = true; }", "", "#local", "local"},
        {true, "#local { active-on!: $1(#inc):focus = true; }", "#inc2", "#local", "local"},
        {true, "#local { active-on!: $1(#inc2):focus = true; }", "#inc2", "#local", "local"},
        {true, "#own { active-on!: $1(#inc):focus = true; }", "#local", "#own", "inc"},
        {false, "#local { active-on!: $1(#inc):focus = true; }", "", "#local", "inc"},
    };
    for (const auto& [served, rule, first, pressed, focused] : cases) {
        page shown;
        css::install_script_runner();
        const std::string place = served ? "http://pages.example/" : "";
        shown.serve(place + "sheet.css", rule);
        shown.serve(place + "include.htm", "<input id=inc><input id=inc2><p id=own tabindex=0>own</p>");
        shown.load_body("", "<link rel=stylesheet href='" + place +
                                "sheet.css'><p#local tabindex=0>local</p>"
                                "<include src='" +
                                place + "include.htm'></include>");
        shown.flush();
        if (*first)
            shown.focus(first);
        shown.click(pressed);
        shown.advance(50);
        EXPECT_EQ(name_of(shown.view().focus_element()), focused)
            << rule << (served ? " served" : " local") << " from " << first;
    }
}

/// A tooltip is a popup that is shown without the focus, and counts as made by the markup that gives it: one that a
/// served include's element shows inside the local element that has the keys takes none of them, and the user's next
/// key reaches that element and hides the tooltip. A local include's tooltip is current there, as the page's own.
TEST(focus_routes, a_tooltip_takes_the_keys_only_where_the_markup_that_gives_it_may_act) {
    for (const bool served : {true, false}) {
        page shown;
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        shown.serve(include_url, "<p id=tipped tooltip=\"<p id=tip tabindex=-1>tip</p>\" style='margin: 0; height: "
                                 "20px'>text</p>");
        shown.load_body("#box { height: 100px }",
                        "<div#box tabindex=0><include src='" + include_url + "'></include></div>");
        shown.flush();
        shown.focus("#box");
        shown.move_mouse(gfx::point{5, 5});
        shown.view().mouse_input(view::mouse_code::idle, 0, 0, {5, 5});
        ASSERT_TRUE(shown.view().has_popups()) << served;
        dom::element& tooltip = shown[":popup"];
        EXPECT_EQ(tooltip.has_state(dom::element_state::current), !served);
        if (!served)
            continue;
        std::vector<std::string> received;
        for (dom::element* element : {&shown["#box"], &tooltip, &shown["#tip"]}) {
            test::spy::on(*element).key = [&received](dom::element& self, view::key_event& event) {
                if (event.is(view::key_code::down) && event.target == &self)
                    received.push_back(name_of(&self));
                return false;
            };
        }
        shown.press('A');
        EXPECT_EQ(received, std::vector<std::string>{"box"});
        EXPECT_FALSE(shown.view().has_popups());
    }
}

} // namespace
