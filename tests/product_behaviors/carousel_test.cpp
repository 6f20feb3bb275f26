/*
 * Checks the carousel behaviour, which expands as many list items as fit, collapses the rest and
 * moves a current item by button or click. Each test builds a page from a style sheet and a body
 * and lets the layout finish, mostly through settle or flush. It then reads the outcome from item
 * states, item order and the attributes clipped and resizing. Reading before the layout has run
 * would show the old window.
 */
#include "product_behaviors/product_page.h"

namespace test {
namespace {

namespace state = api::element_state;

/// Paints until the layout passes that size changes ask for have run.
void settle(product_page& shown) {
    for (int i = 0; i < 3; ++i) {
        shown.paint();
        shown.flush();
    }
}

std::string items_with(product_page& shown, std::uint32_t bits) {
    std::string ids;
    for (const auto& item : shown.all("li")) {
        std::uint32_t found = 0;
        api::element_get_state(item, &found);
        // An item counts only if it has all the bits asked for, not just one of them.
        if ((found & bits) == bits)
            ids += (ids.empty() ? "" : " ") + name_of(item);
    }
    return ids;
}

// The list is 320px wide and an item 100px, so three fit and 20px remain. The rule for
// li:collapsed is what takes the other items out of the flow; the state alone would not hide them.
constexpr std::string_view carousel_sheet =
    "#c { behavior: carousel } ul { flow: horizontal; width: 320px; height: 50px }"
    "li { width: 100px; height: 50px } li:collapsed { display: none }";
constexpr std::string_view carousel_body = "<div#c><ul><li#i1/><li#i2/><li#i3/><li#i4/><li#i5/></ul>"
                                           "<button#next.carousel_next>n</button>"
                                           "<button#back.carousel_previous>p</button></div>";

TEST(carousel, shows_as_many_items_as_fit_and_marks_the_list_clipped) {
    product_page shown(carousel_sheet, carousel_body);
    settle(shown);
    EXPECT_EQ(items_with(shown, state::expanded), "i1 i2 i3");
    EXPECT_EQ(items_with(shown, state::collapsed), "i4 i5");
    EXPECT_EQ(items_with(shown, state::current), "i1");
    // Both the list and the element that carries the behaviour get the mark, so a style sheet can
    // react on either.
    EXPECT_EQ(shown.attribute_of("ul", "clipped"), "1");
    EXPECT_EQ(shown.attribute_of("#c", "clipped"), "1");
    EXPECT_EQ(shown.attribute_of("ul", "resizing"), "<absent>");
}

TEST(carousel, fills_its_window_in_the_first_pass_before_any_paint) {
    product_page shown(carousel_sheet, carousel_body);
    shown.flush();
    EXPECT_EQ(items_with(shown, state::expanded), "i1 i2 i3");
    EXPECT_EQ(shown.attribute_of("ul", "resizing"), "<absent>");
}

TEST(carousel, turns_at_either_end_of_its_window) {
    product_page shown(carousel_sheet, carousel_body);
    settle(shown);
    // The first two clicks move the current item to i2 and i3 inside the window. The third needs
    // i4, so i1 goes to the end of the list and the window becomes i2 i3 i4.
    for (int i = 0; i < 3; ++i) {
        shown.click("#next");
        shown.flush();
    }
    EXPECT_EQ(names_of(shown, "li"), "i2 i3 i4 i5 i1");
    EXPECT_EQ(items_with(shown, state::expanded), "i2 i3 i4");
    EXPECT_EQ(items_with(shown, state::current), "i4");

    // Going back mirrors this: i3, i2, and then i1 returns from the end to the front, which
    // restores the first order.
    for (int i = 0; i < 3; ++i) {
        shown.click("#back");
        shown.flush();
    }
    EXPECT_EQ(names_of(shown, "li"), "i1 i2 i3 i4 i5");
    EXPECT_EQ(items_with(shown, state::current), "i1");
    EXPECT_EQ(items_with(shown, state::expanded), "i1 i2 i3");
}

TEST(carousel, makes_an_item_current_by_a_click_on_its_content_only) {
    product_page shown(carousel_sheet, "<div#c><ul><li#i1><div.content>a</div></li><li#x2>"
                                       "<div#in2.content>b</div></li></ul><p#outside>out</p></div>");
    settle(shown);
    // The click lands on the content inside the item, and the item around it becomes current.
    shown.click("#in2");
    shown.flush();
    EXPECT_EQ(items_with(shown, state::current), "x2");
    shown.click("#outside");
    shown.flush();
    EXPECT_EQ(items_with(shown, state::current), "x2") << "a click outside every item changes nothing";
    // Two items need 200px of the 320px, so nothing is cut off.
    EXPECT_EQ(shown.attribute_of("ul", "clipped"), "<absent>");
}

TEST(carousel, keeps_one_item_when_a_button_takes_the_spare_room) {
    product_page shown("ul { behavior: carousel; flow: horizontal; width: 320px; height: 50px; overflow: hidden } "
                       "li { width: 100px; height: 50px } li:collapsed { display: none } button { width: 30px }",
                       "<div#c><ul><li#i1/><li#i2/><li#i3/></ul><button>n</button></div>");
    settle(shown);
    // Three items take 300px. The 20px left is less than the button's 30px, but no item is left
    // out, so none gives way to the button.
    EXPECT_EQ(items_with(shown, state::expanded), "i1 i2 i3");
    EXPECT_EQ(shown.attribute_of("ul", "clipped"), "<absent>");

    // Now one item fits with 20px over, again less than the button's width; that item must stay
    // all the same.
    api::element_set_style_attribute(&shown["ul"], "width", L"120px");
    settle(shown);
    EXPECT_EQ(items_with(shown, state::expanded), "i1") << "the button rule leaves at least one item";
    EXPECT_EQ(shown.attribute_of("ul", "clipped"), "1");
}

TEST(carousel, ends_a_pass_that_finds_no_room) {
    // A list without items, or with items of zero size, gives no width to count with. The pass
    // must still end and take its resizing mark away, and here that holds as soon as the page is
    // built.
    product_page shown("#c { behavior: carousel } ul { width: 0 }", "<div#c><ul></ul></div>");
    EXPECT_EQ(shown.attribute_of("ul", "resizing"), "<absent>");
    product_page empty_items("#c { behavior: carousel } li { width: 0; height: 0 }", "<div#c><ul><li/></ul></div>");
    EXPECT_EQ(empty_items.attribute_of("ul", "resizing"), "<absent>");
}

} // namespace
} // namespace test
