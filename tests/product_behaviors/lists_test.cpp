/*
 * Checks the shared list of named product behaviours, then drives the tabs and accordion
 * behaviours that it supplies on small test pages. A typical test loads a sheet and a body, drops
 * the events sent so far, clicks or presses a key, flushes, and then compares element states and
 * the log of collapse and expand events. The behaviour list is one instance shared by the tests,
 * so an entry pushed by a test has to be removed again. The accordion tests run from plain
 * stepping and collapsing to lists whose items hold other lists and list boxes with states of
 * their own.
 */
#include "product_behaviors/custom_behavior_list.h"
#include "product_behaviors/product_page.h"

namespace test {
namespace {

namespace state = api::element_state;
using codes = std::initializer_list<behavior::event_code>;
// Filter for take_log: in the logs below 144 reports what collapsed and 145 what expanded, so
// other events of a click do not disturb the comparison.
constexpr auto collapsed_or_expanded = codes{behavior::event_code{144}, behavior::event_code{145}};

// The masks are compared for equality, so adding or dropping a single event group of a behaviour
// fails here until the table is changed with it.
TEST(product_list, holds_each_behaviour_with_its_mask) {
    const std::pair<const char*, std::uint32_t> entries[] = {
        {"accesskeys", 0x2},
        {"collapsible-by-icon", 0x1},
        {"command", 0x1},
        {"expandable-list", 0x107},
        {"collapsible-list", 0x107},
        {"grid", 0x7},
        {"sortable-grid", 0x7},
        {"gripper", 0x1},
        {"hover-click", 0x11},
        {"dropdown", 0x101},
        {"popup", 0x105},
        {"richtext-current-objects", 0x100},
        {"scroller", 0x1},
        {"sizer", 0x1},
        {"splitter", 0x1},
        {"tabs", 0x107},
        {"virtual-grid", 0x100},
        {"sample-data-source", 0x100},
        {"path", 0x40},
        {"carousel", 0x33B},
        {"collapsible-by-icon-ex", 0x7},
        {"expandable-list-ex", 0x107},
        {"collapsible-list-ex", 0x107},
        {"expandable-leaf-detail-list-ex", 0x7},
        {"collapsible-leaf-detail-list-ex", 0x7},
        {"popup-side-to-side-ex", 0x117},
        {"associate-prev", 0x100},
        {"grid_ex", 0x7},
        {"sortable-grid-ex", 0x7},
    };
    auto& list = product::custom_behavior_list::instance();
    for (const auto& [name, mask] : entries) {
        const auto found = list.find(name);
        // Has to stop the test when the name is unknown, because the next line dereferences the
        // result.
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(found->mask(), mask) << name;
    }
    // Names are matched with their case: "popup" is in the table above, "Popup" is not found.
    EXPECT_FALSE(list.find("Popup"));
}

// The client's entry is pushed while the list already holds a "tabs", so the count of one
// attachment proves that the later entry was chosen. The element #p shows that a name without an
// entry attaches nothing and does not stop the page from loading.
TEST(product_list, attaches_by_name_and_lets_a_newer_entry_of_the_name_win) {
    struct client_tabs final : product::custom_behavior {
        client_tabs() : custom_behavior(0x3FF) {}
        void attached(api::element_handle) override { ++attached_count; }
        int attached_count = 0;
    };
    auto& list = product::custom_behavior_list::instance();
    const auto client = std::make_shared<client_tabs>();
    list.push("tabs", client);
    product_page shown("#t { behavior: tabs } #p { behavior: Popup }", "<div#t/><div#p/>");
    // Removed before the checks, since the list outlives this test and later pages that name
    // "tabs" would get the client's object. The behaviour already attached to #t stays there, as
    // the last check shows.
    list.remove(*client);
    EXPECT_EQ(client->attached_count, 1);
    EXPECT_TRUE(shown["#p"].behaviors().empty());
    EXPECT_TRUE(shown["#t"].behaviors().find("tabs"));
}

// A tab and its panel are paired by value: the tab's `panel` attribute equals the panel's `name`,
// so #t2 with panel=b belongs to #b.
constexpr std::string_view tabs_sheet = "#tabs { behavior: tabs } .strip > * { height: 20px; width: 50px; }";
constexpr std::string_view tabs_body = "<div#tabs><div.strip><div#t1 panel=a selected></div><div#t2 panel=b></div>"
                                       "<div#t3 panel=c></div></div><div#a name=a></div><div#b name=b></div>"
                                       "<div#c name=c></div></div>";

TEST(tabs, move_the_current_tab_and_the_expanded_panel_together) {
    product_page shown(tabs_sheet, tabs_body);
    EXPECT_TRUE(shown.has_state("#t1", state::current));
    EXPECT_TRUE(shown.has_state("#a", state::expanded));
    // Drops whatever loading and the first selection sent, so that the log below holds the click's
    // events alone.
    shown.take_events();

    shown.click("#t2");
    shown.flush();
    EXPECT_TRUE(shown.has_state("#t2", state::current));
    EXPECT_FALSE(shown.has_state("#t1", state::current));
    EXPECT_TRUE(shown.has_state("#b", state::expanded));
    EXPECT_TRUE(shown.has_state("#a", state::collapsed));
    EXPECT_FALSE(shown.has_state("#a", state::expanded));
    // The `selected` attribute follows the expanded panel: it is gone from #a, and present but
    // empty on #b. The two results differ, so an empty value does not count as absent.
    EXPECT_EQ(shown.attribute_of("#a", "selected"), "<absent>");
    EXPECT_EQ(shown.attribute_of("#b", "selected"), "");
    // The old tab's collapse comes before the new tab's expansion, and both events name the tabs
    // t1 and t2, not the panels a and b.
    EXPECT_EQ(take_log(shown, collapsed_or_expanded), "144:t1>t1/0 145:t2>t2/0");

    // A click on the tab that is already current changes nothing and sends neither event.
    shown.click("#t2");
    shown.flush();
    EXPECT_EQ(take_log(shown, collapsed_or_expanded), "");
}

TEST(tabs, step_with_control_tab_without_wrapping) {
    product_page shown(tabs_sheet, tabs_body);
    shown.click("#t3");
    shown.flush();
    // The click that made #t3 current sent events too; without this they would appear in the log
    // that has to be empty.
    shown.take_events();
    shown.focus("#t3");
    // #t3 is the last tab, so a step forward stays there instead of going round to #t1; adding
    // Shift below steps back to #t2.
    shown.press(VK_TAB, api::key_state::control);
    shown.flush();
    EXPECT_TRUE(shown.has_state("#t3", state::current));
    EXPECT_EQ(take_log(shown, collapsed_or_expanded), "");
    shown.press(VK_TAB, api::key_state::control | api::key_state::shift);
    shown.flush();
    EXPECT_TRUE(shown.has_state("#t2", state::current));
}

TEST(tabs, ignore_a_tab_whose_panel_is_missing) {
    product_page shown(tabs_sheet, "<div#tabs><div.strip><div#t1 panel=a></div><div#t2 panel='x\"y'></div></div>"
                                   "<div#a name=a></div><div#b name='x\"y'></div></div>");
    // No tab carries `selected` in this body, and after loading neither the first tab is current
    // nor its panel expanded.
    EXPECT_FALSE(shown.has_state("#t1", state::current));
    EXPECT_FALSE(shown.has_state("#a", state::expanded));
    // The panel name is x"y, which would end a quoted string early if it were pasted into a
    // selector; the click still has to find #b.
    shown.click("#t2");
    shown.flush();
    EXPECT_TRUE(shown.has_state("#b", state::expanded)) << "a quote in the name is compared as it stands";
}

// One sheet serves both kinds: a test picks the expandable list with "ul" and the collapsible one
// with "ol".
constexpr std::string_view list_sheet = "ul { behavior: expandable-list } ol { behavior: collapsible-list } "
                                        "li { height: 20px } .caption { height: 10px }";

TEST(accordion_lists, expand_one_item_and_report_the_change) {
    product_page shown(list_sheet, "<ul><li#i1><div#c1.caption/></li><li#i2 default><div#c2.caption/></li>"
                                   "<li#i3 default><div#c3.caption/></li></ul>");
    // Two items are marked `default`, and the last of them wins: #i3 opens and #i2 is collapsed.
    EXPECT_TRUE(shown.has_state("#i3", state::expanded | state::current));
    EXPECT_TRUE(shown.has_state("#i2", state::collapsed));
    shown.take_events();

    // An expandable list keeps its open item open: clicking the caption of #i3 again sends no
    // event.
    shown.click("#c3");
    shown.flush();
    EXPECT_EQ(take_log(shown, collapsed_or_expanded), "");
    shown.click("#c1");
    shown.flush();
    EXPECT_EQ(take_log(shown, collapsed_or_expanded), "144:i3>i3/0 145:i1>i1/0");
    EXPECT_TRUE(shown.has_state("#i1", state::expanded | state::current));
    EXPECT_FALSE(shown.has_state("#i3", state::current));

    shown.focus("ul");
    // #i1 is the first item, so Up stays on it; Down then moves to #i2 and expands it.
    shown.press(VK_UP);
    shown.flush();
    EXPECT_TRUE(shown.has_state("#i1", state::current));
    shown.press(VK_DOWN);
    shown.flush();
    EXPECT_TRUE(shown.has_state("#i2", state::expanded | state::current));
}

// Collapsing leaves the item current, so "current" and "expanded" are separate states here. A
// single 144 is logged, with no 145, because no other item opens in its place.
TEST(accordion_lists, collapse_the_active_item_of_a_collapsible_list) {
    product_page shown(list_sheet, "<ol><li#i1 default><div#c1.caption/></li><li#i2><div#c2.caption/></li></ol>");
    shown.take_events();
    shown.click("#c1");
    shown.flush();
    EXPECT_EQ(take_log(shown, collapsed_or_expanded), "144:i1>i1/0");
    EXPECT_TRUE(shown.has_state("#i1", state::current));
    EXPECT_FALSE(shown.has_state("#i1", state::expanded));
}

TEST(accordion_lists, step_among_their_own_items_only) {
    product_page shown(list_sheet, "<ul><li#i1><div.caption/><p#inner/></li><li#i2><div.caption/></li>"
                                   "<li#i3><div.caption/></li></ul>");
    // Puts the current state on a paragraph inside #i1, which is no item. The list itself has no
    // current item, so Down has to begin at the first one, #i1.
    api::element_set_state(&shown["#inner"], state::current, 0, true);
    shown.focus("ul");
    shown.press(VK_DOWN);
    shown.flush();
    EXPECT_TRUE(shown.has_state("#i1", state::expanded | state::current));
    EXPECT_FALSE(shown.has_state("#i3", state::expanded));
}

/// Whatever the path, only the list's "li" children are its items: the states of what lies inside them stay theirs.
TEST(accordion_lists, take_only_their_own_items_as_current_or_expanded) {
    // The sheet below names a behaviour for #list alone, so the inner "ul" is plain content and
    // its states change only if the outer list wrongly touches them.
    constexpr std::string_view body =
        "<ul#list><li#i1><div#c1.caption/><div><select#box size=3><option>a</option><option#option>b</option>"
        "</select><ul><li#deep><div#nested.caption/></li></ul></div></li><li#i2><div#c2.caption/></li>"
        "<li#i3><div#c3.caption/></li></ul>";
    // Each name is paired with its forward key: the first two "-ex" lists step with Right unless
    // their flow is vertical, the others with Down.
    const std::pair<const char*, int> lists[] = {
        {"expandable-list", VK_DOWN},
        {"collapsible-list", VK_DOWN},
        {"expandable-list-ex", VK_RIGHT},
        {"collapsible-list-ex", VK_RIGHT},
        {"expandable-leaf-detail-list-ex", VK_DOWN},
        {"collapsible-leaf-detail-list-ex", VK_DOWN},
    };
    for (const auto& [name, forward] : lists) {
        SCOPED_TRACE(name);
        product_page shown(std::string("#list { behavior: ") + name + " } .caption { height: 10px }", body);
        // A list box's current option and an open branch of a tree, inside the first item.
        shown.click("#option");
        api::element_set_state(&shown["#deep"], state::expanded, state::collapsed, true);
        shown.flush();
        const auto inner_states_kept = [&] {
            return shown.has_state("#option", state::current) && shown.has_state("#deep", state::expanded);
        };
        // The later checks mean something only if both inner states were really there to lose.
        ASSERT_TRUE(inner_states_kept());
        // The click on the option landed inside #i1, yet it was no click on a caption of the list,
        // so #i1 does not become current.
        EXPECT_FALSE(shown.has_state("#i1", state::current));

        shown.click("#c2");
        shown.flush();
        EXPECT_TRUE(shown.has_state("#i2", state::expanded | state::current));
        EXPECT_TRUE(inner_states_kept());
        shown.click("#c3");
        shown.flush();
        EXPECT_TRUE(shown.has_state("#i3", state::expanded | state::current));
        EXPECT_FALSE(shown.has_state("#i2", state::current | state::expanded));
        EXPECT_TRUE(inner_states_kept());

        // A caption inside an item's content is not one of the list's, nor is the item of a request's heir there.
        shown.click("#nested");
        shown.flush();
        EXPECT_TRUE(shown.has_state("#i3", state::expanded | state::current));
        EXPECT_FALSE(shown.has_state("#deep", state::current));
        // Starts as true, so the check below passes only if the call itself stores false.
        bool handled = true;
        api::element_send_event(&shown["#deep"], api::behavior_code::activate_item, &shown["#deep"], 0, &handled);
        EXPECT_FALSE(handled);
        EXPECT_TRUE(shown.has_state("#i3", state::current));

        // Steps count from the list's own current item.
        shown.focus("#list");
        shown.press(forward);
        EXPECT_TRUE(shown.has_state("#i3", state::current)) << "the last item stays";
        // Back to the first item, which still holds the current #option. A step that counted from
        // that option instead of from #i1 would not be sure to reach #i2.
        shown.click("#c1");
        shown.flush();
        EXPECT_TRUE(shown.has_state("#i1", state::expanded | state::current));
        shown.focus("#list");
        shown.press(forward);
        shown.flush();
        EXPECT_TRUE(shown.has_state("#i2", state::expanded | state::current));
        EXPECT_FALSE(shown.has_state("#i1", state::current));
        EXPECT_TRUE(inner_states_kept());
    }
}

TEST(accordion_lists, ex_twins_collapse_again_and_step_by_their_flow) {
    const struct {
        const char* sheet;
        // `ignored` is a key of the other axis: Up for the default flow, Left for the vertical
        // one. The list has to leave it unhandled, so press returns false.
        int back, forward, ignored;
    } cases[] = {
        {"ul { behavior: collapsible-list-ex } .caption { height: 10px }", VK_LEFT, VK_RIGHT, VK_UP},
        {"ul { behavior: collapsible-list-ex; flow: VERTICAL } .caption { height: 10px }", VK_UP, VK_DOWN, VK_LEFT},
    };
    for (const auto& [sheet, back, forward, ignored] : cases) {
        product_page shown(sheet, "<ul><li#i1><div#c1.caption/></li><li#i2><div#c2.caption/></li></ul>");
        EXPECT_TRUE(shown.has_state("#i1", state::collapsed));
        shown.click("#c2");
        shown.flush();
        EXPECT_TRUE(shown.has_state("#i2", state::expanded | state::current)) << sheet;
        // Collapsed by the second click, #i2 stays current, and the key steps below start from it:
        // back to #i1, then forward to #i2, each expanding the item it reaches.
        shown.click("#c2");
        shown.flush();
        EXPECT_TRUE(shown.has_state("#i2", state::collapsed | state::current)) << "a second click collapses it";

        shown.focus("ul");
        EXPECT_FALSE(shown.press(ignored)) << sheet;
        EXPECT_TRUE(shown.press(back));
        EXPECT_TRUE(shown.has_state("#i1", state::expanded | state::current)) << sheet;
        EXPECT_TRUE(shown.press(forward));
        EXPECT_TRUE(shown.has_state("#i2", state::expanded | state::current)) << sheet;
    }
}

// The detail text lies inside the item but outside its caption: pressing there is not handled.
// Pressing on the caption is, and the item already opens on the press, before the button is
// released.
TEST(accordion_lists, leaf_detail_lists_answer_only_clicks_on_items) {
    product_page shown("ul { behavior: expandable-leaf-detail-list-ex } .caption, p { height: 10px }",
                       "<ul><li#i1><div#c1.caption/><p#body/></li></ul>");
    EXPECT_FALSE(shown.mouse_down(shown.box_of("#body").center()));
    shown.mouse_up(shown.box_of("#body").center());
    EXPECT_TRUE(shown.mouse_down(shown.box_of("#c1").center()));
    EXPECT_TRUE(shown.has_state("#i1", state::expanded | state::current));
}

} // namespace
} // namespace test
