/*
 * Checks how dragging the border between two table columns moves width from one to the other,
 * first on a simulated page and then in a real window that runs its own message loop. The sheet
 * gives each column 100 pixels with gaps of 2, and the pointer positions and expected widths in
 * the tests are worked out from that.
 */
#include "support/live_window.h"

#include <gtest/gtest.h>

namespace {

using test::page;

constexpr int resize_cursor = static_cast<int>(css::cursor::e_resize);

/// Three columns of 100 pixels, which start at 0, 102 and 204.
constexpr std::string_view sheet = "table{behavior:column-resizer;width:304px} td{height:20px} th{width:90px;padding:0 "
                                   "5px;min-width:20px;height:20px}";

std::string table_with(const std::string& attributes) {
    return "<table " + attributes + "><tr><th#a><th#b><th#c><tr><td><td><td></table>";
}

// Reads the cells of the second row, in document order, so the result shows that a drag in the
// header row also moves the cells below it.
std::vector<int> column_widths(page& page) {
    std::vector<int> widths;
    for (const gfx::size& size : page.sizes_of("td"))
        widths.push_back(size.width);
    return widths;
}

TEST(column_resizer, offers_the_inner_borders_of_the_fixed_rows) {
    // The gap between the first two columns runs from 100 to 102, and the border answers within 4
    // pixels of its middle: 97 to 105 are offered, 96 and 106 are not. The outer edge at 303, the
    // second row and a table without fixedrows offer nothing.
    const struct {
        const char* attributes;
        gfx::point pointer;
        bool offered;
    } cases[] = {
        {"fixedrows=1", {97, 10}, true},   {"fixedrows=1", {96, 10}, false},
        {"fixedrows=1", {101, 10}, true},  {"fixedrows=1", {105, 10}, true},
        {"fixedrows=1", {106, 10}, false}, {"fixedrows=1", {303, 10}, false},
        {"fixedrows=1", {100, 30}, false}, {"", {100, 10}, false},
    };
    for (const auto& [attributes, pointer, offered] : cases) {
        page page(sheet, table_with(attributes));
        page.move_mouse(pointer);
        EXPECT_EQ(page.view().cursor == resize_cursor, offered) << attributes << ' ' << pointer.x << ' ' << pointer.y;
    }
}

TEST(column_resizer, trades_width_with_the_next_column) {
    // The two neighbours always add up to 200. A drag from 98 to 128 gives 130 and 70, while
    // longer ones stop at 30, the minimum of 20 plus 10 of padding. From right to left the first
    // column is on the right, so moving its border left widens it.
    const struct {
        const char *attributes, *rules;
        int from, to;
        std::vector<int> widths;
    } cases[] = {
        {"fixedrows=1", "", 98, 128, {130, 70, 100}},
        {"fixedrows=1 fixedlayout", "", 203, 183, {100, 80, 120}},
        {"fixedrows=1", "", 100, 0, {30, 170, 100}},
        {"fixedrows=1", "", 100, 390, {170, 30, 100}},
        {"fixedrows=1", "#a{width:1*}", 100, 120, {120, 80, 100}},
        {"fixedrows=1", "#b{width:1*}", 100, 120, {120, 80, 100}},
        {"fixedrows=1 dir=rtl", "table{margin-right:1*}", 203, 173, {130, 70, 100}},
    };
    for (const auto& [attributes, rules, from, to, widths] : cases) {
        page page(std::string(sheet) + rules, table_with(attributes));
        page.drag({{from, 10}, {(from + to) / 2, 15}, {to, 200}});
        // A move after the release must change nothing. The drag itself ended at a height of 200,
        // well outside the row, and still counted.
        page.move_mouse({150, 10});
        EXPECT_EQ(column_widths(page), widths) << attributes << ' ' << rules << ' ' << to;
        EXPECT_EQ(page.view().capture_element(), nullptr);
    }
}

TEST(column_resizer, runs_a_message_loop_until_the_button_is_released) {
    test::live_window window(sheet, table_with("fixedrows=1"));
    // The move and the release are queued before the button goes down, because that message
    // returns only when its inner loop has read the release. Posted afterwards, they would never
    // be reached.
    PostMessageW(window.handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(140, 10));
    PostMessageW(window.handle(), WM_LBUTTONUP, 0, MAKELPARAM(140, 10));
    SendMessageW(window.handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 10));
    EXPECT_EQ(window["#a"].width(), 140);
    EXPECT_EQ(window.view().capture_element(), nullptr);
}

} // namespace
