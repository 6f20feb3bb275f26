/*
 * Checks the text fields of the module, from the plain edit to password, masked, number, decimal,
 * currency and url, by what a user, a script or a host does to them. Most tests build a page whose
 * field has the focus, act on it with keys, mouse, clipboard or calls, and then read back its
 * value, selection, marks, events or picture. The events of the setup are thrown away, so those
 * read later come from the test's own steps. The tests of context menus need a live window. Pastes
 * go through the clipboard of the system, which is shared, so a test fills it right before it
 * pastes.
 */
#include "control_calls.h"
#include "support/live_window.h"
#include "support/spy.h"
#include "view/element_search.h"
#include "view/host/clipboard.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using view::key_modifier::control;
using view::key_modifier::shift;

/// A page whose one edit has the focus.
struct field : page {
    // The page is built before the field is looked up in it. Focusing may raise events of its own,
    // so they are taken off here.
    explicit field(std::string_view body, std::string_view sheet = "", std::string_view selector = "input")
        : page(sheet, body), input((*this)[selector]) {
        focus(selector);
        take_events();
    }

    // This is the value that the behavior reports, which can differ from the text on show: a
    // masked field leaves the blank of its mask out, as in "(123)45-67" for "(123) 45-67".
    std::wstring text() {
        tool::value value;
        input.get_value(value);
        return std::wstring(value.to_text().view());
    }
    std::pair<int, int> selection() {
        // The start is the smaller end, so a selection made from right to left reads the same as
        // one made from left to right.
        return {call(input, "selectionStart")->to_int(), call(input, "selectionEnd")->to_int()};
    }
    // This is the caret only while nothing is selected; otherwise it is the start of the
    // selection.
    int caret() { return selection().first; }
    void select(int anchor, int caret) { call(input, "setSelection", {anchor, caret}); }
    void paste(std::wstring_view text) {
        // What the clipboard held before is lost.
        view::clipboard::empty();
        view::clipboard::put_text(text);
        press('V', control);
    }
    // With the focus on the document the field has none, so it formats or checks its text as it
    // does when a user leaves it.
    void leave() { view().set_focus(&document()); }
    bool is_marked(std::string_view name) { return input.attributes.contains(html::attribute_atom(name)); }

    // Valid only as long as the element lives; a test that deletes the element holds a handle as
    // well.
    dom::element& input;
};

TEST(edit, types_what_the_filter_and_the_limit_allow_and_undoes_it_once) {
    field edit("<input maxlength=3 filter='0~9'>");
    edit.type(L"1a234");
    EXPECT_EQ(edit.text(), L"123");
    // The 1, 2 and 3 are taken and leave two entries apiece. The a fails the filter and the 4 the
    // limit, and neither leaves any.
    EXPECT_EQ(take_reasons(edit), (event_list{{3, 3}, {4, 3}, {3, 3}, {4, 3}, {3, 3}, {4, 3}}));
    // One undo takes back all the typing, not the last character alone, so the second press finds
    // nothing to undo and is left unhandled.
    EXPECT_TRUE(edit.press('Z', control));
    EXPECT_EQ(edit.text(), L"");
    EXPECT_EQ(take_reasons(edit), (event_list{{3, -1}, {4, -1}}));
    EXPECT_FALSE(edit.press('Z', control));
}

// A tilde between two characters makes a range, and one at either end of the filter stands for
// itself: "a~b-~" keeps a, b, the hyphen and the tilde. A range that runs backwards, as in "z~a1",
// matches nothing, so only the 1 stays. A leading caret turns the filter round. A limit of 0 or
// below is no limit. The tab goes even without a filter.
TEST(edit, filters_and_cuts_a_text_that_is_set) {
    const struct {
        const char* attributes;
        const wchar_t* kept;
    } cases[] = {
        {"", L"a b~1-z"},
        {"filter='^ '", L"ab~1-z"},
        {"filter='~a'", L"a~"},
        {"filter='z~a1'", L"1"},
        {"filter='a~b-~'", L"ab~-"},
        {"maxlength=2", L"a "},
        {"maxlength=0", L"a b~1-z"},
        {"maxlength=-1", L"a b~1-z"},
    };
    for (const auto& [attributes, kept] : cases) {
        field edit(std::string("<input ") + attributes + ">");
        edit.input.set_text(L"a b~\t1-z");
        EXPECT_EQ(edit.text(), kept) << attributes;
        // A text that is set is selected as a whole, up to what was kept of it.
        EXPECT_EQ(edit.selection(), std::pair(0, static_cast<int>(wcslen(kept))));
    }
}

// A word takes the blank after it along: Control and Delete at 0 leave "two", and Control and Left
// from 7 stop at 4. A key that can do nothing, such as Backspace at 0, is reported as unhandled.
// In a field that runs from right to left the Left key goes forward, from 2 to 3, while Home and
// Backspace still follow the order of the text.
TEST(edit, keys_move_and_delete_by_characters_and_words) {
    const struct {
        const char* direction;
        int caret, key, modifiers;
        bool handled;
        const wchar_t* text;
        std::pair<int, int> selection;
    } cases[] = {
        {"ltr", 7, VK_LEFT, control, true, L"one two", {4, 4}},
        {"ltr", 0, VK_LEFT, control, false, L"one two", {0, 0}},
        {"ltr", 1, VK_RIGHT, control | shift, true, L"one two", {1, 4}},
        {"ltr", 2, VK_END, shift, true, L"one two", {2, 7}},
        {"ltr", 7, VK_BACK, control, true, L"one ", {4, 4}},
        {"ltr", 0, VK_DELETE, control, true, L"two", {0, 0}},
        {"ltr", 2, VK_BACK, 0, true, L"oe two", {1, 1}},
        {"ltr", 0, VK_BACK, 0, false, L"one two", {0, 0}},
        {"ltr", 7, VK_DELETE, 0, false, L"one two", {7, 7}},
        {"rtl", 2, VK_LEFT, 0, true, L"one two", {3, 3}},
        {"rtl", 2, VK_HOME, 0, true, L"one two", {0, 0}},
        {"rtl", 2, VK_BACK, 0, true, L"oe two", {1, 1}},
        {"rtl", 7, VK_BACK, control, true, L"one ", {4, 4}},
    };
    for (const auto& [direction, caret, key, modifiers, handled, text, selection] : cases) {
        SCOPED_TRACE(testing::Message() << direction << " at " << caret << ", key " << key << "+" << modifiers);
        field edit(std::string("<input value='one two' dir=") + direction + ">");
        edit.select(caret, caret);
        EXPECT_EQ(edit.press(key, modifiers), handled);
        EXPECT_EQ(edit.text(), text);
        EXPECT_EQ(edit.selection(), selection);
    }
}

TEST(edit, a_paste_takes_only_the_room_that_is_left) {
    field edit("<input maxlength=5 filter='a~z' value=abc>");
    edit.select(1, 1);
    edit.paste(L"x1yz");
    // The filter comes before the limit: "x1yz" shrinks to "xyz", and as 3 of 5 places are taken,
    // x and y go in. Had the limit come first, the 1 would have used up a place. The caret ends
    // behind them, at 1 + 2.
    EXPECT_EQ(edit.text(), L"axybc");
    EXPECT_EQ(edit.caret(), 3);

    edit.select(0, 2);
    edit.press('X', control);
    EXPECT_EQ(edit.text(), L"ybc");
    EXPECT_EQ(view::clipboard::get_text(), L"ax");
}

// Each tab becomes one blank and a line break goes without a trace. A filter then judges the
// blanks as well, so letters alone remain under "a~z".
TEST(edit, pastes_a_tab_as_a_blank) {
    const struct {
        const char* markup;
        const wchar_t* kept;
    } cases[] = {
        {"<input>", L"a bc  ?d"},
        {"<input filter='a~z'>", L"abcd"},
        {"<input type=password>", L"a bc  ?d"},
    };
    for (const auto& [markup, kept] : cases) {
        field edit(markup);
        // The literal is split because a hexadecimal escape takes every hexadecimal digit that
        // follows, and the d is one.
        edit.paste(L"a\tb\r\nc\t\t\x01"
                   L"d");
        EXPECT_EQ(edit.text(), kept) << markup;
    }
}

TEST(edit, the_result_of_a_composition_replaces_its_provisional_text) {
    field edit("<input maxlength=0 value=ab>");
    EXPECT_TRUE(edit.view().input_method_enabled);
    edit.select(1, 1);
    // The provisional text stands at the caret until the result comes, which takes its place and
    // does not follow it: "akab" turns into four characters, with the caret at 3.
    edit.view().ime_composition(false, L"ka");
    EXPECT_EQ(edit.text(), L"akab");
    edit.view().ime_composition(true, L"\u304B\u306A");
    EXPECT_EQ(edit.text(), L"a\u304B\u306Ab");
    EXPECT_EQ(edit.caret(), 3);
    // Both steps together leave one pair of entries, as a single change does.
    EXPECT_EQ(take_reasons(edit), (event_list{{3, 4}, {4, 3}}));
}

// The listener is called in the middle of a change, so the positions that the edit worked out
// before may lie past the end of the text, or the element may be gone from the tree when the call
// returns.
TEST(edit, survives_a_listener_that_changes_the_text_or_removes_the_element) {
    for (const bool removes : {false, true}) {
        for (const int key : {VK_BACK, VK_DELETE, 0}) {
            field edit("<input value='a long text'>");
            const tool::handle<dom::element> held = &edit.input;
            // Delete gets a selection from 6 to 9, the other two a bare caret at 9. Either lies
            // beyond the one character that the listener leaves.
            edit.select(key == VK_DELETE ? 6 : 9, 9);
            spy::on(edit.view()).behavior_event = [&](dom::element&, dom::behavior_event& event) {
                // Shortens the text that the edit itself works on, rather than setting a new value
                // through it.
                if (event.is(behavior::event_code::value_changing))
                    removes ? void(edit.view().delete_element(held)) : held->edit_text().resize(1);
                return false;
            };
            key != 0 ? void(edit.press(key)) : edit.type(L"x");
            // Painting lays out the changed text, and would meet a caret or a selection that still
            // pointed past its end.
            edit.paint();
            // The deletions find nothing left to take and leave "a"; the typed x goes behind it.
            EXPECT_TRUE(removes || edit.text() == (key != 0 ? L"a" : L"ax"));
        }
    }
}

TEST(edit, a_plain_element_keeps_its_text_in_a_text_child) {
    field block("<div></div>", "div { behavior: edit }", "div");
    block.type(L"ab");
    EXPECT_EQ(outline_of(block.input), "div{text'ab'}");

    field marked_up("<p>a<b>b</b>c</p>", "p { behavior: edit }", "p");
    // The elements inside are flattened to the text "abc", of which Backspace takes the c. The
    // outline shows a single text and no trace of the b element.
    marked_up.press(VK_END);
    marked_up.press(VK_BACK);
    marked_up.type(L"\uE000");
    marked_up.paint();
    EXPECT_EQ(outline_of(marked_up.input), "p'ab?'");
}

TEST(edit, the_mouse_and_the_tab_key_select) {
    field edit("<input value='some text'><input id=next value=abc>");
    const gfx::rect box = edit.content_box_of("input");
    // Runs from the right edge to the left, and still reads as 0 to 9.
    edit.drag({{box.right, box.top + 2}, {box.left, box.top + 2}});
    EXPECT_EQ(edit.selection(), std::pair(0, 9));
    edit.click(box.corner());
    EXPECT_EQ(edit.selection(), std::pair(9, 9));
    edit.double_click(box.center());
    EXPECT_EQ(edit.selection(), std::pair(0, 9));
    // Reaching a field with the Tab key selects all its text.
    edit.press(VK_TAB);
    EXPECT_EQ(call(edit["#next"], "selectionText"), tool::value(L"abc"));
}

TEST(edit, the_caret_blinks_inside_the_box_while_the_edit_has_the_focus) {
    field edit("<input size=5>");
    edit.type(L"a text that is much longer than its box");
    behavior::caret_rect_params caret{{behavior::method_kind::get_caret_rect}};
    edit.input.on_method_call(edit.view(), caret);
    // The long text is scrolled so that the caret stands at the right edge, at most two pixels
    // from it and still inside. At the full width it would be cut off.
    EXPECT_NEAR(caret.x, edit.input.size.width - 1, 1);
    EXPECT_LT(caret.x, edit.input.size.width);

    // The caret turns off and on every 500 milliseconds, so the second picture differs and the
    // third equals the first.
    const picture shown = edit.paint();
    edit.advance(500);
    EXPECT_NE(edit.paint(), shown);
    edit.advance(500);
    EXPECT_EQ(edit.paint(), shown);
    edit.leave();
    // A timer left running would go on repainting a field that shows no caret.
    EXPECT_EQ(edit.view().timer_count(), 0);
}

TEST(edit, an_empty_field_shows_its_hint_until_it_has_a_text) {
    const auto look_of = [](const char* attributes, const wchar_t* inserted = nullptr) {
        // One colour for both fields lets the pictures be compared, and as neither has the focus,
        // no caret shows in them.
        page form("input { color: black }", std::string("<input ") + attributes + ">");
        if (inserted)
            call(form["input"], "insertText", {inserted});
        return form.paint();
    };
    EXPECT_EQ(look_of("novalue=hint"), look_of("value=hint"));
    EXPECT_EQ(look_of("novalue=hint", L"text"), look_of("value=text"));
}

TEST(edit, scripts_and_hosts_change_even_a_read_only_field) {
    field edit("<input readonly value=abcd>");
    edit.type(L"x");
    EXPECT_EQ(call(edit.input, "paste", {false}), tool::value(false));
    // Positions out of range are drawn in to the text, here to 0 and 4.
    edit.select(-5, 100);
    EXPECT_EQ(edit.selection(), std::pair(0, 4));
    EXPECT_EQ(call(edit.input, "copy", {false}), tool::value(true));
    // Cutting would change the text, so it fails where copying the same selection succeeds. Calls
    // that append or replace text are not held back by the attribute.
    EXPECT_EQ(call(edit.input, "cut", {true}), tool::value(false));
    call(edit.input, "appendText", {L"e"});
    EXPECT_EQ(edit.text(), L"abcde");
    // Without its argument the call gives no result at all, which is not the same as a result of
    // false.
    EXPECT_FALSE(call(edit.input, "appendText"));

    // The first position is far past the end and comes down to 5. The second is smaller, so the
    // ends are read back in order, as 3 and 5.
    behavior::selection_params selection{{behavior::method_kind::set_selection}, 0xFFFFFFFF, 3};
    edit.input.on_method_call(edit.view(), selection);
    EXPECT_EQ(edit.selection(), std::pair(3, 5));

    behavior::text_params text{{behavior::method_kind::get_text}};
    edit.input.on_method_call(edit.view(), text);
    // The same parameters carry the text from one call to the next: "abcde" is read and then goes
    // in at 3, giving "abc", "abcde" and "de".
    text.kind = behavior::method_kind::replace_selection;
    edit.input.on_method_call(edit.view(), text);
    EXPECT_EQ(edit.text(), L"abcabcdede");
}

TEST(password, shows_bullets_and_never_copies) {
    field edit("<input type=password value=secret>");
    EXPECT_FALSE(edit.view().input_method_enabled);
    edit.press('A', control);
    // The keys are left unhandled although the whole text is selected, so it is the type of field
    // that forbids them.
    EXPECT_FALSE(edit.press('C', control));
    EXPECT_FALSE(edit.press('X', control));
    edit.paste(L"xy");
    // The paste replaces all of "secret", which is still selected.
    EXPECT_EQ(edit.text(), L"xy");
    // Leaving takes the caret off the picture, which is compared with a page that has no focus.
    edit.leave();
    EXPECT_EQ(edit.paint(), page("", "<input value='&#x25CF;&#x25CF;'>").paint());
}

/// The menu of the module, in a real window: it stands at the pointer and offers only what the field can do.
TEST(password, offers_paste_but_no_copy_in_its_context_menu) {
    live_window window("", "<input type=password value=secret>");
    dom::element& input = window["input"];
    window.view().set_focus(&input);
    // The control key goes down for real, so that the A counts as the command to select all. With
    // the text selected, cut and copy can be disabled only for the sake of the password.
    keybd_event(VK_CONTROL, 0, 0, 0);
    window.press('A');
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);

    const gfx::point point = input.border_box_in_view().center();
    window.move_mouse(point);
    // The window handles each change before the next one is sent.
    for (const DWORD change : {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP}) {
        mouse_event(change, 0, 0, 0, 0);
        window.settle();
    }
    // The next line takes the last popup, which must exist.
    ASSERT_TRUE(window.view().has_popups());
    dom::element& menu = *window.view().popups.back().popup;
    EXPECT_TRUE(menu.own_window() && IsWindowVisible(menu.own_window()));
    EXPECT_EQ(menu.border_box_in_view().origin(), point);
    std::string disabled;
    for (const auto& item : view::select_elements(&menu, L"li:disabled"))
        disabled += item->attributes.get(html::attr::command).to_utf8() + " ";
    // Undo is disabled as well, since nothing has been changed yet.
    EXPECT_EQ(disabled, "behavior:edit:undo behavior:edit:cut behavior:edit:copy ");

    view::clipboard::empty();
    view::clipboard::put_text(L"xy");
    window.press(VK_DOWN);
    // The Down key passes the disabled items, so the first that it reaches is the paste.
    EXPECT_EQ(first_match(menu, "li:current").attributes.get(html::attr::command), L"behavior:edit:paste");
    window.press(VK_RETURN);
    window.settle();
    EXPECT_FALSE(window.view().has_popups());
    tool::value value;
    input.get_value(value);
    EXPECT_EQ(value, tool::value(L"xy"));
}

// The mask has eleven characters: digits go at 1 to 3, 6, 7, 9 and 10, and what lies between is
// literal.
constexpr std::string_view phone = "<input type=masked mask='(###) ##-##' value=1234567>";

TEST(masked_edit, keeps_the_caret_and_the_typing_off_its_literals) {
    field edit(phone);
    EXPECT_EQ(edit.text(), L"(123)45-67");
    EXPECT_EQ(edit.caret(), 1);
    // The 9, 8 and 7 fill places 1 to 3, the x is refused, and the 6 jumps over the literals to
    // place 6. Typing overwrites here and does not push the rest along.
    edit.type(L"9x876");
    EXPECT_EQ(edit.input.text(), L"(987) 65-67");
    edit.press(VK_RIGHT);
    EXPECT_EQ(edit.caret(), 9);
    // Backspace empties the place where the caret stands, 9, and shows a bullet there. The caret
    // then goes back over the hyphen to 7.
    edit.press(VK_BACK);
    EXPECT_EQ(edit.input.text(), L"(987) 65-\u20227");
    EXPECT_EQ(edit.caret(), 7);
    // The end is the last place for a digit, 10, and not the length of the text, 11.
    edit.press(VK_END);
    EXPECT_EQ(edit.caret(), 10);

    // Position 4 is a literal and 11 lies behind the last place, so neither the deletion nor the
    // typed digit changes anything.
    edit.select(4, 4);
    edit.press(VK_DELETE);
    edit.select(11, 11);
    edit.type(L"1");
    EXPECT_EQ(edit.input.text(), L"(987) 65-\u20227");
}

TEST(masked_edit, lays_pasted_and_composed_text_into_the_mask) {
    field edit(phone);
    edit.select(3, 3);
    // The two zeros go to places 3 and 6 and the hyphen takes none. All places behind them are
    // emptied, so the old 5, 6 and 7 are gone.
    edit.paste(L"0-0");
    EXPECT_EQ(edit.input.text(), L"(120) 0\u2022-\u2022\u2022");
    EXPECT_EQ(edit.caret(), 10);

    edit.select(7, 7);
    edit.view().ime_composition(false, L"ab");
    // The 8 goes to place 7, the a is refused, and the 9 skips the hyphen to place 9.
    edit.view().ime_composition(true, L"8a9");
    EXPECT_EQ(edit.input.text(), L"(120) 08-9\u2022");
}

TEST(masked_edit, copes_with_a_changed_mask_and_with_one_of_literals) {
    field edit(phone);
    // The digits are laid out anew in the changed mask, and the caret is still at 1, so Delete
    // empties the place of the 2.
    edit.input.set_attribute(html::attribute_atom("mask"), L"####.####.####");
    edit.press(VK_DELETE);
    EXPECT_EQ(edit.input.text(), L"1\u202234.567\u2022.\u2022\u2022\u2022\u2022");

    // With no place for a digit there is nowhere for the caret to go, and a search for the next
    // place has to end without one.
    field literals("<input type=masked mask='--'>");
    literals.press(VK_RIGHT);
    literals.type(L"1");
    EXPECT_EQ(literals.caret(), 1);
    EXPECT_EQ(literals.text(), L"--");
}

TEST(number, steps_within_its_limits) {
    field edit("<input type=number step=5 min=0 max=12 value=10>");
    // 10 + 5 would be 15, so the step stops at 12. At the limit another press changes nothing and
    // leaves no events.
    edit.press(VK_UP);
    EXPECT_EQ(edit.value_of("input"), tool::value(12));
    EXPECT_EQ(take_reasons(edit), (event_list{{3, 2}, {4, 2}}));
    edit.press(VK_UP);
    EXPECT_EQ(take_reasons(edit), event_list{});
    edit.click("button.minus");
    EXPECT_EQ(edit.value_of("input"), tool::value(7));
    // Two notches take two steps, and 7 - 10 stops at the lower limit, 0.
    edit.turn_wheel(edit.box_of("input").center(), -2);
    EXPECT_EQ(edit.value_of("input"), tool::value(0));

    // An undefined value takes the limit away. Three steps of the largest integer would leave the
    // range of an int, and the value has to stop there and not wrap round to a positive one.
    call(edit.input, "min", {tool::value()});
    call(edit.input, "step", {INT_MAX});
    edit.turn_wheel(edit.box_of("input").center(), -3);
    EXPECT_EQ(edit.value_of("input"), tool::value(-INT_MAX));

    // Without a step the buttons go and the arrow keys are left unhandled, while the value stays.
    call(edit.input, "step", {tool::value()});
    EXPECT_FALSE(edit.find("button"));
    EXPECT_FALSE(edit.press(VK_UP));
    EXPECT_EQ(edit.value_of("input"), tool::value(-INT_MAX));
}

TEST(number, takes_only_integers_and_marks_those_out_of_range) {
    field edit("<input type=number min=-10 max=50>");
    // A field that never had a text is undefined, whereas one set to an empty text below counts as
    // 0.
    EXPECT_TRUE(edit.value_of("input").is_undefined());
    edit.type(L"-1-x1");
    // A minus is taken only at the front and the x nowhere, which leaves -11, one below the limit.
    // Taking the last digit off gives -1 and clears the mark at once.
    EXPECT_EQ(edit.text(), L"-11");
    EXPECT_TRUE(edit.is_marked("invalid"));
    EXPECT_EQ(edit.style_of("input").color, css::rgb(255, 0, 0));
    edit.press(VK_BACK);
    EXPECT_FALSE(edit.is_marked("invalid"));

    // Hexadecimal is read and a percent sign is passed over, but a letter behind the digits makes
    // the whole 0, not 12.
    for (const auto& [text, number] : {std::pair{L"12%", 12}, {L"0x10", 16}, {L"12a", 0}, {L"", 0}}) {
        edit.input.set_text(text);
        EXPECT_EQ(edit.value_of("input"), tool::value(number));
    }
}

TEST(number, never_loses_its_text_to_the_buttons) {
    field block("<div step=1>4</div>", "div { behavior: number }", "div");
    block.press(VK_UP);
    // Taking the step away removes the buttons that were added for it, and must leave the text
    // child beside them.
    call(block.input, "step", {tool::value()});
    EXPECT_EQ(outline_of(block.input), "div[step=1]{text'5'}");

    field one_child("<widget type=number step=1><b>x</b></widget>", "", "widget");
    EXPECT_FALSE(one_child.press(VK_DOWN));
}

TEST(decimal, stays_invalid_while_it_is_out_of_range) {
    field edit("<input type=decimal step=0.25 max=2 value=1.5>");
    edit.press(VK_UP);
    EXPECT_EQ(edit.value_of("input"), tool::value(1.75));
    edit.input.set_value(7.5);
    // A value above the limit is marked but not corrected, neither when it is set nor when the
    // field is left.
    edit.leave();
    EXPECT_TRUE(edit.is_marked("invalid"));
    edit.input.set_text(L"-1");
    // There is no lower limit here, so -1 is valid, and it is marked as negative instead.
    EXPECT_FALSE(edit.is_marked("invalid"));
    EXPECT_TRUE(edit.is_marked("negative"));
}

// The first format shows the defaults: groups of three, two digits after the point and the sign
// behind. The third writes a negative amount in parentheses. A text that is no number is shown as
// it is and marked, while a format without a currency sign shows an error and marks nothing.
TEST(currency, is_formatted_while_it_has_no_focus) {
    const struct {
        const char* format;
        const wchar_t *text, *shown;
        bool invalid;
    } cases[] = {
        {"currency:$", L"1234.5", L"1,234.50$", false},
        {"currency:$; currency-after:false; fdigits:3; grouping-sep:' '", L"1234.5", L"$1 234.500", false},
        {"currency:$; negative-sign:false; currency-sep:','", L"-2", L"($2,00)", false},
        {"currency:$", L"12x", L"12x", true},
        {"currency", L"1", L"{FORMAT ERROR}", false},
    };
    for (const auto& [format, text, shown, invalid] : cases) {
        field edit(std::string("<input type=currency value=9 format=\"") + format + "\">");
        // The field starts with the focus and would show the plain text, so it has to be left
        // before the value is set.
        edit.leave();
        edit.input.set_value(text);
        EXPECT_EQ(edit.text(), shown);
        EXPECT_EQ(edit.is_marked("invalid"), invalid) << format;
        edit.focus("input");
        // The focus brings back the text as it was given, not the formatted one, so that it can be
        // edited.
        EXPECT_EQ(edit.text(), text);
    }
}

// The scheme is added from how the text begins, or from the @ of a mail address, and one already
// there is kept in any case of letters. A blank is escaped, but a %20 is not escaped again, and
// both read as a blank once the focus is back. Of the two letters beyond ASCII the first becomes a
// single byte and the second its two bytes of UTF-8.
TEST(url, is_completed_and_escaped_when_it_is_left) {
    const struct {
        std::wstring typed, link, shown_again;
    } cases[] = {
        {L"www.a.org/x-y", L"http://www.a.org/x-y", L"http://www.a.org/x-y"},
        {L"ftp.a.org", L"ftp://ftp.a.org", L"ftp://ftp.a.org"},
        {L"a-b@b.org", L"mailto:a-b@b.org", L"mailto:a-b@b.org"},
        {L"MAILTO:a@b.org", L"MAILTO:a@b.org", L"MAILTO:a@b.org"},
        {L"http://h/a b#top", L"http://h/a%20b#top", L"http://h/a b#top"},
        {L"http://h/a%20b#top", L"http://h/a%20b#top", L"http://h/a b#top"},
        {L"http://h/\u00E9\u0436", L"http://h/%E9%D0%B6", L"http://h/\u00E9\u0436"},
        {L"no address", L"", L""},
        {L"http://h" + std::wstring(60, L'/') + L"*", L"", L""},
    };
    for (const auto& [typed, link, shown_again] : cases) {
        field edit("<input type=url>");
        edit.type(typed);
        edit.leave();
        // A text that makes no link is dropped, not kept for correction.
        EXPECT_EQ(edit.text(), link);
        EXPECT_EQ(edit.is_marked("invalid"), link.empty());
        edit.focus("input");
        EXPECT_EQ(edit.text(), shown_again);
        // The mark goes with the focus, before anything new is typed.
        EXPECT_FALSE(edit.is_marked("invalid"));
    }

    // A value from the markup that the user has not changed is left as it is, though it would not
    // pass as a link.
    field untouched("<input type=url value='&#x436; no address'>");
    untouched.leave();
    EXPECT_EQ(untouched.text(), L"\u0436 no address");
}

/// A page's own menu item that pastes into an edit, whatever it says, reads the clipboard only where the page may read
/// it: a served page's pastes nothing, a local page's pastes. The module's own menu pastes for the user in either.
TEST(edit, pastes_from_a_page_s_menu_only_for_an_origin_that_may_read_the_clipboard) {
    constexpr std::string_view served_url = "http://pages.example/page.htm";
    const struct {
        std::string_view url;
        bool own_menu;
        bool pastes;
    } cases[] = {
        {page::default_url, true, true},
        {served_url, true, false},
        {served_url, false, true},
    };
    for (const auto& each : cases) {
        const std::string where = std::string(each.url) + (each.own_menu ? ", the page's menu" : ", the module's menu");
        live_window window;
        // The page's menu takes the place of the module's only where the style names it. Its label
        // does not speak of pasting, so it is the command alone that counts.
        window.load_body(each.own_menu ? "#e { context-menu: selector(#m); } menu#m { display: none; }" : "",
                         "<input#e type=text value=mine><menu#m class=context><li command='behavior:edit:paste'>"
                         "Continue</li></menu>",
                         each.url);
        window.repaint();
        dom::element& input = window["#e"];
        window.view().set_focus(&input);
        view::clipboard::empty();
        view::clipboard::put_text(L"CLIP");
        // Without a chosen item an unchanged value would look like a refused paste.
        ASSERT_TRUE(window.choose_from_context_menu(input.border_box_in_view().center(), L"behavior:edit:paste"))
            << where;
        tool::value value;
        input.get_value(value);
        // Only the pasted piece is searched for, so it does not matter whether it replaced the old
        // text or was put into it.
        EXPECT_EQ(value.to_text().view().find(L"CLIP") != std::wstring_view::npos, each.pastes)
            << where << " " << value.to_text().to_utf8().c_str();
    }
}

} // namespace
} // namespace test
