#include "api/element.h"
#include "script/script_runs.h"
#include "support/page.h"
#include "support/spy.h"
#include "view/actor.h"

#include <gtest/gtest.h>

namespace {

using test::name_of;
using test::page;

constexpr std::string_view served_include = "http://pages.example/include.htm";

/// A local dialog with an input #local, a paragraph #danger and the default button #ok, after an include, from the
/// server or from a local file, with an input #inc and whatever `included` adds. The include's script `writing` runs
/// once on a timer, before the constructor ends where `writes_at_once`. Who gets the clicks of a key is logged in
/// `clicked`, with whether the click had fewer powers than local code.
struct dialog_with_include : page {
    dialog_with_include(bool served, const std::string& writing, const std::string& included = "",
                        bool writes_at_once = true) {
        css::install_script_runner();
        const std::string include_url = served ? std::string(served_include) : "include.htm";
        const std::string script = "assigned!: self.start-timer(20); timer!: " + writing + ", cancel;";
        serve(include_url, "<input id=inc>" + included + "<div id=writer style='" + script + "'></div>");
        load_body("", "<include src='" + include_url +
                          "'></include><input#local><p#danger tabindex=0></p>"
                          "<p#ok role=default-button></p><p#no role=cancel-button></p><p#label>label</p>"
                          "<p#own-label for='#inc'>own</p>");
        flush();
        for (const char* button : {"#danger", "#ok", "#no", "#sbtn"}) {
            if (dom::element* found = find(button))
                watch(*found);
        }
        if (writes_at_once)
            advance(200);
    }

    void watch(dom::element& button) {
        test::spy::on(button).method = [this](dom::element& self, behavior::method_call& call) {
            if (call.kind != behavior::method_kind::click)
                return false;
            clicked.push_back(name_of(&self) + (view::actor::is_narrowed_now() ? " narrowed" : ""));
            return true;
        };
    }

    std::vector<std::string> clicked;
};

/// Logs in `received` the name of each of `elements` when a key-down is aimed at it.
void log_key_targets(page& shown, std::initializer_list<const char*> elements, std::vector<std::string>& received) {
    for (const char* element : elements) {
        test::spy::on(shown[element]).key = [&received](dom::element& self, view::key_event& event) {
            if (event.is(view::key_code::down) && event.target == &self)
                received.push_back(name_of(&self));
            return false;
        };
    }
}

/// Enter and Escape press the dialog's default and cancel buttons only where what made the button so may act for it
/// and for the element that has the keys: a role that a served include wrote on a local element, or a served button
/// while a local element has the focus, takes no key of the user. The same from a local include, a served button
/// while the user typed into the include, and the page's own button while it did or after served code wrote its
/// class, take it.
TEST(key_cause, a_key_presses_only_a_button_that_what_chose_it_may_act_for) {
    const struct {
        bool served;
        const char* writing;
        const char* included;
        const char* focused;
        int key;
        const char* clicked;
    } cases[] = {
        {true, "$1(#danger).role = \"default-button\"", "", "#local", VK_RETURN, "ok"},
        {true, "$1(#danger).role = \"cancel-button\"", "", "#local", VK_ESCAPE, "no"},
        // Having written another attribute of the element first makes no difference.
        {true, "$1(#danger).class = \"x\", $1(#danger).role = \"default-button\"", "", "#local", VK_RETURN, "ok"},
        {false, "$1(#danger).role = \"default-button\"", "", "#local", VK_RETURN, "danger"},
        {true, "0", "<p id=sbtn role=default-button></p>", "#local", VK_RETURN, "ok"},
        {true, "0", "<p id=sbtn role=default-button></p>", "#inc", VK_RETURN, "sbtn"},
        {false, "0", "<p id=sbtn role=default-button></p>", "#local", VK_RETURN, "sbtn"},
        {true, "0", "", "#local", VK_RETURN, "ok"},
        {true, "$1(#ok).class = \"x\"", "", "#local", VK_RETURN, "ok"},
        {true, "0", "", "#inc", VK_RETURN, "ok"},
        // A role that a served include takes away from the page's own button, or changes, still counts as the page
        // gave it; one that a local include takes away or changes is gone, as the page's own code would leave it.
        {true, "$1(#ok).role = self.none", "", "#local", VK_RETURN, "ok"},
        {true, "$1(#ok).role = \"cancel-button\"", "", "#local", VK_RETURN, "ok"},
        {true, "$1(#ok).role = \"cancel-button\"", "", "#local", VK_ESCAPE, "no"},
        {true, "$1(#ok).class = \"x\", $1(#ok).role = self.none", "", "#local", VK_RETURN, "ok"},
        {false, "$1(#ok).role = self.none", "", "#local", VK_RETURN, ""},
        {false, "$1(#ok).role = \"cancel-button\"", "", "#local", VK_ESCAPE, "ok"},
    };
    for (const auto& [served, writing, included, focused, key, clicked] : cases) {
        dialog_with_include dialog(served, writing, included);
        dialog.focus(focused);
        dialog.press(key);
        const std::string where = std::string(writing) + included + focused + (served ? " served" : " local");
        EXPECT_EQ(dialog.clicked, *clicked ? std::vector<std::string>{clicked} : std::vector<std::string>{}) << where;
    }
}

/// The host and the page's own code are the last writers of what they write after a served include: the role that
/// the host, or a local script, gives a local element after the include gave it one presses that element.
TEST(key_cause, a_later_local_write_makes_a_setting_its_writers) {
    for (const bool by_host : {true, false}) {
        dialog_with_include dialog(true, "$1(#danger).role = \"default-button\"");
        if (by_host) {
            api::element_set_attribute_by_name(dialog.find("#danger"), "role", L"default-button");
        } else {
            dialog.find("#label")->set_attribute(html::attr::style,
                                                 L"assigned!: $1(#danger).role = \"default-button\"");
            dialog.flush();
            dialog.advance(50);
        }
        dialog.focus("#local");
        dialog.press(VK_RETURN);
        EXPECT_EQ(dialog.clicked, std::vector<std::string>{"danger"}) << (by_host ? "the host" : "a local script");
    }
}

/// A setting "for" sends the user's click on its element to another one only where what gave the setting may act for
/// both: a local label that a served include's script points at the include's input, and a served label that points
/// at a local input, are clicked as the paragraphs they are; the page's own label sends the focus to the include's
/// input, and a local include's script redirects as the page's own would.
TEST(key_cause, a_for_setting_sends_the_focus_only_where_its_giver_may_act) {
    const struct {
        bool served;
        const char* writing;
        const char *first, *clicked, *focused;
    } cases[] = {
        {true, "$1(#label).for = \"#inc\"", "#local", "#label", "html"},
        {true, "$1(#label).class = \"x\", $1(#label).for = \"#inc\"", "#local", "#label", "html"},
        {true, "0", "#inc", "#slabel", "html"},
        {true, "0", "#local", "#own-label", "inc"},
        {false, "$1(#label).for = \"#inc\"", "#local", "#label", "inc"},
        {false, "0", "#inc", "#slabel", "local"},
        // The page's own target stays in force while a served include takes it away or points it elsewhere; a local
        // include changes it as the page's own code would.
        {true, "$1(#own-label).for = self.none", "#local", "#own-label", "inc"},
        {true, "$1(#own-label).for = \"#local\"", "#inc", "#own-label", "inc"},
        {false, "$1(#own-label).for = self.none", "#local", "#own-label", "html"},
        {false, "$1(#own-label).for = \"#local\"", "#inc", "#own-label", "local"},
    };
    for (const auto& [served, writing, first, clicked, focused] : cases) {
        dialog_with_include dialog(served, writing, "<p id=slabel for='#local'>label</p>");
        dialog.focus(first);
        dialog.click(clicked);
        const std::string where = std::string(writing) + first + clicked + (served ? " served" : " local");
        EXPECT_EQ(name_of(dialog.view().focus_element()), focused) << where;
    }
}

/// What Tab reaches, and in which order, a tab index says only where what gave it may act for its element: a local
/// paragraph that a served include's script gave a tab index is no stop of the user's Tab, which goes on from the
/// last local stop as the page's own order did, round to the first, and a local stop that such a script takes away
/// stays one. From a local include it is a stop, and what it takes away is gone, as with the page's own script; a
/// served include orders its own elements.
TEST(key_cause, tab_goes_by_the_tab_indexes_that_what_gave_them_may_act_for) {
    const char* const reorder = "$1(#label).tabindex = \"0\"";
    const struct {
        bool served;
        const char* writing;
        const char* first;
        int key_state;
        const char* focused;
    } cases[] = {
        {true, reorder, "#danger", 0, "inc"},
        {false, reorder, "#danger", 0, "label"},
        {true, "0", "#local", 0, "danger"},
        // The include orders its own elements: Shift+Tab from the local input passes its input and wraps round.
        {true, "$1(#inc).tabindex = \"-1\"", "#local", view::key_modifier::shift, "danger"},
        {true, "0", "#local", view::key_modifier::shift, "inc"},
        // A local stop that a served include's script takes away, or removes the tab index of, stays one.
        {true, "$1(#danger).tabindex = \"-1\"", "#local", 0, "danger"},
        {true, "$1(#danger).tabindex = self.none", "#local", 0, "danger"},
        // Having written another attribute of the element first makes no difference.
        {true, "$1(#danger).class = \"x\", $1(#danger).tabindex = \"-1\"", "#local", 0, "danger"},
        {true, "$1(#label).class = \"x\", $1(#label).tabindex = \"0\"", "#danger", 0, "inc"},
        {false, "$1(#danger).tabindex = \"-1\"", "#local", 0, "inc"},
        {false, "$1(#danger).tabindex = self.none", "#local", 0, "inc"},
    };
    for (const auto& [served, writing, first, key_state, focused] : cases) {
        dialog_with_include dialog(served, writing);
        dialog.focus(first);
        dialog.press(VK_TAB, key_state);
        EXPECT_EQ(name_of(dialog.view().focus_element()), focused) << writing << (served ? " served" : " local");
    }
}

/// The keys of a focused element go to its current item, which code chooses only where it may act for the item: a
/// served include's script that makes another item of a local list current, or takes that from the page's own item,
/// leaves the user's keys with the page's own item; a local include chooses as the page would.
TEST(key_cause, keys_reach_a_current_item_that_what_made_it_so_may_act_for) {
    const struct {
        bool served;
        const char* writing;
        const char* receiver;
    } cases[] = {
        {true, "$1(#two):current = true", "one"},
        {true, "$1(#one):current = false", "one"},
        {false, "$1(#two):current = true", "two"},
        {true, "0", "one"},
    };
    for (const auto& [served, writing, receiver] : cases) {
        page shown;
        css::install_script_runner();
        const std::string include_url = served ? std::string(served_include) : "include.htm";
        shown.serve(include_url, "<div id=writer style='assigned!: self.start-timer(20); timer!: " +
                                     std::string(writing) + ", cancel;'></div>");
        shown.load_body("", "<include src='" + include_url +
                                "'></include><div#list tabindex=0><p#one>one</p>"
                                "<p#two>two</p></div>");
        shown.flush();
        shown["#one"].set_state(shown.view(), dom::element_state::current);
        std::vector<std::string> received;
        log_key_targets(shown, {"#list", "#one", "#two"}, received);
        shown.focus("#list");
        shown.advance(200);
        shown.press('A');
        EXPECT_EQ(received, std::vector<std::string>{receiver}) << writing << (served ? " served" : " local");
    }
}

/// A popup that served code shows takes the keys only from what its markup may act for: anchored at the local input
/// that the user typed into, a served include's popup gets none of its keys; anchored at the include's own input, it
/// gets those of that input, and a local include's popup those of the local one.
TEST(key_cause, a_popup_that_code_shows_takes_only_the_keys_that_its_markup_may_act_for) {
    const struct {
        bool served;
        const char *anchor, *first, *receiver;
    } cases[] = {
        {true, "#local", "#local", "local"},
        {true, "#inc", "#inc", "menu"},
        {false, "#local", "#local", "menu"},
    };
    for (const auto& [served, anchor, first, receiver] : cases) {
        const std::string showing = "$1(" + std::string(anchor) + ").show-popup($1(#menu), 2, 8)";
        dialog_with_include dialog(served, showing, "<popup id=menu><p tabindex=-1>item</p></popup>", false);
        dialog.focus(first);
        dialog.advance(200);
        ASSERT_TRUE(dialog["#menu"].has_state(dom::element_state::popup)) << anchor;
        std::vector<std::string> received;
        log_key_targets(dialog, {"#local", "#inc", "#menu"}, received);
        dialog.press('A');
        EXPECT_EQ(received, std::vector<std::string>{receiver}) << anchor << (served ? " served" : " local");
    }
}

} // namespace
