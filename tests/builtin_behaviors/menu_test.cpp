/*
 * Works menu buttons, selectors and menu bars by key, pointer and posted events, and checks which
 * popups are open, which item is current and what is reported. Most tests run on a simulated page
 * whose clock they advance themselves; one uses a live window to look at real window handles. The
 * state is read through names_of with selectors such as :popup and :current, and the events
 * through a log that is emptied when taken, so that a later check sees only what is new.
 */
#include "event_log.h"
#include "support/live_window.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using behavior::event_code;
using test::names_of;
using test::page;

// The disabled item stands between two enabled ones, so moving from "more" to "last" shows that it
// is skipped. The nested menu gives the keys and the pointer a second level to work on.
constexpr const char* menu_button = "<button#b type=menu>Go<menu.popup#top>"
                                    "<li#more>More<menu#sub><li#s1>s1</li><li#s2>s2</li></menu></li>"
                                    "<li#off disabled>off</li><li#last>last</li></menu></button>";

std::string clicks(page& shown) {
    return test::take_log(shown, {event_code::menu_item_click});
}

TEST(menu, is_worked_by_keys) {
    page shown("", menu_button);
    shown.focus("#b");
    // Down and Up skip the disabled item and wrap at the ends, so Up from s1 reaches s2. Right
    // opens the submenu on its first item. Left and Escape close only that level, while Return
    // chooses the item and closes the whole cascade.
    const struct {
        int key;
        const char *open, *current;
    } steps[] = {
        {VK_DOWN, "top", "more"},         {VK_DOWN, "top", "last"},
        {VK_DOWN, "top", "more"},         {VK_RIGHT, "top sub", "more s1"},
        {VK_UP, "top sub", "more s2"},    {VK_LEFT, "top", "more"},
        {VK_RIGHT, "top sub", "more s1"}, {VK_ESCAPE, "top", "more"},
        {VK_RIGHT, "top sub", "more s1"}, {VK_RETURN, "", ""},
    };
    for (int i = 0; const auto& [key, open, current] : steps) {
        shown.press(key);
        EXPECT_EQ(names_of(shown, "menu:popup"), open) << "step " << i;
        EXPECT_EQ(names_of(shown, "menu:popup > li:current"), current) << "step " << i++;
    }
    // The log names the element that owns the menu and then the item, so a choice in the submenu
    // comes from "more" and not from the button. The focus stays on the button throughout.
    EXPECT_EQ(clicks(shown), "11:more>s1/1");
    EXPECT_EQ(shown.view().focus_element(), &shown["#b"]);
}

// An element is a menu item by its role whatever the role's case.
TEST(menu, takes_items_by_their_role) {
    page shown("", "<button#b type=menu>Go<menu.popup#top><div#x role=menu-item>x</div><div#y role=Menu-Item>y</div>"
                   "<div#z role=MENU-ITEM>z</div></menu></button>");
    shown.focus("#b");
    std::string visited;
    for (int step = 0; step < 3; ++step) {
        shown.press(VK_DOWN);
        // One name is added for each press, so "xyz" also shows that no item was passed over or
        // visited twice.
        visited += names_of(shown, "menu:popup > :current");
    }
    EXPECT_EQ(visited, "xyz");
}

TEST(menu, gives_the_pointer_time_to_reach_a_submenu) {
    page shown("", menu_button);
    shown.click("#b");
    // Opened by the mouse, the menu itself is current and no item is chosen yet.
    EXPECT_EQ(names_of(shown, ":current"), "top");
    EXPECT_EQ(names_of(shown, "li[popup]"), "more");
    shown.move_mouse("#more");
    EXPECT_EQ(test::take_log(shown, {event_code::menu_item_active}), "10:top>more/0");
    shown.advance(50);
    EXPECT_EQ(shown.box_of("#sub:popup").left, shown.box_of("#more").right);

    shown.move_mouse("#last");
    // One millisecond short of the 400 after which the submenu closes. Reaching s2 in that time
    // keeps it open however long the pointer then rests, whereas the full 400 spent on "last"
    // closes it.
    shown.advance(399);
    shown.move_mouse("#s2");
    shown.advance(1000);
    EXPECT_EQ(names_of(shown, "menu:popup > li:current"), "more s2");
    shown.move_mouse("#last");
    shown.advance(400);
    EXPECT_EQ(names_of(shown, "menu:popup"), "top");

    // A click on a disabled item reports nothing and leaves the menu open, so "last" can still be
    // clicked.
    shown.click("#off");
    EXPECT_EQ(clicks(shown), "");
    shown.click("#last");
    EXPECT_EQ(clicks(shown), "11:b>last/0");
    EXPECT_FALSE(shown.view().has_popups());
}

TEST(menu, still_takes_keys_when_the_pointer_has_left_it) {
    page shown("", menu_button);
    shown.click("#b");
    shown.move_mouse("#last");
    // This point lies outside the menu, so no item is under the pointer when Escape arrives.
    shown.move_mouse(gfx::point{390, 290});
    shown.press(VK_ESCAPE);
    EXPECT_FALSE(shown.view().has_popups());
}

TEST(popup_menu, opens_where_it_is_told_and_closes_on_a_second_press) {
    page shown("", "<button#b type=menu menu=#m align-popup=RIGHT>Go</button><menu.popup#m><li>x</li></menu>");
    shown.click("#b");
    // The popup starts at the button's right edge, level with its top. The attribute is written in
    // capitals, so its case must not matter.
    EXPECT_EQ(shown.box_of("#m:popup").origin(), (gfx::point{shown.box_of("#b").right, shown.box_of("#b").top}));
    // The press closes the menu, and the release that ends the same click must not open it again.
    // A third click starts afresh.
    shown.click("#b");
    EXPECT_FALSE(shown.view().has_popups());
    shown.click("#b");
    EXPECT_TRUE(shown.view().has_popups());
}

TEST(popup_menu, a_press_that_closed_it_opens_it_again_once_it_has_left_the_button) {
    page shown("", "<button#b type=menu>Go<menu.popup#m><li>x</li></menu></button><p#away>away</p>");
    shown.click("#b");
    ASSERT_TRUE(shown.view().has_popups());
    const gfx::point on_button = shown.box_of("#b").center();
    shown.mouse_down(on_button);
    EXPECT_FALSE(shown.view().has_popups());
    // The button is still held down here. Leaving and coming back makes the release count as a new
    // choice, unlike the plain second click in the test before.
    shown.move_mouse(shown.box_of("#away").center());
    shown.move_mouse(on_button);
    shown.mouse_up(on_button);
    EXPECT_TRUE(shown.view().has_popups());
}

TEST(popup_menu, leaves_no_window_behind) {
    test::live_window window("", menu_button);
    window.view().set_focus(&window["#b"]);
    window.press(VK_DOWN);
    window.press(VK_RIGHT);
    // The handles are taken while both menus are open, so that they can still be looked up after
    // the menus have closed.
    const HWND popups[] = {window["#top"].own_window(), window["#sub"].own_window()};
    EXPECT_TRUE(std::ranges::all_of(popups, IsWindowVisible));
    window.press(VK_RETURN);
    EXPECT_TRUE(std::ranges::none_of(popups, IsWindow));
}

TEST(popup_selector, shows_and_reports_the_chosen_item) {
    page shown("", "<button#b type=selector value=2><menu><li#i1 value=1>one</li><li#i2 value=2>two</li>"
                   "<li#i3 value=3><b>three</b></li></menu></button>");
    // The caption shows the content of the item whose value matches. That content is taken with
    // its markup, which is why a b element is found in it later.
    EXPECT_EQ(shown.text_of("caption"), "two");
    shown.click("#b");
    EXPECT_EQ(names_of(shown, "li:current:checked"), "i2");
    shown.click("#i3");
    EXPECT_EQ(test::take_log(shown, {event_code::state_changed}), "2:b>b/0");
    EXPECT_EQ(shown.text_of("caption b"), "three");
    // No item has the value 7, so the selector keeps 3, and no event for the attempt shows up in
    // the next log.
    shown["#b"].set_value(7);
    EXPECT_EQ(shown.value_of("#b"), tool::value(3));

    shown.press(VK_SPACE);
    EXPECT_EQ(names_of(shown, "li:checked"), "i3");
    shown.press(VK_UP);
    shown.press(VK_RETURN);
    EXPECT_EQ(test::take_log(shown, {event_code::state_changed}), "2:b>b/1");
    shown["#b"].set_value(1);
    EXPECT_EQ(shown.text_of("caption"), "one");
}

TEST(menu_bar, opens_the_menus_of_its_items_in_turn) {
    page shown("#bar{behavior:menu-bar;flow:horizontal} #bar>li{display:block;width:60px}",
               "<ul#bar><li#f>File<menu.popup#fm><li#f1>f1</li></menu></li>"
               "<li#e>Edit<menu.popup#em><li#e1>e1</li></menu></li><li#h>Help</li></ul>");
    // At the height of the items but to the right of the last one, since three items of 60px end
    // long before 390. The bar itself has nothing to choose.
    shown.click(gfx::point{390, shown.box_of("#h").center().y});
    EXPECT_EQ(clicks(shown), "");

    shown.click("#f");
    EXPECT_EQ(names_of(shown, "menu:popup:current, menu:popup > :current"), "fm");
    // While one menu of the bar is open, merely pointing at another item switches to its menu.
    // Going back with Left also makes the first item current.
    shown.move_mouse("#e");
    EXPECT_EQ(names_of(shown, "menu:popup"), "em");
    shown.press(VK_LEFT);
    EXPECT_EQ(names_of(shown, "menu:popup > :current"), "f1");
    shown.press(VK_RETURN);
    EXPECT_EQ(clicks(shown), "11:f>f1/1");
    EXPECT_EQ(names_of(shown, "#bar > :current, menu:popup"), "");

    // An item without a menu reports its own click, with the bar as the source.
    shown.click("#h");
    EXPECT_EQ(clicks(shown), "11:bar>h/0");
    // The menu that holds e1 is closed by now. The item is still reported, but from the bar, not
    // from "e" as the owner of an open menu.
    shown.view().post_behavior_event({&shown["#e1"], &shown["#e1"], event_code::activation_request});
    EXPECT_EQ(clicks(shown), "11:bar>e1/1");
}

} // namespace

// Every level of the cascade tells all the levels below it when it is shown, and each of those notices bubbles up
// through the whole cascade; a notice must not also climb the tree again at each step. That made the opening take a
// hundred times as long as it does, which the time-out below catches; it stays well above what a busy machine takes.
TEST(popup_selector, opens_a_deeply_nested_menu_at_once) {
    // The tags are left open on purpose, so each menu lands inside the item before it, 120 levels
    // deep. No item carries the selector's value of 2.
    std::string html = "<button#b type=selector value=2>";
    for (int level = 0; level < 120; ++level)
        html += "<menu><li#i1 value=12>";
    page shown("", html);
    // Started after the page has been built, so that only the opening is timed. The popup is
    // checked as well, because a click that opened nothing would also be quick.
    const auto started = std::chrono::steady_clock::now();
    shown.click("#b");
    EXPECT_TRUE(shown.view().has_popups());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}
