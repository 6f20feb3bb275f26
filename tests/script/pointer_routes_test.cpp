#include "api/acting_origin.h"
#include "api/element.h"
#include "runner/http_server.h"
#include "script/script_runs.h"
#include "support/live_window.h"
#include "support/page.h"
#include "support/spy.h"
#include "view/actor.h"
#include "view/element_search.h"

#include <gtest/gtest.h>

namespace {

using test::page;
using view::mouse_code;

/// Logs, for each entry and rest of the mouse that reaches `element`, whether it came with fewer powers than local
/// code.
void log_arrivals(dom::element& element, std::vector<bool>& reached) {
    test::spy::on(element).mouse = [&reached](dom::element&, view::mouse_event& event) {
        if (event.is_bubbling(mouse_code::enter) || event.is_bubbling(mouse_code::idle))
            reached.push_back(view::actor::is_narrowed_now());
        return false;
    };
}

/// A local scrolling box whose #under lies below its first 100 pixels, followed in the box by an include from the
/// server or from a local file with an input #far, whose timer runs `moving` once. The mouse rests at the top of the
/// box, and what reaches #under is logged with whether it came with fewer powers than local code.
struct box_with_include : page {
    box_with_include(bool served, const std::string& moving) {
        css::install_script_runner();
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        serve(include_url, "<input id=far><div id=writer style='assigned!: self.start-timer(20); "
                           "timer!: " +
                               moving + ", cancel;'></div>");
        load_body("#box { height: 100px; overflow: auto } #gap { height: 100px } #under { height: 100px } #far { "
                  "display: block; height: 20px; margin: 0 }",
                  "<div#box><div#gap/><div#under/><include src='" + include_url + "'></include></div>");
        flush();
        log_arrivals((*this)["#under"], reached);
    }

    static constexpr gfx::point point{10, 50};
    std::vector<bool> reached;
};

/// What a scroll that code makes brings under a resting mouse comes for that code: a served include that scrolls the
/// local box to its own element, by the script method or by focusing its own input, brings the local element there
/// with the server's powers, and the next rests there keep them; the same include from a local file keeps local ones.
TEST(pointer_routes, answer_what_a_scroll_by_code_brings_under_a_still_mouse_for_that_code) {
    for (const char* moving : {"$1(#far).scroll-to-view()", "$1(#far):focus = true"}) {
        for (const bool served : {true, false}) {
            box_with_include shown(served, moving);
            shown.move_mouse(box_with_include::point);
            shown.view().mouse_input(mouse_code::idle, 0, 0, box_with_include::point);
            shown.advance(300);
            shown.view().mouse_input(mouse_code::idle, 0, 0, box_with_include::point);
            ASSERT_FALSE(shown.reached.empty()) << moving << served;
            EXPECT_EQ(shown.reached, std::vector<bool>(shown.reached.size(), served)) << moving << served;
        }
    }
}

/// A served include shows a popup of its own over a local element, under the mouse that the user then leaves there,
/// and hides it on a timer, which uncovers the local element. What reaches that element under the still mouse comes
/// for the code that hid the popup: a served include's powers, and local ones from a local file.
TEST(pointer_routes, answer_what_a_hidden_popup_uncovers_under_a_still_mouse_for_the_code_that_hid_it) {
    for (const bool served : {true, false}) {
        page shown;
        css::install_script_runner();
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        shown.serve(
            include_url,
            "<popup id=pop style='width: 200px; height: 100px'>cover</popup><p id=anchor style='width: 200px; height: "
            "10px; margin: 0; assigned!: self.show-popup($1(#pop), 2, 8), self.start-timer(100); timer!: "
            "$1(#pop):popup = false, cancel;'></p>");
        shown.load_body("body { margin: 0 } #under { height: 100px }",
                        "<include src='" + include_url + "'></include><div#under/>");
        shown.flush();
        ASSERT_TRUE(shown["#pop"].has_state(dom::element_state::popup)) << served;
        std::vector<bool> reached;
        log_arrivals(shown["#under"], reached);
        const gfx::point point{20, 50};
        shown.move_mouse(point);
        ASSERT_TRUE(reached.empty()) << served;
        shown.advance(300);
        ASSERT_FALSE(shown["#pop"].has_state(dom::element_state::popup)) << served;
        shown.view().mouse_input(mouse_code::idle, 0, 0, point);
        ASSERT_FALSE(reached.empty()) << served;
        EXPECT_EQ(reached, std::vector<bool>(reached.size(), served)) << served;
    }
}

/// Where code holds the mouse decides what lies under it for a mouse that the user leaves still: what reaches the
/// local element under it after a served include's element takes the mouse comes for that include, at the rests and
/// at the move that Windows makes up at the same place; from a local file, local.
TEST(pointer_routes, answer_what_a_capture_by_code_changes_under_a_still_mouse_for_that_code) {
    for (const mouse_code still : {mouse_code::idle, mouse_code::move}) {
        for (const bool served : {true, false}) {
            page shown;
            const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
            shown.serve(include_url, "<div id=grab style='height: 20px'></div>");
            shown.load_body("#under { height: 40px; margin: 0 }",
                            "<div#under/><include src='" + include_url + "'></include>");
            shown.flush();
            const gfx::point point{10, 10};
            shown.move_mouse(point);
            std::vector<bool> reached;
            test::spy::on(shown["#under"]).mouse = [&reached](dom::element&, view::mouse_event& event) {
                if (event.is_bubbling(mouse_code::leave))
                    reached.push_back(view::actor::is_narrowed_now());
                return false;
            };
            {
                const api::acting_scope acting(&shown["#grab"]);
                ASSERT_EQ(api::element_capture_mouse(&shown["#grab"]), api::ok) << served;
            }
            shown.view().mouse_input(still, 0, 0, point);
            EXPECT_EQ(reached, std::vector<bool>{served}) << served << " " << static_cast<int>(still);
        }
    }
}

/// A local list that local code shows holds the mouse for its select until it closes, and has the keys. An include
/// from a local file that closes it ends the hold with it; a served one may not take the keys from the list, which
/// stays shown with its hold. The user's next click lands where the user clicks, or closes the list that shows, as a
/// click outside a shown list does.
TEST(pointer_routes, a_hold_for_a_list_ends_with_the_list_whoever_closes_it) {
    for (const bool served : {true, false}) {
        page shown;
        css::install_script_runner();
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        shown.serve(include_url, "<div id=closer style='assigned!: self.start-timer(150); timer!: "
                                 "$1(#sel).$1(popup):popup = false, cancel;'></div>");
        shown.load_body("body { margin: 0 } #sel { width: 100px } #local { width: 100px; margin-top: 100px } #opener { "
                        "assigned!: self.start-timer(20); timer!: $1(#sel).show-popup($1(#sel).$1(popup), 2, 8), "
                        "cancel; }",
                        "<select#sel><option>a</option><option>b</option></select><input#local/><div#opener/>"
                        "<include src='" +
                            include_url + "'></include>");
        shown.flush();
        shown.advance(50);
        ASSERT_EQ(test::name_of(shown.view().capture_element()), "sel") << served;
        shown.advance(300);
        ASSERT_EQ(shown["#sel popup"].has_state(dom::element_state::popup), served) << served;
        EXPECT_EQ(test::name_of(shown.view().capture_element()), served ? "sel" : "none") << served;
        shown.click("#local");
        EXPECT_EQ(test::name_of(shown.view().focus_element()), served ? "sel" : "local") << served;
        EXPECT_FALSE(shown["#sel popup"].has_state(dom::element_state::popup)) << served;
    }
}

} // namespace

namespace {

/// The user holds the button down on a local element that nothing moves, while a served include below it changes the
/// height of an element of its own: the ticks of the held button are the user's, as they are beside a local include.
TEST(pointer_routes, keep_the_ticks_of_a_held_button_the_user_s_where_code_moved_nothing_under_it) {
    for (const bool served : {true, false}) {
        page shown;
        css::install_script_runner();
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        shown.serve(include_url, "<style>#grow { height: 20px } #grow.tall { height: 60px }</style><div id=grow "
                                 "style='assigned!: self.start-timer(20); timer!: self.class = \"tall\", cancel;'>"
                                 "</div>");
        shown.load_body("#under { height: 40px; margin: 0 }",
                        "<div#under/><include src='" + include_url + "'></include>");
        shown.flush();
        const gfx::point point{10, 10};
        shown.move_mouse(point);
        shown.view().mouse_input(mouse_code::down, 1, 0, point);
        std::vector<bool> reached;
        test::spy::on(shown["#under"]).mouse = [&reached](dom::element&, view::mouse_event& event) {
            if (event.is_bubbling(mouse_code::hold_tick))
                reached.push_back(view::actor::is_narrowed_now());
            return false;
        };
        shown.advance(300);
        ASSERT_EQ(shown["#grow"].height(), 60) << served;
        shown.view().mouse_input(mouse_code::hold_tick, 1, 0, point);
        EXPECT_EQ(reached, std::vector<bool>{false}) << served;
    }
}

} // namespace

namespace {

/// A local popup #pop, which local code shows for #anchor, and an include, served or local, whose timer closes it.
/// Closing a popup that holds the keys gives them back to its anchor, which is moving the focus: the served include
/// closes no local popup with the user's keys in it (they stay where the user put them, in a popup that shows), and
/// closes one that holds no keys; a local include closes it either way and the keys go back to the anchor.
TEST(pointer_routes, code_closes_a_popup_that_holds_the_keys_only_as_it_may_move_them_from_there) {
    const struct {
        bool served;
        const char* focused; ///< What the user focuses once the popup shows.
        bool shows;          ///< Whether the popup still shows after the include's code closed it.
        const char* keys;    ///< Where the focus is then.
    } cases[] = {
        {true, "#inner", true, "inner"},
        {true, "#other", false, "other"},
        {false, "#inner", false, "anchor"},
        {false, "#other", false, "other"},
    };
    for (const auto& [served, focused, shows, keys] : cases) {
        page shown;
        css::install_script_runner();
        const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
        shown.serve(include_url, "<div id=closer style='assigned!: self.start-timer(150); timer!: "
                                 "$1(#pop):popup = false, cancel;'></div>");
        shown.load_body("body { margin: 0 } #pop { width: 100px; height: 40px } #opener { assigned!: "
                        "self.start-timer(20); timer!: $1(#anchor).show-popup($1(#pop), 2, 8), cancel; }",
                        "<input#anchor/><input#other/><popup#pop><input#inner/></popup><div#opener/>"
                        "<include src='" +
                            include_url + "'></include>");
        shown.flush();
        shown.advance(50);
        const std::string where = std::string(served ? "served " : "local ") + focused;
        ASSERT_TRUE(shown["#pop"].has_state(dom::element_state::popup)) << where;
        shown.focus(focused);
        ASSERT_EQ(test::name_of(shown.view().focus_element()), focused + 1) << where;
        shown.advance(300);
        EXPECT_EQ(shown["#pop"].has_state(dom::element_state::popup), shows) << where;
        EXPECT_EQ(test::name_of(shown.view().focus_element()), keys) << where;
    }
}

} // namespace

namespace {

enum class rules_from { linked_sheet, include, own_sheet };

/// A local page whose #box holds an input #local above #under and #tail, under `rules` that come from a served sheet
/// that the page links, from the STYLE of a served include, or from the page's own sheet, after the page's `sheet`.
class box_under_rules {
public:
    box_under_rules(rules_from given, const std::string& rules, const std::string& sheet)
        : window_(own_sheet(given, rules, sheet), body(given, rules)) {}

    test::live_window& window() { return window_; }

private:
    static std::string own_sheet(rules_from given, const std::string& rules, const std::string& sheet) {
        return "#local { display: block; width: 100px; height: 20px; margin: 0; border: none; padding: 0 } #under, "
               "#tail { height: 40px } " +
               sheet + " " + (given == rules_from::own_sheet ? rules : std::string());
    }

    std::string body(rules_from given, const std::string& rules) {
        server_.serve("/rules.css", "text/css", rules);
        server_.serve("/include.htm", "text/html", "<style>" + rules + "</style><p>served</p>");
        std::string made = "<div#box><input#local><div#under/><div#tail/></div>";
        if (given == rules_from::linked_sheet)
            made = "<link rel=stylesheet href='" + server_.url("/rules.css") + "'>" + made;
        if (given == rules_from::include)
            made += "<include src='" + server_.url("/include.htm") + "'></include>";
        return made;
    }

    test::http_server server_;
    test::live_window window_;
};

/// A local page whose #under lies at the top of its box only while the user's mouse hovers the box, whose rules then
/// take away the input above it. Where those rules come from a served sheet that the page links, or from the STYLE of
/// a served include, what the user's move then brings under the mouse came by the server's text, and #under's handlers
/// have the server's powers; the same rules of the page's own keep local ones, and so does the user's own move onto
/// #under from below it.
TEST(pointer_routes, answer_what_a_served_rule_of_a_state_moves_under_the_mouse_for_that_rule) {
    for (const rules_from given : {rules_from::linked_sheet, rules_from::include, rules_from::own_sheet}) {
        const int where = static_cast<int>(given);
        box_under_rules page(given, "#box:hover #local { display: none }", "");
        test::live_window& window = page.window();
        std::vector<bool> reached;
        log_arrivals(window["#under"], reached);
        window.move_mouse({10, 10});
        ASSERT_TRUE(window.settle_until([&] { return !reached.empty(); }, 3000)) << where;
        EXPECT_EQ(reached.front(), given != rules_from::own_sheet) << where;

        // The user's own move onto it is the user's.
        window.move_mouse({10, 60});
        reached.clear();
        window.move_mouse({12, 12});
        ASSERT_FALSE(reached.empty()) << where;
        EXPECT_EQ(reached.front(), false) << where;
    }
}

/// A slide that the rules of a served sheet give an expanding element brings a local element under the resting mouse
/// step by step: what comes there comes for that sheet, even where the host expands it. The page's own rules keep
/// local powers.
TEST(pointer_routes, answer_what_a_slide_of_a_served_sheet_moves_under_a_still_mouse_for_that_sheet) {
    for (const bool served : {true, false}) {
        page shown;
        const std::string sheet = "#grow { transition: slide; } #grow:collapsed > p { display: none; }";
        const std::string sheet_url = "http://pages.example/rules.css";
        if (served)
            shown.serve(sheet_url, sheet);
        shown.load_body("p { margin: 0; height: 100px } #under { height: 40px }" + (served ? std::string() : sheet),
                        (served ? "<link rel=stylesheet href='" + sheet_url + "'>" : std::string()) +
                            "<div#grow><p>x</p></div><div#under/>");
        shown["#grow"].set_state(shown.view(), dom::element_state::collapsed);
        shown.flush();
        shown.advance(100);
        ASSERT_EQ(shown.box_of("#under").top, 0) << served;
        std::vector<bool> entered;
        test::spy::on(shown["#under"]).mouse = [&](dom::element&, view::mouse_event& event) {
            if (event.is_bubbling(mouse_code::enter))
                entered.push_back(view::actor::is_narrowed_now());
            return false;
        };
        // The mouse rests where #under is once the slide is about half done.
        const gfx::point rest{10, 60};
        shown.move_mouse(rest);
        shown.view().mouse_input(mouse_code::idle, 0, 0, rest);
        shown.advance(50);
        shown["#grow"].set_state(shown.view(), dom::element_state::expanded);
        shown.advance(2000);
        EXPECT_EQ(entered, std::vector<bool>{served}) << served;
    }
}

} // namespace

namespace {

/// An include, served or from a local file, lays an element of its own over a local one under the resting mouse, and
/// its timer then takes the cover away by each way that changes what a point hits: its display, its visibility, its
/// stacking order, its place, directly or by a class of its own sheet. What the still mouse then meets on the local
/// element comes for the include: the server's powers, or local ones from a local file.
TEST(pointer_routes, answer_what_a_cover_taken_away_by_code_uncovers_under_a_still_mouse_for_that_code) {
    for (const char* change :
         {"self.style = \"display: none\"", "self.style = \"visibility: hidden\"", "self.style = \"z-index: -1\"",
          "self.style = \"left: 300px\"", "self.class = \"low\"", "self.class = \"gone\""}) {
        for (const bool served : {true, false}) {
            const std::string where = std::string(change) + (served ? " served" : " local");
            page shown;
            css::install_script_runner();
            const std::string include_url = served ? "http://pages.example/include.htm" : "include.htm";
            shown.serve(include_url, "<style>#cover.low { z-index: -1 } #cover.gone { display: none }</style>"
                                     "<div id=cover style='assigned!: self.start-timer(50); timer!: " +
                                         std::string(change) + ", cancel;'></div>");
            shown.load_body("body { margin: 0 } #under { height: 100px } #cover { position: absolute; left: 0; top: 0; "
                            "width: 200px; height: 100px; z-index: 5 }",
                            "<div#under/><include src='" + include_url + "'></include>");
            shown.flush();
            std::vector<bool> reached;
            log_arrivals(shown["#under"], reached);
            const gfx::point point{20, 50};
            shown.move_mouse(point);
            shown.view().mouse_input(mouse_code::idle, 0, 0, point);
            ASSERT_TRUE(reached.empty()) << where;
            shown.advance(300);
            shown.view().mouse_input(mouse_code::idle, 0, 0, point);
            ASSERT_FALSE(reached.empty()) << where;
            EXPECT_EQ(reached, std::vector<bool>(reached.size(), served)) << where;
        }
    }
}

} // namespace

namespace {

/// A local page whose #under lies at the top of #box only once a rule of the hovered box takes away the input above
/// it, by each property that changes what lies under a point, directly or by the style set that the box then takes.
/// Where that rule, or the set that the page's rule gives, comes from a served sheet that the page links, what the
/// user's move onto the box brings under the mouse comes for the server; the page's own rules keep local powers.
TEST(pointer_routes, answer_what_any_served_rule_of_a_state_moves_under_the_mouse_for_that_rule) {
    const std::string set = "@set up { :root > #under { margin-top: -20px } }";
    const struct {
        std::string served; ///< The rules of the linked sheet, if any.
        std::string own;    ///< The page's own.
    } cases[] = {
        {"#box:hover #local { display: none }", ""},
        {"#box:hover #local { margin-top: -20px }", ""},
        {"#box:hover #local { position: absolute; left: 200px }", ""},
        {set + " #box:hover { style-set: up }", ""},
        {set, "#box:hover { style-set: up }"},
        {"", "#box:hover #local { display: none }"},
        {"", set + " #box:hover { style-set: up }"},
    };
    for (const auto& [served, own] : cases) {
        const std::string where = "served: " + served + " own: " + own;
        test::http_server server;
        server.serve("/rules.css", "text/css", served);
        test::live_window window(
            "#local { display: block; width: 100px; height: 20px; margin: 0; border: none; padding: 0 } #under, "
            "#tail { height: 40px } " +
                own,
            (served.empty() ? std::string() : "<link rel=stylesheet href='" + server.url("/rules.css") + "'>") +
                "<div#box><input#local><div#under/><div#tail/></div>");
        std::vector<bool> reached;
        log_arrivals(window["#under"], reached);
        window.move_mouse({10, 10});
        ASSERT_TRUE(window.settle_until([&] { return !reached.empty(); }, 3000)) << where;
        EXPECT_EQ(reached.front(), !served.empty()) << where;
    }
}

/// After a served rule of the hovered box brought the local #under under the mouse, the rests that reach it there
/// come for the server; the user's own press and release there, and the click of a local button they make, are the
/// user's, with local powers, and so is a click on another local element.
TEST(pointer_routes, leave_the_users_click_after_a_served_rule_moved_what_lies_under_the_mouse_to_the_user) {
    const std::string rules = "#box:hover #local { display: none }";
    test::http_server server;
    server.serve("/rules.css", "text/css", rules);
    test::live_window window("#local { display: block; width: 100px; height: 20px; margin: 0; border: none; padding: "
                             "0 } #under, #other { display: block; width: 100px; height: 40px; margin: 0 }",
                             "<link rel=stylesheet href='" + server.url("/rules.css") +
                                 "'><div#box><input#local><button#under>u</button></div><button#other>o</button>");
    std::vector<std::string> log;
    const auto listen = [&log](dom::element& element, const std::string& name) {
        test::spy& spied = test::spy::on(element);
        spied.mouse = [&log, name](dom::element&, view::mouse_event& event) {
            const bool narrowed = view::actor::is_narrowed_now();
            if (event.is_bubbling(mouse_code::enter))
                log.push_back(name + " enter " + (narrowed ? "served" : "user"));
            if (event.is_bubbling(mouse_code::down) || event.is_bubbling(mouse_code::up))
                log.push_back(name + (event.is_bubbling(mouse_code::down) ? " down " : " up ") +
                              (narrowed ? "served" : "user"));
            return false;
        };
        spied.behavior_event = [&log, name](dom::element&, dom::behavior_event& event) {
            if (event.is(behavior::event_code::click))
                log.push_back(name + " click " + (view::actor::is_narrowed_now() ? "served" : "user"));
            return false;
        };
    };
    listen(window["#under"], "under");
    listen(window["#other"], "other");
    window.move_mouse({10, 10});
    ASSERT_TRUE(window.settle_until([&] { return !log.empty(); }, 3000));
    EXPECT_EQ(log.front(), "under enter served");
    window.view().mouse_input(mouse_code::idle, 0, 0, {10, 10});

    log.clear();
    window.click({10, 10});
    window.settle();
    for (const std::string& entry : log) {
        if (entry.find(" enter ") == std::string::npos) {
            EXPECT_EQ(entry.substr(entry.size() - 4), "user") << entry;
        }
    }
    EXPECT_NE(std::ranges::find(log, "under down user"), log.end());
    EXPECT_NE(std::ranges::find(log, "under up user"), log.end());
    EXPECT_NE(std::ranges::find(log, "under click user"), log.end());

    log.clear();
    window.click(window["#other"].border_box_in_view().center());
    window.settle();
    EXPECT_NE(std::ranges::find(log, "other down user"), log.end());
    EXPECT_NE(std::ranges::find(log, "other up user"), log.end());
    EXPECT_NE(std::ranges::find(log, "other click user"), log.end());
    for (const std::string& entry : log)
        EXPECT_EQ(entry.find("served"), std::string::npos) << entry;
}

} // namespace

namespace {

/// A rule of the hovered #box that takes away the input above #under reaches the local page by each way that a sheet's
/// text can: linked, imported by the page's own STYLE or by a local sheet, imported by a served sheet, the STYLE of an
/// include, or a STYLE in markup that an include's code puts into the page. The hover, which the user's move makes,
/// notes the server as having moved what lies under the mouse wherever the text is the server's, and nothing where it
/// is the page's own.
TEST(pointer_routes, note_a_served_rule_of_a_state_that_moves_boxes_by_every_way_it_reaches_the_page) {
    const std::string rules = "#box:hover #local { display: none }";
    const std::string served = "http://pages.example/";
    const struct {
        const char* way;
        std::string sheet;    ///< The page's own STYLE.
        std::string head;     ///< What comes before #box.
        std::string tail;     ///< What comes after it.
        std::string inserted; ///< Markup that the include's #code puts into #slot.
        bool narrowed;
    } cases[] = {
        {"linked", "", "<link rel=stylesheet href='" + served + "rules.css'>", "", "", true},
        {"imported by the page", "@import url(" + served + "rules.css);", "", "", "", true},
        {"imported by a local sheet", "", "<link rel=stylesheet href='imports.css'>", "", "", true},
        {"imported by a served sheet", "", "<link rel=stylesheet href='" + served + "imports.css'>", "", "", true},
        {"include", "", "", "<include src='" + served + "include.htm'></include>", "", true},
        {"inserted by served code", "", "", "<include src='" + served + "code.htm'></include>",
         "<style>" + rules + "</style>", true},
        {"own", rules, "", "", "", false},
        {"own include", "", "", "<include src='include.htm'></include>", "", false},
        {"inserted by local code", "", "", "<include src='code.htm'></include>", "<style>" + rules + "</style>", false},
    };
    for (const auto& [way, sheet, head, tail, inserted, narrowed] : cases) {
        page shown;
        shown.serve(served + "rules.css", rules);
        shown.serve(served + "imports.css", "@import url(rules.css);");
        shown.serve("imports.css", "@import url(" + served + "rules.css);");
        for (const std::string& base : {served, std::string()}) {
            shown.serve(base + "include.htm", "<style>" + rules + "</style><p>x</p>");
            shown.serve(base + "code.htm", "<p id=code>x</p>");
        }
        shown.load_body(
            "#local { display: block; height: 20px; margin: 0; border: none; padding: 0 } #under { height: 40px } " +
                sheet,
            head + "<div#box><input#local><div#under/><div#slot/></div>" + tail);
        shown.flush();
        if (!inserted.empty()) {
            const api::acting_scope acting(&shown["#code"]);
            ASSERT_EQ(api::element_set_html(&shown["#slot"], inserted.data(),
                                            static_cast<std::uint32_t>(inserted.size()),
                                            api::html_position::replace_content),
                      api::ok)
                << way;
            shown.flush();
        }
        ASSERT_EQ(shown.box_of("#under").top, 20) << way;
        shown["#box"].set_state(shown.view(), dom::element_state::hover);
        shown.flush();
        ASSERT_EQ(shown.box_of("#under").top, 0) << way;
        EXPECT_EQ(shown.view().causes.of(view::cause_records::cause::pointer_move).is_narrowed(), narrowed) << way;
    }
}

/// The user double-clicks on a local #under where a cover may lie over it, from a served include or of the page's
/// own, which takes itself away as the first click ends. The second press then lands on #under, which took no first
/// press: it is a press of its own there, whatever the cover's origin. With no cover both presses land on #under, which
/// has its double-click.
TEST(pointer_routes, a_double_click_reaches_as_such_only_the_element_that_took_its_first_press) {
    enum class cover { served, own, none };
    const std::string covering = "<div id=cover style='position: absolute; left: 0; top: 0; width: 200px; height: "
                                 "100px; active-off!: self.style = \"display: none\";'></div>";
    for (const cover given : {cover::served, cover::own, cover::none}) {
        const int where = static_cast<int>(given);
        test::http_server server;
        server.serve("/include.htm", "text/html", covering);
        test::live_window window("#under { height: 100px }",
                                 "<div#under/>" + (given == cover::served
                                                       ? "<include src='" + server.url("/include.htm") + "'></include>"
                                                   : given == cover::own ? covering
                                                                         : std::string()));
        const auto cover_shown = [&] {
            dom::element* const found = view::find_relative_element(window.view().root_element(), L"#cover");
            return found && found->is_chain_visible();
        };
        ASSERT_TRUE(window.settle_until([&] { return cover_shown() == (given != cover::none); })) << where;
        std::vector<mouse_code> presses;
        test::spy::on(window["#under"]).mouse = [&presses](dom::element&, view::mouse_event& event) {
            if (event.is_bubbling(mouse_code::down) || event.is_bubbling(mouse_code::double_click))
                presses.push_back(event.code());
            return false;
        };
        window.click({20, 50});
        EXPECT_FALSE(cover_shown()) << where;
        window.click({20, 50});
        const std::vector<mouse_code> expected = given == cover::none
                                                     ? std::vector{mouse_code::down, mouse_code::double_click}
                                                     : std::vector{mouse_code::down};
        EXPECT_EQ(presses, expected) << where;
    }
}

/// A double-click whose first press lands on a child and whose second lands beside it on the element that holds it
/// (within the pixel or two that Windows allows) is one of that element, which took both presses; the reverse is a
/// press of the child, which took one. A double-click with the right button on one element stays one.
TEST(pointer_routes, a_double_click_reaches_as_such_an_element_that_took_both_presses) {
    const struct {
        gfx::point first, second;
        DWORD down, up;
        std::vector<mouse_code> outer, inner; ///< The presses that reach each as their target.
    } cases[] = {
        {{19, 10}, {20, 10}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, {mouse_code::double_click}, {mouse_code::down}},
        {{20, 10}, {19, 10}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, {mouse_code::down}, {mouse_code::down}},
        {{30, 10},
         {30, 10},
         MOUSEEVENTF_LEFTDOWN,
         MOUSEEVENTF_LEFTUP,
         {mouse_code::down, mouse_code::double_click},
         {}},
        {{30, 10},
         {30, 10},
         MOUSEEVENTF_RIGHTDOWN,
         MOUSEEVENTF_RIGHTUP,
         {mouse_code::down, mouse_code::double_click},
         {}},
    };
    for (const auto& [first, second, down, up, outer, inner] : cases) {
        const std::string where = std::to_string(first.x) + " " + std::to_string(second.x) + " " + std::to_string(down);
        test::live_window window("#outer { height: 40px } #inner { display: block; width: 20px; height: 20px }",
                                 "<div#outer><b#inner/></div>");
        // What the outer element is the target of, itself or its own anonymous content, and what the inner one is.
        std::vector<mouse_code> reached_outer, reached_inner;
        dom::element* const child = &window["#inner"];
        for (auto& [element, reached] : {std::pair{&window["#outer"], &reached_outer}, {child, &reached_inner}}) {
            test::spy::on(*element).mouse = [reached, element, child](dom::element&, view::mouse_event& event) {
                if ((event.target == child) == (element == child) &&
                    (event.is_bubbling(mouse_code::down) || event.is_bubbling(mouse_code::double_click)))
                    reached->push_back(event.code());
                return false;
            };
        }
        for (const gfx::point point : {first, second}) {
            window.move_mouse(point);
            for (const DWORD change : {down, up}) {
                mouse_event(change, 0, 0, 0, 0);
                window.settle();
            }
        }
        EXPECT_EQ(reached_outer, outer) << where;
        EXPECT_EQ(reached_inner, inner) << where;
    }
}

/// A local page whose own timer sets a class or an attribute of #box, which rules then take away the input above #under
/// for, while the user's mouse rests on that input. Where those rules come from a served sheet that the page links,
/// or from the STYLE of a served include, what the change then brings under the mouse came by the server's text, and
/// #under's handlers have the server's powers; the same rules of the page's own keep local ones, and so does a change
/// that a rule of the page's own answers for while the served one matches as before.
TEST(pointer_routes, answer_what_a_served_rule_of_an_attribute_moves_under_the_mouse_for_that_rule) {
    const struct {
        const char* rule;
        const char* change;
        const char* own_rule;
        bool for_the_rule; ///< Whether what the change moves is answered for `rule`'s sheet.
    } changes[] = {
        {"#box.open #local { display: none }", "self.class = \"open\"", "", true},
        {"#box[open] #local { display: none }", "self.open = \"yes\"", "", true},
        {"#box.open #local { display: none }", "self.class = \"shut\"", "#box.shut #local { display: none }", false},
        // The page's own rule gives a set whose rules `rule` wrote.
        {"@set up { :root > #under { margin-top: -20px } }", "self.class = \"open\"", "#box.open { style-set: up }",
         true},
    };
    for (const auto& [rule, change, own_rule, for_the_rule] : changes) {
        for (const rules_from given : {rules_from::linked_sheet, rules_from::include, rules_from::own_sheet}) {
            const std::string where = std::string(change) + " " + std::to_string(static_cast<int>(given));
            box_under_rules page(given, rule,
                                 "#box { assigned!: self.start-timer(300); timer!: " + std::string(change) +
                                     ", cancel; } " + own_rule);
            test::live_window& window = page.window();
            std::vector<bool> reached;
            log_arrivals(window["#under"], reached);
            window.move_mouse({10, 10});
            ASSERT_TRUE(reached.empty()) << where;
            ASSERT_TRUE(window.settle_until([&] { return !reached.empty(); }, 3000)) << where;
            EXPECT_EQ(reached.front(), given != rules_from::own_sheet && for_the_rule) << where;
        }
    }
}

} // namespace
