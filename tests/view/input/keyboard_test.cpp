/*
 * Presses keys and moves the focus in small pages, then checks which element has the focus or gets
 * the key. A test loads markup in which a tag such as `p#a` carries its id, acts through `page` or
 * its view, and compares element names. Spies play the listeners: what their lambdas answer or set
 * decides whether a key counts as taken and whether a focus move goes through. Steps within a test
 * build on each other, as each starts from the focus that the last one left.
 */
#include "support/page.h"
#include "support/spy.h"
#include "view/popup/placement.h"

#include <gtest/gtest.h>

namespace {

using dom::element_state;
using test::name_of;
using test::page;
using test::spy;

// Gives "none" when nothing has the focus, and the tag, such as "html", for an element without an
// id.
std::string focus_of(page& p) {
    return name_of(p.view().focus_element());
}

// The name is read after each press, so the starting element is not in the list, and a space
// follows each name, the last one too.
std::string tab_through(page& p, int count, int key_state = 0) {
    std::string visited;
    for (int i = 0; i < count; ++i) {
        p.press(VK_TAB, key_state);
        visited += focus_of(p) + " ";
    }
    return visited;
}

TEST(tab_order, goes_by_index_then_by_document_order_and_wraps) {
    constexpr const char* body =
        "<p#two tabindex=2></p><p#zero tabindex=0></p><p#one tabindex=1></p><p tabindex=-1></p>"
        "<div disabled><p tabindex=0></p></div><p#also tabindex=0></p>"
        "<div style='display: none'><p tabindex=0></p></div>";
    page forward("", body), backward("", body);
    // Index 0 comes before the positive ones here, while HTML puts it after them: #zero and #also
    // in document order, then #one, #two and round again. Index -1, a disabled parent and a parent
    // that is not displayed each keep an element out.
    EXPECT_EQ(tab_through(forward, 5), "zero also one two zero ");
    EXPECT_TRUE(forward["#zero"].has_state(element_state::tab_focus));
    EXPECT_EQ(tab_through(backward, 2, view::key_modifier::shift), "two one ");
    EXPECT_FALSE(backward.press(VK_TAB, view::key_modifier::control));
}

TEST(tab_order, stays_inside_the_event_root) {
    page p("", "<p tabindex=0></p><div><p#a tabindex=0></p><p#b tabindex=0></p></div>");
    // Setting the root moves the focus into it at once, before a key is pressed. The second Tab
    // then wraps from #b to #a and not to the paragraph outside.
    p.view().set_event_root(&p["div"]);
    EXPECT_EQ(focus_of(p), "a");
    EXPECT_EQ(tab_through(p, 2), "b a ");
}

TEST(tab_order, enters_a_view_again_at_the_element_that_it_left) {
    page p("", "<p#only tabindex=0></p>");
    p.focus("#only");
    p.view().set_window_focus(false);
    // #only is the sole tab stop, so this succeeds only if the search accepts the element that had
    // the focus before.
    EXPECT_TRUE(p.view().navigate_tab(view::tab_direction::first));
    EXPECT_EQ(focus_of(p), "only");
}

TEST(dialog_keys, click_the_default_and_the_cancel_button) {
    // A role is read whatever its case, as the master sheet reads it to give the button its look.
    const struct {
        const char* role;
        int key, other_key;
    } cases[] = {
        {"default-button", VK_RETURN, VK_ESCAPE},
        {"Default-Button", VK_RETURN, VK_ESCAPE},
        {"CANCEL-BUTTON", VK_ESCAPE, VK_RETURN},
    };
    for (const auto& [role, key, other_key] : cases) {
        page p("", "<p#it role=" + std::string(role) + "></p>");
        int clicks = 0;
        // Other method calls add 0. The answer turns true with the first click, which is how the
        // press comes to count as taken.
        spy::on(p["#it"]).method = [&](dom::element&, behavior::method_call& call) {
            return (clicks += call.kind == behavior::method_kind::click) > 0;
        };
        EXPECT_TRUE(p.press(key)) << role;
        EXPECT_FALSE(p.press(other_key)) << role;
        EXPECT_EQ(clicks, 1) << role;
    }
}

/// Enter in a served frame that nothing there takes presses no local default button; in a local frame it does.
TEST(dialog_keys, press_only_a_button_that_the_key_s_page_may_see) {
    // The bare name is joined with the page's own file address, which makes that frame a local
    // one.
    for (const char* framed : {"http://pages.example/inner.htm", "inner.htm"}) {
        page p;
        p.serve(framed, "<p#in tabindex=0>in</p>");
        p.load_body("frame { display: block; height: 40px }",
                    "<p#ok role=default-button></p><frame src='" + std::string(framed) + "'></frame>");
        int clicks = 0;
        spy::on(p["#ok"]).method = [&](dom::element&, behavior::method_call& call) {
            return (clicks += call.kind == behavior::method_kind::click) > 0;
        };
        p.focus("#in");
        const bool is_local = std::string_view(framed) == "inner.htm";
        EXPECT_EQ(p.press(VK_RETURN), is_local) << framed;
        EXPECT_EQ(clicks, is_local ? 1 : 0) << framed;
    }
}

TEST(focus, climbs_to_a_focusable_element_and_can_be_kept_by_it) {
    page p("", "<div#a tabindex=0><p#inner></p></div><div#b tabindex=0></div>");
    p.focus("#inner");
    EXPECT_EQ(focus_of(p), "a");

    spy::on(p["#a"]).focus = [](dom::element&, view::focus_event& event) { return event.cancel = true; };
    // The call returns true although #a cancels the move, so its result does not tell whether the
    // focus went to #b.
    EXPECT_TRUE(p.view().set_focus(&p["#b"]));
    EXPECT_EQ(focus_of(p), "a");
    EXPECT_FALSE(p["#b"].has_state(element_state::focus));
}

TEST(focus, climbs_from_inside_a_popup_to_its_anchor) {
    // The popup lies outside the section in the markup; #item reaches #anchor through the open
    // popup, not through its parents.
    page p("", "<section tabindex=0><div#anchor tabindex=0></div></section><popup#menu><p#item></p></popup>");
    unsigned below = view::placement::below;
    ASSERT_TRUE(p.view().open_popup(p["#anchor"], p["#menu"], below, false));
    p.focus("#item");
    EXPECT_EQ(focus_of(p), "anchor");
}

TEST(focus, ends_with_one_element_when_listeners_move_it) {
    page p("", "<p#a tabindex=0></p><p#b tabindex=0></p><p#c tabindex=0></p>");
    // Moves the focus on while #a is still being told that it got it. The outer call must not undo
    // the nested one: #b keeps the focus, and its wish for an input method stands.
    spy::on(p["#a"]).focus = [&](dom::element&, view::focus_event& event) {
        return event.is(view::focus_code::got) && p.view().set_focus(&p["#b"]);
    };
    spy::on(p["#b"]).focus = [](dom::element&, view::focus_event& event) { return event.wants_input_method = true; };
    p.focus("#a");
    EXPECT_EQ(focus_of(p), "b");
    EXPECT_TRUE(p.view().input_method_enabled);
    EXPECT_EQ(p.all("p:focus").size(), 1);
}

TEST(focus, returns_with_activation) {
    page p("", "<p#first tabindex=0></p><p#ok tabindex=0 role=default-button></p><p#last tabindex=0></p>");
    p.focus("#last");
    p.view().set_window_focus(false);
    EXPECT_EQ(focus_of(p), "none");
    p.view().set_window_focus(true);
    EXPECT_EQ(focus_of(p), "last");

    // The element to return to is gone, so a dialog view takes its default button, though #first
    // comes earlier in the tab order. Without that button, #first is next.
    p.view().delete_element(&p["#last"]);
    p.view().set_kind(view::dialog_view_kind);
    p.view().set_window_focus(true);
    EXPECT_EQ(focus_of(p), "ok");

    p.view().delete_element(&p["#ok"]);
    p.view().set_window_focus(true);
    EXPECT_EQ(focus_of(p), "first");
}

TEST(keys, go_to_the_current_item_of_the_focus_element) {
    page p("", "<div#list tabindex=0><div tabindex=0><p#nested></p></div><p#item></p><p#next></p></div>");
    std::string target;
    std::wstring composed;
    spy::on(p["#list"]).key = [&](dom::element&, view::key_event& event) {
        target = name_of(event.target);
        composed = event.text;
        return true;
    };
    p.focus("#list");
    // #nested is current too, but belongs to the inner focusable div, so the key must pass it by
    // and go to #item.
    p["#nested"].store_state(element_state::current);
    p["#item"].store_state(element_state::current);
    p.type(L"x");
    EXPECT_EQ(target, "item");

    // #next is not the current item itself; the call still clears #item, and the key falls back to
    // the list.
    EXPECT_TRUE(p.view().clear_current_item(p["#next"]));
    p.type(L"x");
    EXPECT_EQ(target, "list");
    EXPECT_TRUE(p.view().ime_composition(true, L"\u3042"));
    EXPECT_EQ(composed, L"\u3042");
}

} // namespace
