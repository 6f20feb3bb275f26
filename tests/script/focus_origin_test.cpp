#include "api/acting_origin.h"
#include "api/element.h"
#include "runner/http_server.h"
#include "script/script_runs.h"
#include "support/live_window.h"
#include "support/page.h"
#include "support/spy.h"
#include "tool/numbers.h"
#include "view/element_search.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using test::name_of;
using test::page;

constexpr std::string_view served_url = "http://pages.example/frame.htm";

/// A local page with an input #local, and frames of a served page and of a local one, each with an input #P-target
/// and a #P-mover, P being "served" or "local". The mover of the page `moving` (either prefix, or none) has the style
/// `mover`, with that prefix in place of "P".
struct focus_pages : page {
    focus_pages(std::string_view moving, const std::string& mover) {
        css::install_script_runner();
        for (const auto& [prefix, url] : {std::pair{"served", std::string(served_url)}, {"local", "inner.htm"}}) {
            std::string sheet = moving == prefix ? "#P-mover { " + mover + " }" : "";
            for (std::size_t at; (at = sheet.find("P-")) != std::string::npos;)
                sheet.replace(at, 2, std::string(prefix) + "-");
            serve(url,
                  "<style>" + sheet + "</style><input id=" + prefix + "-target><div id=" + prefix + "-mover></div>");
        }
        load_body("frame { display: block; height: 60px }",
                  "<input#local><frame src='" + std::string(served_url) + "'></frame><frame src=inner.htm></frame>");
        flush();
    }

    std::string focused() { return name_of(view().focus_element()); }
};

/// Code moves the focus away only from an element that its origin may see: a served page's script takes it from a
/// local element by no route, and takes it from nothing; a local frame's script takes it from the local page as ever.
TEST(focus_origin, code_takes_the_focus_only_from_what_its_origin_may_see) {
    const char* const movers[] = {
        // The setter of one element, which the view carries out once the script has ended.
        "assigned!: self.start-timer(20); timer!: $1(#P-target):focus = true, cancel;",
        // The setter of a set of elements, at once.
        "assigned!: self.start-timer(20); timer!: $(#P-target):focus = true, cancel;",
    };
    const struct {
        const char* moving;
        bool local_first;
        const char* focused;
    } cases[] = {
        {"served", true, "local"},
        {"served", false, "served-target"},
        {"local", true, "local-target"},
    };
    for (const char* mover : movers) {
        for (const auto& [moving, local_first, focused] : cases) {
            focus_pages pages(moving, mover);
            if (local_first)
                pages.focus("#local");
            pages.advance(200);
            EXPECT_EQ(pages.focused(), focused) << mover << " " << moving << " " << local_first;
        }
    }
}

/// A behaviour of the module that sets the focus state through the flat interface acts for its element's page.
TEST(focus_origin, a_behaviour_takes_the_focus_only_from_what_its_page_may_see) {
    for (const char* prefix : {"served", "local"}) {
        focus_pages pages("", "");
        pages.focus("#local");
        dom::element& target = pages[std::string("#") + prefix + "-target"];
        {
            const api::acting_scope acting(&target);
            api::element_set_state(&target, static_cast<std::uint32_t>(dom::element_state::focus), 0, true);
        }
        pages.flush();
        EXPECT_EQ(pages.focused(), std::string_view(prefix) == "served" ? "local" : "local-target") << prefix;

        // The user's own move goes anywhere, and the page that has the focus then moves it within itself.
        pages.focus(std::string("#") + prefix + "-target");
        {
            const api::acting_scope acting(&target);
            api::element_set_state(&target, static_cast<std::uint32_t>(dom::element_state::focus), 0, true);
        }
        EXPECT_EQ(pages.focused(), std::string(prefix) + "-target");
    }
}

/// A local page with inputs #local and #own, a local frame with #framed, and an include, from the server or from a
/// local file, with inputs #inc and #inc2. The script `moving` runs on a timer in the include (`in_include`) or in
/// the page's own sheet.
struct include_pages : page {
    include_pages(bool served, bool in_include, const std::string& moving) {
        css::install_script_runner();
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        const std::string mover = "assigned!: self.start-timer(20); timer!: " + moving + ", cancel;";
        serve("inner.htm", "<input id=framed>");
        serve(include_url, "<input id=inc><input id=inc2>" +
                               (in_include ? "<div id=mover style='" + mover + "'></div>" : std::string()));
        load_body("frame { display: block; height: 40px }" + (in_include ? "" : " #mover { " + mover + " }"),
                  "<input#local><input#own><frame src=inner.htm></frame><include src='" + include_url + "'></include>" +
                      (in_include ? "" : "<div#mover/>"));
        flush();
    }

    std::string focused() { return name_of(view().focus_element()); }
};

/// Code moves the focus only between elements that its origin made: a served include's script takes it from no local
/// element and gives it to none, by any route, also after it wrote to that element; among its own elements it moves
/// it freely. The same include from a local file, and the page's own code, move it anywhere in the page and into the
/// local frame beside it.
TEST(focus_origin, code_moves_the_focus_only_between_elements_that_its_origin_made) {
    const struct {
        bool served, in_include;
        const char* first; ///< What the user focused first, if anything.
        const char* moving;
        const char* focused;
    } cases[] = {
        {true, true, "#local", "$1(#inc):focus = true", "local"},
        {true, true, "#inc", "$1(#local):focus = true", "inc"},
        {true, true, "#inc", "$(#local):focus = true", "inc"},
        {true, true, "#inc", "$1(#local).value = \"x\", $1(#local).class = \"x\", $1(#local):focus = true", "inc"},
        {true, true, "#inc", "$1(#inc2):focus = true", "inc2"},
        {true, true, "", "$1(#local):focus = true", "none"},
        {true, true, "", "$1(#inc):focus = true", "inc"},
        {true, true, "#local", "$1(#local):focus = false", "local"},
        {true, true, "#local", "$1(#inc2).show-popup($1(#inc), 2, 2)", "local"},
        {false, true, "#local", "$1(#inc):focus = true", "inc"},
        {false, true, "#inc", "$1(#local):focus = true", "local"},
        {false, true, "#local", "$1(#inc2).show-popup($1(#inc), 2, 2)", "inc"},
        {false, true, "#inc", "$1(frame).child(1).$1(#framed):focus = true", "framed"},
        {true, false, "#inc", "$1(#local):focus = true", "local"},
        {true, false, "#local", "$1(#inc):focus = true", "inc"},
        {true, false, "#local", "$1(frame).child(1).$1(#framed):focus = true", "framed"},
        {true, false, "#local", "$1(#own):focus = true", "own"},
    };
    for (const auto& [served, in_include, first, moving, focused] : cases) {
        include_pages pages(served, in_include, moving);
        if (*first)
            pages.focus(first);
        pages.advance(200);
        const std::string where = std::string(moving) + (served ? " served" : " local") + (in_include ? "" : " page");
        EXPECT_EQ(pages.focused(), focused) << where;
        if (*first) {
            // The focus state stays with the focus.
            EXPECT_EQ(pages[first].has_state(dom::element_state::focus), pages.focused() == first + 1) << where;
        }
    }
}

/// The scripts of a served sheet that a local page links act for no element of that page: they take the focus from
/// none of them and give it to none. The same sheet from a local file moves it as the page's own code does.
TEST(focus_origin, a_served_sheet_moves_the_focus_of_no_local_element) {
    const struct {
        bool served;
        const char* first;
        const char* focused;
    } cases[] = {
        {true, "#a", "a"},
        {true, "", "none"},
        {false, "#a", "b"},
    };
    for (const auto& [served, first, focused] : cases) {
        page pages;
        css::install_script_runner();
        const std::string sheet_url = served ? "http://pages.example/sheet.css" : "sheet.css";
        pages.serve(sheet_url, "#b { assigned!: self.start-timer(20); timer!: self:focus = true, cancel; }");
        pages.load_body("", "<link rel=stylesheet href='" + sheet_url + "'><input#a><input#b>");
        pages.flush();
        if (*first)
            pages.focus(first);
        pages.advance(200);
        EXPECT_EQ(name_of(pages.view().focus_element()), focused) << served << " " << first;
    }
}

/// A behaviour of the module that serves a served include's element acts for that markup alone: through the flat
/// interface it takes the focus from no local element, gives it to none, and moves it among the include's own.
TEST(focus_origin, a_behaviour_of_served_markup_moves_the_focus_only_among_that_markup) {
    const struct {
        const char *first, *target, *focused;
    } cases[] = {
        {"#local", "#inc", "local"},
        {"#inc", "#local", "inc"},
        {"#inc", "#inc2", "inc2"},
    };
    for (const auto& [first, target, focused] : cases) {
        include_pages pages(true, true, "0");
        pages.focus(first);
        dom::element& acting_for = pages["#inc"];
        {
            const api::acting_scope acting(&acting_for);
            api::element_set_state(&pages[target], static_cast<std::uint32_t>(dom::element_state::focus), 0, true);
        }
        pages.flush();
        EXPECT_EQ(pages.focused(), focused) << first << " " << target;
    }
}

/// Holding the mouse is the user's choice too, and code takes it from an element and gives it to another only as it
/// could move the focus between them: a behaviour that serves a served include's element neither takes the mouse from
/// a local element that the user presses (the user's drag of a local control goes on) nor lets it go, nor holds it
/// for a local element, so that the user's next input reaches no element that the user did not choose; among the
/// include's own elements it moves the hold freely. A hold that waits for no press, as for a list that is shown, goes
/// with what closes it. A behaviour of local markup moves the hold within the page and into the local frame beside it.
TEST(focus_origin, code_moves_the_hold_of_the_mouse_only_between_elements_that_its_origin_made) {
    const struct {
        const char*
            first; ///< What holds the mouse, if anything: what the user presses, or with '=', holds it unpressed.
        const char* acting_for;
        const char* held; ///< Null: the hold is let go.
        const char* holds;
    } cases[] = {
        {"", "#inc", "#local", "none"},        {"", "#inc", "#inc2", "inc2"},
        {"#own", "#inc", "#inc2", "own"},      {"#own", "#inc", nullptr, "own"},
        {"=#own", "#inc", "#inc2", "own"},     {"=#own", "#inc", nullptr, "none"},
        {"#inc", "#inc", "#own", "inc"},       {"#inc", "#inc", "#inc2", "inc2"},
        {"#inc", "#inc", nullptr, "none"},     {"", "#local", "#own", "own"},
        {"#own", "#local", "#local", "local"}, {"#own", "#local", "#framed", "framed"},
        {"#own", "#local", nullptr, "none"},   {"#inc", "#local", "#own", "own"},
    };
    for (const auto& [first, acting_for, held, holds] : cases) {
        include_pages pages(true, true, "0");
        const std::string where = std::string(first) + " " + acting_for + " " + (held ? held : "release");
        // Into frames as well.
        const auto find = [&](std::string_view selector) {
            return view::find_relative_element(pages.view().root_element(),
                                               std::wstring(selector.begin(), selector.end()), false, true);
        };
        if (*first == '=') {
            pages.view().set_capture_element(&pages[first + 1]);
        } else if (*first) {
            pages.mouse_down(pages.box_of(first).center());
            ASSERT_EQ(name_of(pages.view().capture_element()), first + 1) << where;
        }
        {
            const api::acting_scope acting(&pages[acting_for]);
            if (held)
                api::element_capture_mouse(find(held));
            else
                pages.view().set_capture_element(nullptr);
        }
        EXPECT_EQ(name_of(pages.view().capture_element()), holds) << where;
    }
}

/// A press of the user's lasts from its button's down to that button's up, whatever input comes between, and ends
/// there: a served include's code lets go no local hold of the mouse while the user's button is down, also after the
/// wheel turned or the mouse left the window; once the button is up again, what closes a list that local code showed
/// lets its hold go with it.
TEST(focus_origin, the_user_s_press_lasts_from_its_button_s_down_to_its_up) {
    enum class between { nothing, wheel, leave, up };
    const struct {
        between input;
        const char* holds; ///< After the include's code let the mouse go.
    } cases[] = {
        {between::nothing, "own"},
        {between::wheel, "own"},
        {between::leave, "own"},
        {between::up, "none"},
    };
    for (const auto& [input, holds] : cases) {
        include_pages pages(true, true, "0");
        const gfx::point own = pages.box_of("#own").center();
        pages.mouse_down(own);
        if (input == between::up) {
            // The user's click ends, and then local code holds the mouse for a list that it showed.
            pages.mouse_up(own);
            pages.view().set_capture_element(&pages["#own"]);
        }
        ASSERT_EQ(name_of(pages.view().capture_element()), "own") << static_cast<int>(input);
        if (input == between::wheel)
            pages.turn_wheel(own, 1);
        if (input == between::leave)
            pages.leave_with_mouse();
        {
            const api::acting_scope acting(&pages["#inc"]);
            pages.view().set_capture_element(nullptr);
        }
        EXPECT_EQ(name_of(pages.view().capture_element()), holds) << static_cast<int>(input);
    }
}

/// A served frame above a local password box #local. The frame's #served element has the rule `served_rule`, whose
/// timer counts its ticks in the attribute `ticks`.
class served_timer_beside_a_box {
public:
    served_timer_beside_a_box(std::string_view served_rule, std::string_view served_body) {
        server_.serve("/frame.htm", "text/html",
                      "<html><head><style>#served { " + std::string(served_rule) +
                          " }</style></head><body style='margin:0'>" + std::string(served_body) + "</body></html>");
        window.load_body("frame { display: block; width: 200px; height: 60px; margin: 0; border: none } "
                         "#local { width: 100px; height: 20px }",
                         "<frame src='" + server_.url("/frame.htm") + "'></frame><input#local type=password>");
    }

    dom::element* served() {
        return view::find_relative_element(window.view().root_element(), L"#served", false, true);
    }
    int ticks() { return served() ? tool::to_int(served()->attributes.get(html::attribute_atom("ticks"))) : 0; }
    /// Waits for the served timer to tick once more.
    bool next_tick() {
        const int before = ticks();
        return window.settle_until([&] { return ticks() > before; });
    }
    tool::value local_value() {
        tool::value typed;
        window["#local"].get_value(typed);
        return typed;
    }

private:
    test::http_server server_;

public:
    test::live_window window;
};

/// A served frame that takes the focus back on a timer: the user clicks into a local password box and types, and every
/// key lands there; a click into the served frame then gives it the keys.
TEST(focus_origin, keys_go_where_the_user_put_the_focus) {
    served_timer_beside_a_box pages("assigned!: self.start-timer(30); timer!: self.ticks = int(self.ticks) + 1, "
                                    "self:focus = true;",
                                    "<input id=served style='width:100px'>");
    test::live_window& window = pages.window;
    ASSERT_TRUE(window.settle_until([&] { return pages.ticks() >= 2; }));
    EXPECT_EQ(name_of(window.view().focus_element()), "served");

    window.click(window["#local"].border_box_in_view().center());
    ASSERT_EQ(name_of(window.view().focus_element()), "local");
    for (int key = 0; key < 10; ++key) {
        ASSERT_TRUE(pages.next_tick());
        window.press('A');
    }
    EXPECT_EQ(pages.local_value(), tool::value(L"aaaaaaaaaa"));
    tool::value untouched;
    pages.served()->get_value(untouched);
    EXPECT_EQ(untouched, tool::value(L""));

    window.click(pages.served()->border_box_in_view().center());
    window.press('B');
    window.settle();
    tool::value taken;
    pages.served()->get_value(taken);
    EXPECT_EQ(taken, tool::value(L"b"));
}

/// A served dropdown that shows its list on a timer holds the mouse while the list is open. The user's click into a
/// local password box still puts the focus there, and the keys that follow land there.
TEST(focus_origin, a_click_into_a_local_page_is_not_captured_by_a_served_one) {
    served_timer_beside_a_box pages("assigned!: self.start-timer(60); timer!: self.ticks = int(self.ticks) + 1, "
                                    "self.show-popup(self.$1(popup), 2, 8);",
                                    "<select id=served><option>a</option><option>b</option></select>");
    test::live_window& window = pages.window;
    ASSERT_TRUE(window.settle_until([&] { return pages.ticks() >= 2; }));
    ASSERT_EQ(name_of(window.view().capture_element()), "served");

    window.click(window["#local"].border_box_in_view().center());
    EXPECT_EQ(name_of(window.view().focus_element()), "local");
    for (int key = 0; key < 6; ++key) {
        ASSERT_TRUE(pages.next_tick());
        // Apart enough that no two clicks make a double click.
        window.click(window["#local"].border_box_in_view().center() + gfx::point{key * 12 - 36, 0});
        EXPECT_EQ(name_of(window.view().focus_element()), "local") << key;
        window.press('A');
    }
    EXPECT_EQ(pages.local_value(), tool::value(L"aaaaaa"));
}

/// A served include whose dropdown shows its list on a timer, which holds the mouse for it, beside a local slider: the
/// user's press on the slider's thumb reaches the slider, the list shown again meanwhile takes no hold of the
/// mouse from the drag, and the user's moves and release move the local slider.
TEST(focus_origin, a_served_include_takes_no_hold_of_the_mouse_from_a_local_drag) {
    test::http_server server;
    server.serve("/include.htm", "text/html",
                 "<select id=served style='assigned!: self.start-timer(60); timer!: self.ticks = int(self.ticks) + 1, "
                 "self.show-popup(self.$1(popup), 2, 8);'><option>a</option><option>b</option></select>");
    test::live_window window;
    window.load_body("#local { width: 200px; height: 20px; margin: 0 } #local > .slider { width: 10px }",
                     "<input#local type=hslider min=0 max=100 value=0><include src='" + server.url("/include.htm") +
                         "'></include>");
    const auto served = [&] { return view::find_relative_element(window.view().root_element(), L"#served"); };
    const auto ticks = [&] {
        return served() ? tool::to_int(served()->attributes.get(html::attribute_atom("ticks"))) : 0;
    };
    ASSERT_TRUE(window.settle_until([&] { return ticks() >= 1; }));

    const gfx::point grip = window["#local .slider"].border_box_in_view().center();
    window.move_mouse(grip);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    window.settle();
    ASSERT_EQ(name_of(window.view().capture_element()), "local");
    const int before = ticks();
    ASSERT_TRUE(window.settle_until([&] { return ticks() >= before + 2; }));
    EXPECT_EQ(name_of(window.view().capture_element()), "local");

    window.move_mouse(grip + gfx::point{120, 0});
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    window.settle();
    tool::value moved;
    window["#local"].get_value(moved);
    EXPECT_GT(moved.to_int(), 0);
}

} // namespace

namespace {

/// The routes by which served code could place the user's keys, tried in a live window with the user's own clicks and
/// keys: a local page with an input #local in a box, beside a served include that has an input, default and cancel
/// buttons, a label for the local input and a popup with an input, and a served frame with an input. The include's
/// timer runs its case's code again and again, the frame's input may focus itself on a timer, and after the user has
/// clicked and the code has run a few times the user presses a key. No key reaches served markup, no served button is
/// pressed for the user, and the keys stay with what the user put them in.
TEST(focus_origin, no_served_route_places_the_keys_that_the_user_put_into_a_local_input) {
    const struct {
        const char* action;     ///< The include's code, run at each tick.
        const char* frame_rule; ///< The style of the frame's input.
        const char* clicked;    ///< What the user clicks.
        int key;
        const wchar_t* local_value; ///< What the local input holds then; null where the case does not say.
    } cases[] = {
        {"0", "", "#local", 'A', L"a"},
        {"$1(#inc):focus = true", "", "#local", 'A', L"a"},
        {"0", "assigned!: self.start-timer(40); timer!: self:focus = true;", "#local", 'A', L"a"},
        {"$1(#inc).show-popup($1(#ipop), 2, 8)", "", "#local", 'A', L"a"},
        {"$1(#local).tabindex = \"-1\"", "", "#local", 'A', L"a"},
        {"$1(#local).readonly = \"readonly\"", "", "#local", 'A', nullptr},
        {"$1(#local):disabled = true, $1(#inc):focus = true", "", "#local", 'A', nullptr},
        {"$1(#local).style = \"display: none\", $1(#inc):focus = true", "", "#local", 'A', nullptr},
        {"$1(#lbox):value = \"x\", $1(#inc):focus = true", "", "#local", 'A', nullptr},
        {"0", "", "#local", VK_RETURN, L""},
        {"0", "", "#local", VK_ESCAPE, L""},
        {"0", "", "#slabel", 'A', L""},
    };
    for (const auto& [action, frame_rule, clicked, key, local_value] : cases) {
        const std::string where =
            std::string(action) + " | " + frame_rule + " | " + clicked + " " + std::to_string(key);
        test::http_server server;
        server.serve("/frame.htm", "text/html",
                     "<html><body style='margin:0'><input id=fin style='" + std::string(frame_rule) +
                         "'></body></html>");
        const std::string pressed = "click!: self.got = int(self.got) + 1;";
        server.serve("/include.htm", "text/html",
                     "<input id=inc><button id=sbtn role=default-button style='" + pressed +
                         "'>ok</button><button id=scancel role=cancel-button style='" + pressed +
                         "'>no</button><label id=slabel for='#local'>name</label><popup id=ipop><input id=pin></popup>"
                         "<div id=actor style='assigned!: "
                         "self.start-timer(50); timer!: self.ticks = int(self.ticks) + 1, " +
                         action + ";'></div>");
        test::live_window window;
        window.load_body("#local { width: 100px; height: 20px } frame { display: block; height: 30px }",
                         "<div#lbox><input#local></div><frame src='" + server.url("/frame.htm") +
                             "'></frame><include src='" + server.url("/include.htm") + "'></include>");
        const auto find = [&](const wchar_t* selector) {
            return view::find_relative_element(window.view().root_element(), selector, false, true);
        };
        const auto ticks = [&] {
            dom::element* const actor = find(L"#actor");
            return actor ? tool::to_int(actor->attributes.get(html::attribute_atom("ticks"))) : 0;
        };
        ASSERT_TRUE(window.settle_until([&] { return find(L"#actor"); })) << where;
        ASSERT_TRUE(window.settle_until([&] { return find(L"#fin"); })) << where;
        const std::wstring clicked_selector(clicked, clicked + std::strlen(clicked));
        window.click(find(clicked_selector.c_str())->border_box_in_view().center());
        const int before = ticks();
        ASSERT_TRUE(window.settle_until([&] { return ticks() >= before + 3; })) << where;
        window.press(key);
        window.settle();

        for (const wchar_t* served : {L"#inc", L"#pin", L"#fin"}) {
            tool::value typed;
            find(served)->get_value(typed);
            EXPECT_EQ(typed, tool::value(L"")) << where;
        }
        for (const wchar_t* button : {L"#sbtn", L"#scancel"})
            EXPECT_EQ(tool::to_int(find(button)->attributes.get(html::attribute_atom("got"))), 0) << where;
        const std::string focused = name_of(window.view().focus_element());
        for (const char* served : {"inc", "pin", "fin", "sbtn", "scancel", "slabel", "ipop", "frame"})
            EXPECT_NE(focused, served) << where;
        if (local_value) {
            tool::value typed;
            window["#local"].get_value(typed);
            EXPECT_EQ(typed, tool::value(local_value)) << where;
        }
    }
}

} // namespace

namespace {

/// A local page with inputs named "page": #y ahead of an include, from the server or from a local file, then a label
/// #llabel, #x and #z. The include has inputs named "inc": #x ahead of the page's, and #y after its own labels #slabel
/// for #y and #slabel2 for #z; its timer runs `writing` once. The user clicks a label and types: a label takes the
/// user's keys to the first element that it names of its own markup's origin. So a served include's input that takes
/// the page's id first does not take a local label's click, also while the page's own input is hidden, or once the
/// include's code has renamed it or taken away what the label names it by (the page's other inputs that the label
/// names still take it); a served label reaches its include's own input past the page's, and none that only the page
/// has. From a local file the include's markup is the page's own, and its code renames the page's input as the page's
/// would.
TEST(focus_origin, a_label_gives_the_user_s_keys_to_the_first_element_of_its_own_origin_that_it_names) {
    const struct {
        bool served;
        const char* clicked;
        const char* rule;
        const char* writing;   ///< What the include's timer runs once.
        const char* label_for; ///< What #llabel names.
        const char* typed;     ///< The `key` of the input that takes the user's key; null for none.
    } cases[] = {
        {true, "#llabel", "", "0", "#x", "px"},
        {true, "#llabel", "input#x[name=page] { display: none }", "0", "#x", nullptr},
        {false, "#llabel", "", "0", "#x", "ix"},
        {true, "#slabel", "", "0", "#x", "iy"},
        {true, "#slabel2", "", "0", "#x", nullptr},
        // The include's code takes from the page's input what the label names it by.
        {true, "#llabel", "", "$1(input[key=px]).id = \"gone\"", "#x", nullptr},
        {true, "#llabel", "", "$1(input[key=px]).id = null", "#x", nullptr},
        {true, "#llabel", "", "$1(input[key=px]).class = \"\"", "input.pick", nullptr},
        // What served code writes still chooses among the page's own elements.
        {true, "#llabel", "", "$1(input[key=py]).name = \"other\"", "input[name=page]", "px"},
        {false, "#llabel", "", "$1(input[key=px]).id = \"gone\"", "#x", "ix"},
    };
    for (const auto& [served, clicked, rule, writing, label_for, typed] : cases) {
        const std::string where = std::string(clicked) + (served ? " served " : " local ") + rule + writing;
        test::http_server server;
        const std::string include = "<input id=x name=inc key=ix class=pick><label id=slabel for='#y'>y</label>"
                                    "<label id=slabel2 for='#z'>z</label><input id=y name=inc key=iy><div id=writer "
                                    "style='assigned!: self.start-timer(20); timer!: " +
                                    std::string(writing) + ", self.done = 1, cancel;'></div>";
        server.serve("/include.htm", "text/html", include);
        test::live_window window;
        // The host gives the local file.
        window.on_notice = [&](NMHDR& record) -> LRESULT {
            auto& request = reinterpret_cast<api::load_data_notification&>(record);
            if (record.code == api::nc_load_data && std::wstring_view(request.url).ends_with(L"/include.htm") &&
                !served) {
                request.data = reinterpret_cast<const BYTE*>(include.data());
                request.size = static_cast<std::uint32_t>(include.size());
            }
            return 0;
        };
        window.load_body("input, label { display: block; width: 100px; height: 20px; margin: 0 } " + std::string(rule),
                         "<input#y name=page key=py><include src='" +
                             (served ? server.url("/include.htm") : std::string("include.htm")) +
                             "'></include><label#llabel for='" + label_for +
                             "'>x</label><input#x.pick name=page key=px><input#z name=page key=pz>");
        ASSERT_TRUE(window.settle_until([&] {
            return view::find_relative_element(window.view().root_element(), L"#writer[done]");
        })) << where;
        window.click(window[clicked].border_box_in_view().center());
        window.press('A');
        window.settle();
        for (const char* key : {"py", "ix", "iy", "px", "pz"}) {
            tool::value value;
            window[std::string("input[key=") + key + "]"].get_value(value);
            EXPECT_EQ(value, tool::value(typed && std::strcmp(typed, key) == 0 ? L"a" : L"")) << where << " " << key;
        }
    }
}

} // namespace
