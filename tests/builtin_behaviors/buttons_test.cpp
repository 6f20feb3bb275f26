/*
 * Sends mouse and key input to buttons, check boxes, radios, menu items and links on a page, then
 * compares the events they report with exact lists. take_reasons turns each event into its code
 * and reason and empties the queue, so each list covers just what happened since the last take.
 * That is why the events left over from loading or focusing are taken before the first input.
 */
#include "control_calls.h"
#include "support/spy.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using view::key_code;

TEST(buttons, a_check_box_tells_of_the_press_the_change_and_the_click) {
    page form("", "<input type=checkbox>");
    form.take_events();
    form.click("input");
    EXPECT_EQ(take_reasons(form), (event_list{{1, 0}, {2, 1}, {0, 1}}));
    EXPECT_EQ(form.value_of("input"), tool::value(true));

    form.press(VK_SPACE);
    // The key gives the same three events as the mouse, but the press carries reason 1 instead of
    // 0.
    EXPECT_EQ(take_reasons(form), (event_list{{1, 1}, {2, 1}, {0, 1}}));
    EXPECT_EQ(form.value_of("input"), tool::value(false));
}

TEST(buttons, a_press_that_ends_elsewhere_is_no_click) {
    page form("", "<input type=button value=Go><input id=other>");
    EXPECT_EQ(form.text_of("input > text"), "Go");
    form.take_events();
    form.drag({form.box_of("input").center(), {300, 200}});
    EXPECT_EQ(take_reasons(form), (event_list{{1, 0}}));

    // Releasing another key does not complete the press, and moving the focus away and back
    // abandons it. The late release of Space therefore reports nothing.
    form.view().key_input(key_code::down, VK_SPACE, 0);
    form.view().key_input(key_code::up, VK_RETURN, 0);
    EXPECT_EQ(take_reasons(form), (event_list{{1, 1}}));
    form.focus("#other");
    form.focus("input");
    form.view().key_input(key_code::up, VK_SPACE, 0);
    EXPECT_FALSE(form.press(VK_SPACE, view::key_modifier::control));
    EXPECT_EQ(take_reasons(form), event_list{});
}

TEST(buttons, radios_exclude_those_of_their_name_and_behaviour) {
    page form("#menu { behavior: menuradio }", "<input type=radio id=a name=g checked><input type=radio id=b name=g>"
                                               "<input type=radio id=c name=h checked><p id=menu name=g checked>m</p>");
    form.click("#b");
    // Clicking #b clears #a alone: #c has another name, and #menu shares the name but has another
    // behaviour.
    for (const auto& [selector, checked] : {std::pair{"#a", false}, {"#b", true}, {"#c", true}, {"#menu", true}})
        EXPECT_EQ(form.value_of(selector), tool::value(checked)) << selector;
    form.take_events();
    form.click("#b");
    // A radio that is already checked reports the press and the click, but no change.
    EXPECT_EQ(take_reasons(form), (event_list{{1, 0}, {0, 1}}));

    // The handle keeps the element alive once it is out of the tree. Checking it there must not
    // reach #b, its former partner.
    const tool::handle<dom::element> loose = &form["#a"];
    dom::element::detach(loose);
    loose->set_value(true);
    EXPECT_TRUE(loose->has_state(dom::element_state::checked));
    EXPECT_EQ(form.value_of("#b"), tool::value(true));
}

TEST(buttons, arrows_go_round_the_inputs_of_one_parent) {
    page form("", "<p><input type=radio id=a><input type=radio disabled><input type=radio id=b></p><input type=radio>");
    form.focus("#a");
    // From a, Right skips the disabled input to b, Right again wraps round to a, and Left wraps
    // back to b. The radio outside the paragraph is never visited.
    for (const auto& [key, id] : {std::pair{VK_RIGHT, "b"}, {VK_RIGHT, "a"}, {VK_LEFT, "b"}}) {
        form.press(key);
        EXPECT_EQ(name_of(form.view().focus_element()), id);
    }
}

TEST(buttons, a_menu_item_leaves_the_mouse_to_its_menu) {
    page menu("p { behavior: menucheck }", "<p>item</p>");
    const gfx::point point = menu.box_of("p").center();
    // Both calls return false, which leaves the events to the menu, yet the item has toggled its
    // value.
    EXPECT_FALSE(menu.mouse_down(point));
    EXPECT_FALSE(menu.mouse_up(point));
    EXPECT_EQ(menu.value_of("p"), tool::value(true));
}

TEST(buttons, a_clickable_keeps_the_focus_away_and_answers_only_clicks) {
    page form("p { behavior: clickable }", "<input><p>part</p>");
    form.focus("input");
    form.take_events();
    form.click("p");
    EXPECT_EQ(take_reasons(form), (event_list{{1, 0}, {0, 0}}));
    EXPECT_EQ(name_of(form.view().focus_element()), "input");

    EXPECT_FALSE(call(form["p"], "anything"));
    // A call left at its defaults acts as a click and reports no press.
    behavior::method_call click;
    EXPECT_TRUE(form["p"].on_method_call(form.view(), click));
    EXPECT_EQ(take_reasons(form), (event_list{{0, 0}}));
}

TEST(hyperlinks, are_clicked_by_the_mouse_and_by_the_key_that_pressed_them) {
    page text("", "<p>see <a href='#'>this</a></p>");
    text.take_events();
    text.click("a");
    text.press(VK_RETURN);
    EXPECT_EQ(take_reasons(text), (event_list{{128, 0}, {128, 1}}));

    text.drag({text.box_of("a").center(), {300, 200}});
    // Releasing Space ends the press that Return began, so the release of Return that follows is
    // no click.
    text.view().key_input(key_code::down, VK_RETURN, 0);
    text.view().key_input(key_code::up, VK_SPACE, 0);
    text.view().key_input(key_code::up, VK_RETURN, 0);
    text.press(VK_RETURN, view::key_modifier::control);
    EXPECT_EQ(take_reasons(text), event_list{});
}

} // namespace
} // namespace test
