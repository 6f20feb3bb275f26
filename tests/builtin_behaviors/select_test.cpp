/*
 * Sends keys, clicks, drags, wheel turns and scroll requests to select elements on a test page and
 * checks the options, values and events that come of it. The first tests cover lists with a size,
 * the later ones drop-downs, whose list sits in a popup. State is mostly read through selectors,
 * where :checked marks the choice and :current the place of the keyboard or mouse. The two log
 * readers, changes and choices, empty the log as they read, so an expectation covers what happened
 * since the reading before. Steps within a test build on one another and can't be reordered.
 */
#include "event_log.h"
#include "support/live_window.h"

#include <gtest/gtest.h>

namespace {

using behavior::event_code;
using test::names_of;
using test::page;
using view::key_modifier::control;
using view::key_modifier::shift;

// Entries read as code:option>select/number, parted by blanks. In the lists below, 5 comes with a
// choice and 6 with a group that opens or closes; the last number is 1 after a key and 0 after a
// click.
std::string changes(page& shown) {
    return test::take_log(shown, {event_code::selection_changed, event_code::content_changed});
}

// The attributes go into the tag as they stand. Option d has no value attribute, so it answers
// with its text.
std::string five_options(std::string_view attributes) {
    return "<select#s size=5 " + std::string(attributes) +
           "><option#a value=1>a</option><option#b value=2>B</option><option#c value=x>b</option>"
           "<option#d>d</option><option#e disabled>e</option></select>";
}

// Ids count from zero, so o9 is the tenth row.
std::string numbered_options(int count) {
    std::string options;
    for (int i = 0; i < count; ++i)
        options += "<option#o" + std::to_string(i) + ">x</option>";
    return options;
}

TEST(select, moves_a_single_selection_by_keys_and_letters) {
    // Ids and texts differ on purpose of the letter steps: option c shows b, and the disabled
    // option shows c.
    page shown("", "<select#s size=3><option#a>a</option><option#b selected>B</option><option#c>b</option>"
                   "<option disabled>c</option></select>");
    EXPECT_EQ(names_of(shown, "option:checked"), "b");
    shown.focus("#s");
    EXPECT_EQ(names_of(shown, "option:current"), "b");

    shown.press(VK_DOWN);
    EXPECT_EQ(changes(shown), "5:c>s/1");
    // The next option is disabled and no stop for the key, so the selection stays on c.
    shown.press(VK_DOWN);
    EXPECT_EQ(names_of(shown, "option:checked:current"), "c");
    // Letters match whatever their case, and the search goes round the end: from c, whose text is
    // b, to B.
    shown.type(L"b");
    EXPECT_EQ(names_of(shown, "option:checked"), "b");
    // B moves on to the next match, which is c. The letter c then finds just the disabled option,
    // so nothing moves.
    shown.type(L"Bc");
    EXPECT_EQ(names_of(shown, "option:checked"), "c");
    shown.press(VK_HOME);
    EXPECT_EQ(shown.value_of("#s"), tool::value(L"a"));

    // Checking an option from code must uncheck the former one too, as the list is single.
    shown["#b"].request_set_state(dom::element_state::checked, &shown.view());
    EXPECT_EQ(names_of(shown, "option:checked"), "b");
}

// An item is an option by its role whatever the role's case, as the master sheet styles it and a screen reader is
// told of it.
TEST(select, moves_among_items_that_are_options_by_their_role) {
    page shown("", "<select#s size=3><div#a role=option>a</div><div#b role=Option>b</div><div#c role=OPTION>c</div>"
                   "</select>");
    shown.focus("#s");
    shown.press(VK_HOME);
    // Names are appended in the order of the visits, so a skipped or repeated item would spoil
    // "abc".
    std::string visited = names_of(shown, ":current");
    for (int step = 0; step < 2; ++step) {
        shown.press(VK_DOWN);
        visited += names_of(shown, ":current");
    }
    EXPECT_EQ(visited, "abc");
    EXPECT_EQ(shown.value_of("#s"), tool::value(L"c"));
}

TEST(select, takes_toggles_and_ranges_in_a_multiple_list) {
    page shown("", five_options("multiple"));
    shown.click("#a");
    shown.click("#c", control);
    EXPECT_EQ(names_of(shown, "option:checked"), "a c");
    // A range runs from the option last clicked without shift, here c, and replaces the rest: c to
    // d drops a. The next shift click keeps that anchor and gives b to c, and Shift+Down moves the
    // free end from b to c, which leaves c alone.
    shown.click("#d", shift);
    EXPECT_EQ(names_of(shown, "option:checked"), "c d");
    shown.click("#b", shift);
    EXPECT_EQ(names_of(shown, "option:checked"), "b c");
    shown.press(VK_DOWN, shift);
    EXPECT_EQ(names_of(shown, "option:checked"), "c");

    const gfx::point on_a = shown.box_of("#a").center();
    // A drag of one pixel within the same option must toggle it once; a second toggle would take a
    // out again.
    shown.drag({on_a, on_a + gfx::point{1, 0}}, control);
    EXPECT_EQ(names_of(shown, "option:checked"), "a c");
    // The press of the right button alone already selects, and drops the other choices.
    shown.mouse_down(shown.box_of("#d").center(), view::mouse_button::right);
    EXPECT_EQ(names_of(shown, "option:checked"), "d");
}

TEST(select, checks_by_the_box_or_by_space) {
    page shown("", five_options("multiple=checks"));
    // Eight pixels in from the left edge lies on the check box. The click on the middle of b,
    // further down, misses the box: it makes b current without checking it, and so gives the space
    // key its target.
    for (const char* option : {"#a", "#c"})
        shown.click({shown.box_of(option).left + 8, shown.box_of(option).center().y});
    shown.click("#b");
    EXPECT_EQ(names_of(shown, "option:checked"), "a c");
    // Empties the log of the clicks, so that the empty text expected below speaks of the space key
    // alone.
    changes(shown);
    shown.press(VK_SPACE);
    EXPECT_EQ(names_of(shown, "option:checked"), "a b c");
    EXPECT_EQ(changes(shown), "");
}

TEST(select, gives_and_takes_typed_values) {
    page several("", five_options("multiple"));
    EXPECT_TRUE(several.value_of("#s").is_undefined());
    // Values may come in any order and as text or number. They are read back in the order of the
    // options, with numeric ones as numbers: d, "1", 2 gives 1, 2, d.
    several["#s"].set_value(tool::value::make_array({L"d", L"1", 2}));
    EXPECT_EQ(several.value_of("#s"), tool::value::make_array({1, 2, L"d"}));

    page single("", five_options(""));
    single["#s"].set_value(L"2");
    // A value that no option has leaves the earlier choice, 2, in place.
    single["#s"].set_value(L"no such");
    EXPECT_EQ(single.value_of("#s"), tool::value(2));
}

TEST(select, opens_and_closes_groups) {
    for (const bool rtl : {false, true}) {
        page shown("", std::string("<select#s size=4") + (rtl ? " dir=rtl" : "") +
                           "><options#g>Group<option#a>a</option></options></select>");
        // The keys swap with the direction of the text: right opens a group in left-to-right text
        // and left opens it in right-to-left text.
        const int in = rtl ? VK_LEFT : VK_RIGHT, out = rtl ? VK_RIGHT : VK_LEFT;
        shown.focus("#s");
        EXPECT_FALSE(shown["#a"].is_visible());
        shown.press(in);
        EXPECT_EQ(changes(shown), "6:g>s/1");
        shown.press(in);
        EXPECT_EQ(names_of(shown, ":checked"), "a");
        shown.press(out);
        EXPECT_EQ(names_of(shown, ":checked"), "g");
        shown.press(out);
        EXPECT_EQ(names_of(shown, ":collapsed"), "g");
        // Three presses went before, yet the closing of the group is the one entry: the moves to a
        // and back to g leave none.
        EXPECT_EQ(changes(shown), "6:g>s/1");

        const gfx::rect group = shown.box_of("#g");
        // Aims at the opening mark at the start edge of the group, which is the right edge in
        // right-to-left text. The click is logged as a choice as well as an opening, though g was
        // chosen already.
        shown.click({rtl ? group.right - 5 : group.left + 8, group.top + 8});
        EXPECT_EQ(changes(shown), "5:g>s/0 6:g>s/0");
        EXPECT_TRUE(shown["#a"].is_visible());
    }
}

TEST(select, measures_pages_and_scrolls_in_rows) {
    page shown("option{height:18px;line-height:1em;font-size:8pt}",
               "<select#s size=5>" + numbered_options(20) + "</select>");
    EXPECT_EQ(shown.content_box_of("#s").height(), 90);

    // Each offset starts from the one before. With rows of 18 pixels, a page forward goes from 18
    // to 126, which is six rows, and a page back from 126 to 36, which is five. The last page back
    // stops at 0 instead of -54.
    const std::pair<view::scroll_code, int> scrolls[] = {
        {view::scroll_code::step_forward, 18}, {view::scroll_code::step_forward, 36},
        {view::scroll_code::step_back, 18},    {view::scroll_code::page_forward, 126},
        {view::scroll_code::page_back, 36},    {view::scroll_code::page_back, 0},
    };
    for (const auto& [code, offset] : scrolls) {
        view::scroll_event event(code, &shown["#s"], true);
        shown["#s"].on_scroll_request(shown.view(), event);
        EXPECT_EQ(shown["#s"].scroll_position().y, offset);
    }

    shown.focus("#s");
    // A page key lands on the far edge of the next page: from rows 0 to 4 shown, it goes to o9,
    // the last of rows 5 to 9.
    shown.press(VK_NEXT);
    EXPECT_EQ(names_of(shown, "option:checked"), "o9");
    shown.press(VK_END);
    // The furthest offset leaves the last five of the twenty rows in sight, hence 15 rows. Page up
    // then goes to o10, the first of rows 10 to 14.
    EXPECT_EQ(shown["#s"].scroll_position().y, 15 * 18);
    shown.press(VK_PRIOR);
    EXPECT_EQ(names_of(shown, "option:checked"), "o10");
}

TEST(select, makes_room_for_its_bar_beside_the_widest_option) {
    // The list is measured within a parent that takes its width from it.
    const auto width_of = [](int rows) {
        page shown("div{width:max-intrinsic}", "<div><select#s size=" + std::to_string(rows) +
                                                   "><option>The widest option</option><option>b</option>"
                                                   "<option>c</option></select></div>");
        EXPECT_EQ(shown.box_of("div").width(), shown.box_of("#s").width()) << rows;
        return shown.box_of("#s").width();
    };
    // Two rows for three options need a scroll bar and three rows don't. The widest option is the
    // same in both, so the widths differ by the bar alone.
    EXPECT_EQ(width_of(2) - width_of(3), GetSystemMetrics(SM_CXVSCROLL));
}

// ---- Drop-downs ----

std::string dropdown(std::string_view attributes = "") {
    // Without a size or multiple attribute the select becomes a drop-down. The options have no
    // value attribute, so their texts are the values, and b holds markup to show whether the
    // caption keeps it.
    return "<select#s " + std::string(attributes) +
           "><option name=a>One</option><option name=b><b>Two</b></option><option name=c>Three</option></select>";
}

/// The reasons of the events in which the drop-down reports a choice.
std::string choices(page& shown) {
    std::string reasons;
    for (const auto& event : shown.take_events()) {
        // The popup's list is a select too, so events count only when they come from the drop-down
        // itself. Reasons are joined without a gap: a choice reported twice would read "00"
        // instead of "0".
        if (event.is(event_code::selection_changed) && event.heir() == &shown["#s"])
            reasons += std::to_string(event.reason);
    }
    return reasons;
}

TEST(dropdown_select, builds_its_parts) {
    page plain("", dropdown());
    EXPECT_EQ(names_of(plain, "#s > *"), "caption button popup");
    EXPECT_EQ(plain.text_of("caption"), "One");
    EXPECT_TRUE(plain["button"].find_behavior("clickable") && plain["popup"].find_behavior("select"));
    EXPECT_EQ(plain.box_of("button").right, plain.content_box_of("#s").right);

    page mirrored("", dropdown("dir=rtl"));
    EXPECT_EQ(names_of(mirrored, "#s > *"), "button caption popup");

    // While nothing is chosen the select matches :empty and its caption shows the novalue text. A
    // choice then gives the caption the name and the markup of the option.
    page unset("", dropdown("novalue=Pick"));
    EXPECT_EQ(unset.text_of("#s:empty > caption"), "Pick");
    unset["[name=b]"].request_set_state(dom::element_state::checked, &unset.view());
    EXPECT_EQ(unset.html_of("#s:not(:empty) > caption[name=b]"), "<b>Two</b>");
    unset["#s"].set_value(L"Three");
    EXPECT_EQ(unset.text_of("caption"), "Three");
}

TEST(dropdown_select, reports_each_choice_by_keyboard_once) {
    page shown("", dropdown());
    shown.focus("#s");
    shown.press(VK_DOWN, view::key_modifier::alt);
    // A gfx::rect includes its last pixel row, so an equal top and bottom mean that the list
    // covers the lower edge of the box by one row.
    EXPECT_EQ(shown.box_of("popup:popup").top, shown.box_of("#s").bottom);
    EXPECT_EQ(shown.box_of("popup").columns(), shown.box_of("#s").columns());
    // Moving within the open list and confirming make one report between them, with reason 1.
    shown.press(VK_DOWN);
    shown.press(VK_RETURN);
    EXPECT_FALSE(shown.view().has_popups());
    EXPECT_EQ(shown.text_of("caption"), "Two");
    EXPECT_EQ(choices(shown), "1");
    EXPECT_EQ(shown.view().focus_element(), &shown["#s"]);

    // With the list closed, the key changes the choice at once and reports reason 0.
    shown.press(VK_DOWN);
    EXPECT_EQ(shown.text_of("caption"), "Three");
    EXPECT_EQ(choices(shown), "0");

    shown.press(VK_DOWN, view::key_modifier::alt);
    shown.press(VK_ESCAPE);
    EXPECT_FALSE(shown.view().has_popups());
    EXPECT_EQ(choices(shown), "");

    // A click outside closes the list but, unlike Escape with nothing moved, it keeps and reports
    // the choice that Home made.
    shown.press(VK_DOWN, view::key_modifier::alt);
    shown.press(VK_HOME);
    shown.click(gfx::point{390, 290});
    EXPECT_FALSE(shown.view().has_popups());
    EXPECT_EQ(shown.text_of("caption"), "One");
    EXPECT_EQ(choices(shown), "0");
}

TEST(dropdown_select, follows_the_mouse) {
    page shown("", dropdown());
    // The second round starts with Three chosen already, and choosing it again must still be
    // reported.
    for (const char* opener : {"button", "caption"}) {
        shown.click(opener);
        ASSERT_TRUE(shown.find("popup:popup")) << opener;
        // Hovering makes an option current but doesn't choose it.
        shown.move_mouse("option[name=b]");
        EXPECT_TRUE(shown.find("option[name=b]:current:not(:checked)"));
        shown.click("option[name=c]");
        EXPECT_FALSE(shown.view().has_popups());
        EXPECT_EQ(shown.value_of("#s"), tool::value(L"Three"));
        EXPECT_EQ(choices(shown), "0");
    }
    // One notch of the wheel steps back from Three to Two without opening the list.
    shown.turn_wheel(shown.box_of("caption").center(), 1);
    EXPECT_EQ(shown.text_of("caption"), "Two");
}

TEST(dropdown_select, keeps_a_long_list_to_half_the_screen) {
    // Half the height of 310 is 155, and the list takes 140 of it, seven rows of 20. To show the
    // last option it scrolls past the other 23 rows, 460 pixels.
    page shown("option{height:20px}", "<select#s>" + numbered_options(30) + "</select>", {400, 310});
    shown["#o29"].request_set_state(dom::element_state::checked, &shown.view());
    shown.click("button");
    EXPECT_EQ(shown.content_box_of("popup").height(), 140);
    EXPECT_EQ(shown["popup"].scroll_position().y, 460);
}

TEST(dropdown_select, takes_its_value_from_an_editable_caption) {
    page shown("", dropdown("editable"));
    // Tab goes to the caption, since that is where the text is edited, and not to the select.
    shown.press(VK_TAB);
    ASSERT_EQ(shown.view().focus_element(), &shown["caption"]);
    shown.press(VK_END);
    shown.type(L"!");
    EXPECT_EQ(shown.value_of("#s"), tool::value(L"One!"));
    // The typed text matches no option, yet the key still steps on from One to Two. The value is
    // read after a flush.
    shown.press(VK_DOWN);
    shown.flush();
    EXPECT_EQ(shown.value_of("#s"), tool::value(L"Two"));
}

/// The option's style is that of the drop-down's list, though the list is a select of its own.
TEST(dropdown_select, highlights_the_chosen_option_when_its_list_opens) {
    test::live_window window("", dropdown());
    window["option[name=b]"].request_set_state(dom::element_state::checked, &window.view());
    window.click(window["button"].border_box_in_view().center());
    ASSERT_TRUE(window.view().has_popups());
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const auto is_highlighted = [&](std::string_view option) {
        const gfx::rect row = window[option].border_box_in_view();
        // Samples one pixel in from the left edge, clear of the text. GetSysColor packs its
        // channels in another order than css::rgb takes them, so they are taken apart and put
        // together again.
        return window.capture().at(gfx::point{row.left + 1, row.center().y}) ==
               css::rgb(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight));
    };
    EXPECT_TRUE(is_highlighted("option[name=b]"));
    window.press(VK_DOWN);
    EXPECT_TRUE(is_highlighted("option[name=c]"));
    EXPECT_FALSE(is_highlighted("option[name=b]"));
    // Closes the popup before the window is destroyed at the end of the test.
    window.press(VK_ESCAPE);
}

} // namespace
