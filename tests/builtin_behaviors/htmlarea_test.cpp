/*
 * Selects text in an element with the htmlarea behavior by mouse and keys, and checks the selected
 * text, the clipboard, menu commands, the caret and scrolling. The fixture loads the area together
 * with a menu outside it. Tests turn a text offset into a point with point_at, act on that point,
 * and read the selection back through the area's own method call. A range has to exist before the
 * keys that extend it are taken, so the key tests start with a drag.
 */
#include "dom/behavior/method_call.h"
#include "dom/bookmark.h"
#include "support/page.h"
#include "view/host/clipboard.h"

#include <gtest/gtest.h>

namespace {

using behavior::method_kind;

constexpr int control = view::key_modifier::control, shift = view::key_modifier::shift;

class htmlarea : public testing::Test {
protected:
    // May be called again within a test to start over with fresh content and no selection. The
    // monospace font gives characters one width, so moving up or down a line keeps the same
    // offset.
    void load(const std::string& content = "<p#a>one two three</p><p#b>four five six</p><p#c>seven</p>",
              const std::string& rules = "") {
        page.load_body("#area{behavior:htmlarea;font-family:monospace} p{margin:0}" + rules,
                       "<div#area>" + content + "</div><menu><li#copy command='htmlarea:copy'>Copy</li>" +
                           "<li#all command='htmlarea:selectall'>All</li></menu>");
    }

    /// Just inside the character at an offset of an element's text.
    gfx::point point_at(std::string_view selector, int offset) {
        dom::element& text = page[selector];
        // The caret rectangle is relative to the element, so the element's position in the view is
        // added to get a point for the mouse.
        const gfx::rect caret = text.caret_rect(page.view(), {&text, offset}) + text.position_in_view();
        return {caret.left + 1, caret.center().y};
    }

    // Asks the area for its selection as text or as HTML, according to kind. The area must take
    // the call even when nothing is selected, and the result is then empty.
    std::wstring selected(method_kind kind = method_kind::get_selected_text) {
        // The callback captures nothing and is handed only the parameter block, so the string
        // travels in a type derived from that block and is reached by a downcast.
        struct collector : behavior::text_callback_params {
            std::wstring units;
        } call;
        call.kind = kind;
        call.callback = [](behavior::text_callback_params* block, std::uint32_t unit) {
            static_cast<collector*>(block)->units += static_cast<wchar_t>(unit);
        };
        EXPECT_TRUE(page["#area"].on_method_call(page.view(), call));
        // Dropping the carriage returns lets the expected strings mark a paragraph break with a
        // plain \n.
        std::erase(call.units, L'\r');
        return call.units;
    }

    // Sends the command as if the menu item had been chosen for the area, and returns whether
    // something on the route took it.
    bool execute(std::string_view item) {
        view::command_event command(&page[item], &page["#area"]);
        return view::route_command(page.view(), &page["#area"], command);
    }

    test::page page;
};

TEST_F(htmlarea, copies_a_word_that_is_double_clicked) {
    load();
    // Offset 7 is the space after "two": it selects the word before it, without the space itself.
    for (const auto& [offset, word] : {std::pair{0, L"one"}, {5, L"two"}, {7, L"two"}, {12, L"three"}}) {
        page.double_click(point_at("#a", offset));
        EXPECT_TRUE(page.press('C', control));
        EXPECT_EQ(view::clipboard::get_text(), word);
    }
    // A point far to the right of the text takes the last word of that line.
    page.double_click({390, point_at("#b", 0).y});
    EXPECT_EQ(selected(), L"six");
}

TEST_F(htmlarea, selects_what_the_mouse_is_dragged_over) {
    load("<p#a>one <b>two</b> three</p><table><tr><td><p#b>four</p><td><p#c>five</p></table>");
    // Kept to show, at the end of the test, that a click removes the last trace of the highlight.
    const test::picture plain = page.paint();
    // Dragged backwards, from offset 5 of the whole text to offset 1. The text still comes in
    // document order, and the HTML closes the b element that the range cuts through.
    page.drag({point_at("b", 1), point_at("#a", 1)});
    EXPECT_EQ(selected(), L"ne t");
    EXPECT_EQ(selected(method_kind::get_selected_html), L"<!--StartFragment-->ne <b>t<!--EndFragment--></b>");
    EXPECT_TRUE(std::ranges::count(page.take_event_codes(), behavior::event_code::text_selection_changed) > 0);

    page.drag({point_at("#a", 1), point_at("#c", 2)});
    const gfx::rect highlight = page.paint().bounds_of(GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(highlight.rows(), (page.box_of("#a") | page.box_of("#c")).rows());
    EXPECT_TRUE(selected().ends_with(L"fi"));

    page.click(point_at("#a", 2));
    EXPECT_EQ(selected(), L"");
    EXPECT_TRUE(page.paint() == plain);
}

TEST_F(htmlarea, keys_extend_a_range) {
    // The drag selects offsets 5 to 9 of "four five six", and the keys move the end at 9 while 5
    // stays fixed. Up goes to offset 9 of the line above, giving "hree" and "four ". Down meets a
    // line of only five characters and stops at its end. Left by a word brings the end back to 5,
    // which leaves nothing.
    const struct {
        int key, key_state;
        const wchar_t* text;
    } cases[] = {
        {VK_RIGHT, shift, L"five "},
        {VK_LEFT, shift, L"fiv"},
        {VK_RIGHT, shift | control, L"five "},
        {VK_LEFT, shift | control, L""},
        {VK_HOME, shift, L"four "},
        {VK_END, shift, L"five six"},
        {VK_UP, shift, L"hree\nfour "},
        {VK_DOWN, shift, L"five six\nseven"},
        {VK_HOME, shift | control, L"one two three\nfour "},
        {VK_END, shift | control, L"five six\nseven"},
        {VK_PRIOR, shift, L"hree\nfour "},
        {VK_NEXT, shift, L"five six\nseven"},
        {'A', control, L"one two three\nfour five six\nseven"},
        {VK_RIGHT, 0, L""},
    };
    for (const auto& [key, key_state, text] : cases) {
        load();
        page.drag({point_at("#b", 5), point_at("#b", 9)});
        EXPECT_TRUE(page.press(key, key_state)) << key;
        EXPECT_EQ(selected(), text) << key << ' ' << key_state;
    }
}

TEST_F(htmlarea, keys_stop_at_the_ends_and_need_a_range) {
    load("<p#a>one two</p>");
    page.click(point_at("#a", 1));
    // A click leaves a caret but no range, and then neither extending nor selecting all is taken.
    EXPECT_FALSE(page.press(VK_RIGHT, shift));
    EXPECT_FALSE(page.press('A', control));

    for (const int key_state : {shift, shift | control}) {
        for (const auto& [key, text] : {std::pair{VK_RIGHT, L"ne two"}, {VK_LEFT, L"one tw"}}) {
            const int from = key == VK_RIGHT ? 1 : 6;
            page.drag({point_at("#a", from), point_at("#a", 3)});
            // Seven presses are more than the 4 characters to the right of offset 3 or the 3 to
            // its left, so the later ones push against the end of the text.
            for (int i = 0; i < 7; ++i)
                page.press(key, key_state);
            EXPECT_EQ(selected(), text) << key_state;
        }
    }
}

TEST_F(htmlarea, serves_its_menu) {
    load();
    // The area sets the state of the copy item when told that the menu is opening, so the event
    // has to be routed before that state is read.
    const auto is_copy_offered = [&] {
        dom::behavior_event opening(&page["menu"], &page["#area"], behavior::event_code::context_menu_opening);
        view::route_behavior_event(page.view(), &page["#area"], opening);
        return !page["#copy"].is_disabled();
    };
    EXPECT_FALSE(is_copy_offered());
    EXPECT_FALSE(execute("#copy"));
    EXPECT_TRUE(execute("#all"));
    EXPECT_TRUE(is_copy_offered());
    EXPECT_TRUE(execute("#copy"));
    EXPECT_TRUE(view::clipboard::get_html());

    page["#area"].clear_content(&page.view());
    EXPECT_FALSE(execute("#all"));
}

TEST_F(htmlarea, puts_the_caret_at_the_start_when_tabbed_into) {
    // The margin moves the paragraph away from the area's corner, so a caret placed at that corner
    // would not pass.
    load("<p#a>one</p>", "p{margin:7px}");
    page.view().set_focus(&page["#area"], view::focus_reason::tab);
    behavior::caret_rect_params caret;
    caret.kind = method_kind::get_caret_rect;
    page["#area"].on_method_call(page.view(), caret);
    EXPECT_EQ((gfx::point{caret.x, caret.y}), page["#a"].position);
    EXPECT_EQ(caret.height, page["#a"].size.height);
}

TEST_F(htmlarea, scrolls_while_the_pointer_is_held_outside) {
    load("<p#a style='height:500px'>one</p><p>two</p>", "#area{height:100px;overflow:auto}");
    page.paint();
    page.mouse_down(point_at("#a", 0));
    // The hold tick is sent by hand rather than awaited. At y 110 the pointer is below the area,
    // which is 100px high.
    page.view().mouse_input(view::mouse_code::hold_tick, view::mouse_button::main, 0, {10, 110});
    EXPECT_EQ(page["#area"].scroll_position().y, 20);
}

TEST_F(htmlarea, follows_changes_under_the_selection) {
    load();
    // The selection runs from 1 to 12. When the text shrinks to three characters its end is pulled
    // back to 3, which leaves "bc".
    page.drag({point_at("#a", 1), point_at("#a", 12)});
    page["#a"].set_text(L"abc");
    EXPECT_EQ(selected(), L"bc");

    // Both ends of the selection lie in the deleted element, so painting, keys and reading must
    // all manage without it.
    page.view().delete_element(&page["#a"]);
    page.paint();
    EXPECT_FALSE(page.press(VK_DOWN, shift));
    EXPECT_EQ(selected(), L"");
}

} // namespace
