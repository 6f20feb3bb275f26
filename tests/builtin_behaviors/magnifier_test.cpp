/*
 * Moves the pointer near a magnified item and checks its size and the "magnified" mark it carries.
 * Growth and shrinking happen in timed steps, so the tests advance the clock before they compare.
 * The last test removes the dock while it is at work.
 */
#include "support/page.h"

#include <gtest/gtest.h>

namespace {

using test::page;

constexpr std::string_view sheet = "#dock{behavior:magnifier} p{margin:0;width:40px;height:20px}";

std::string dock(const std::string& attributes) {
    return "<div#dock magnify='p' " + attributes + "><p#item></p></div>";
}

tool::ustring mark_of(page& page) {
    return page["#item"].attributes.get(html::attribute_atom("magnified"));
}

TEST(magnifier, grows_an_item_by_its_nearness) {
    // A factor of 2 turns 40 by 20 into 80 by 40, 20 is cut to 10, and "3x" counts as no number
    // and leaves 2. A max-width limits the width alone. Half the radius away, half the growth
    // remains: 1 + 0.5.
    const struct {
        const char *attributes, *rules;
        gfx::point pointer;
        gfx::size size;
        const wchar_t* mark;
    } cases[] = {
        {"", "", {5, 5}, {80, 40}, L"2.00"},
        {"magnification=20", "", {5, 5}, {400, 200}, L"10.00"},
        {"magnification=3x", "p{max-width:50px}", {5, 5}, {50, 40}, L"2.00"},
        {"radius=10", "", {300, 5}, {40, 20}, L""},
        // The radius is 500, and 250 of it lie between the pointer and the item.
        {"radius-x=400 radius-y=300", "", {289, 5}, {60, 30}, L"1.50"},
    };
    for (const auto& [attributes, rules, pointer, size, mark] : cases) {
        page page(std::string(sheet) + rules, dock(attributes), {600, 400});
        page.move_mouse(pointer);
        page.advance(100);
        EXPECT_EQ(page.box_of("#item").size(), size) << attributes;
        EXPECT_EQ(mark_of(page), mark) << attributes;
    }
}

// The first step comes with the move itself: 40 * 1.5 = 60. Once the item is back at 40, both the
// mark and the timer must be gone.
TEST(magnifier, shrinks_in_steps_when_the_pointer_leaves) {
    page page(sheet, dock("magnification-step=0.5"));
    page.move_mouse({5, 5});
    EXPECT_EQ(page.box_of("#item").width(), 60);
    page.advance(10);
    page.leave_with_mouse();
    page.advance(1);
    EXPECT_EQ(mark_of(page), L"1.50");
    page.advance(10);
    EXPECT_EQ(page.box_of("#item").width(), 40);
    EXPECT_EQ(mark_of(page), L"");
    EXPECT_EQ(page.view().timer_count(), 0);
}

TEST(magnifier, takes_its_lens_with_it) {
    page page(sheet, dock(""));
    page.move_mouse({5, 5});
    page["body"].clear_content(&page.view());
    // A handler left on the window would still be called by the mouse move and the clock that
    // follow, after its elements are gone.
    EXPECT_TRUE(page.view().window_handlers.empty());
    page.move_mouse({6, 6});
    page.advance(10);
}

} // namespace
