#include "product_behaviors/product_page.h"
#include "product_behaviors/virtual_grid.h"

namespace test {
namespace {

namespace state = api::element_state;

std::string rows_with(product_page& shown, std::uint32_t bits) {
    std::string ids;
    for (int i = 0; i < 10; ++i) {
        const std::string selector = "#r" + std::to_string(i);
        if (shown.find(selector) && shown.has_state(selector, bits))
            ids += (ids.empty() ? "" : " ") + selector.substr(1);
    }
    return ids;
}

constexpr std::string_view grid_sheet = "table { behavior: grid } td, th { height: 20px; width: 50px }";
constexpr std::string_view grid_body = "<table#g multiple fixedrows=1><tr#r0><th>h</th></tr><tr#r1><td>1</td></tr>"
                                       "<tr#r2><td>2</td></tr><tr#r3><td>3</td></tr><tr#r4><td>4</td></tr>"
                                       "<tr#r5><td>5</td></tr></table>";

TEST(grids, extend_a_range_from_the_anchor_with_shift) {
    product_page shown(grid_sheet, grid_body);
    shown.click("#r5");
    shown.click("#r2", api::key_state::shift);
    shown.flush();
    EXPECT_EQ(rows_with(shown, state::checked), "r2 r3 r4 r5");
    EXPECT_EQ(rows_with(shown, state::anchor), "r5");
    EXPECT_EQ(rows_with(shown, state::current), "r2");
    EXPECT_EQ(take_log(shown, {behavior::event_code{130}}), "130:g>r5/5 130:g>r2/2");

    shown.click("#r3", api::key_state::control);
    shown.flush();
    EXPECT_EQ(rows_with(shown, state::checked), "r2 r4 r5");
    EXPECT_EQ(rows_with(shown, state::anchor), "r3");
    shown.click("#r0");
    shown.flush();
    EXPECT_EQ(rows_with(shown, state::current), "r3") << "a header row is never selected";
}

TEST(grids, move_with_the_keys_within_the_body_rows) {
    product_page shown(grid_sheet, "<table#g fixedrows=-3><tr#r0><td>a</td></tr><tr#r1><td>b</td></tr>"
                                   "<tr#r2><td>c</td></tr></table>");
    shown.focus("#g");
    const struct {
        int key;
        const char* current;
    } steps[] = {{VK_DOWN, "r0"}, {VK_DOWN, "r1"}, {VK_END, "r2"}, {VK_DOWN, "r2"}, {VK_HOME, "r0"}, {VK_UP, "r0"}};
    for (const auto& [key, current] : steps) {
        EXPECT_TRUE(shown.press(key)) << key;
        EXPECT_EQ(rows_with(shown, state::current), current) << key;
        EXPECT_EQ(rows_with(shown, state::checked), current) << "a single selection moves checked too";
    }
    EXPECT_FALSE(shown.press('A', api::key_state::control)) << "not without multiple";
}

TEST(grids, page_down_by_one_view_height_over_displayed_rows) {
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += "<tr#r" + std::to_string(i) + (i == 1 ? " style='display:none'" : "") + "><td>x</td></tr>";
    product_page shown("table { behavior: grid; height: 60px; overflow: hidden; border-spacing: 0 } td { height: 20px; "
                       "padding: 0 }",
                       "<table#g>" + rows + "</table>");
    shown.focus("#g");
    EXPECT_TRUE(shown.press(VK_NEXT));
    EXPECT_EQ(rows_with(shown, api::element_state::current), "r6") << "r7 is the first to end below 120";

    product_page hidden("table { behavior: grid } tr { display: none }", "<table#g><tr#r0><td>x</td></tr></table>");
    hidden.focus("#g");
    EXPECT_TRUE(hidden.press(VK_NEXT));
    EXPECT_TRUE(hidden.press(VK_PRIOR));
    EXPECT_EQ(rows_with(hidden, api::element_state::current), "") << "without a displayed row nothing is selected";
}

TEST(grids, sort_by_a_header_click_once) {
    product_page shown(
        "table { behavior: sortable-grid } td, th { height: 20px; width: 50px }",
        "<table#g fixedrows=1><tr><th>g</th><th#h>h</th></tr><tr#r1><td>x</td><td>b</td></tr>"
        "<tr#r2><td>x</td><td>B</td></tr><tr#r3><td>x</td></tr><tr#r4><td>x</td><td>a</td></tr></table>");
    shown.click("#h");
    shown.flush();
    EXPECT_EQ(names_of(shown, "tr"), "tr r3 r2 r4 r1") << "a row without the cell sorts as empty text";
    EXPECT_TRUE(shown.has_state("#h", state::checked));
    EXPECT_EQ(take_log(shown, {behavior::event_code{129}}), "129:g>h/1");

    api::element_handle cell = nullptr;
    api::element_get_nth_child(&shown["#r1"], 1, &cell);
    api::element_set_text(cell, L"0", 1);
    shown.click("#h");
    shown.flush();
    EXPECT_EQ(names_of(shown, "tr"), "tr r3 r2 r4 r1") << "a second click keeps the order";
}

TEST(grids, ex_twins_move_current_only_and_sort_without_case) {
    product_page shown("table { behavior: sortable-grid-ex } td, th { height: 20px; width: 50px }",
                       "<table#g fixedrows=1><tr><th#h>h</th></tr><tr#r1><td>b</td></tr><tr#r2><td>A</td></tr>"
                       "<tr#r3><td>c</td></tr></table>");
    shown.click("#r1");
    shown.flush();
    EXPECT_EQ(rows_with(shown, state::current), "r1");
    EXPECT_EQ(rows_with(shown, state::checked), "");
    shown.click("#h");
    shown.flush();
    EXPECT_EQ(names_of(shown, "tr"), "tr r2 r1 r3");
}

constexpr std::string_view virtual_sheet = "body { behavior: sample-data-source } #vg { behavior: virtual-grid } "
                                           "td { height: 20px; width: 80px }";
constexpr std::string_view virtual_body = "<div#vg><table#t fixedrows=1><tr><th>h</th></tr><tr#r1><td/><td/></tr>"
                                          "<tr#r2><td/><td/></tr><tr#r3><td/><td/></tr></table></div>";

TEST(virtual_grid, fills_its_rows_from_the_data_source_and_scrolls) {
    product_page shown(virtual_sheet, virtual_body);
    EXPECT_EQ(shown.text_of("#r1"), "row 0, col 0row 0, col 1");
    EXPECT_EQ(shown.text_of("#r3"), "row 2, col 0row 2, col 1");

    shown.turn_wheel(shown.box_of("#r2").center(), -1);
    shown.flush();
    EXPECT_EQ(shown.text_of("#r1"), "row 1, col 0row 1, col 1");
    shown.turn_wheel(shown.box_of("#r2").center(), 1);
    shown.turn_wheel(shown.box_of("#r2").center(), 1);
    shown.flush();
    EXPECT_EQ(shown.text_of("#r1"), "row 0, col 0row 0, col 1");

    shown.click("#r2");
    shown.flush();
    EXPECT_TRUE(shown.has_state("#r2", state::current));
    EXPECT_EQ(take_log(shown, {behavior::event_code{130}}), "130:t>r2/2");
}

TEST(virtual_grid, ends_one_row_past_the_last_full_window) {
    product_page shown("body { behavior: sample-data-source } td { height: 20px; width: 80px }", virtual_body);
    product::behavior_virtual_grid grid;
    api::element_handle element = &shown["#vg"];
    grid.attached(element);
    EXPECT_TRUE(grid.on_behavior_event(element, element, api::behavior_code::refill_rows, 0));
    EXPECT_TRUE(grid.on_scroll(element, element, api::scroll_code::to_end, 0, true));
    EXPECT_EQ(shown.text_of("#r1"), "row 298, col 0row 298, col 1");
    EXPECT_EQ(shown.text_of("#r3"), "row 300, col 0row 300, col 1");
    EXPECT_TRUE(grid.on_scroll(element, element, api::scroll_code::to_position, 1000, true));
    EXPECT_EQ(shown.text_of("#r1"), "row 298, col 0row 298, col 1");
    EXPECT_FALSE(grid.on_scroll(element, element, api::scroll_code::to_start, 0, false)) << "not horizontally";
    EXPECT_TRUE(grid.on_scroll(element, element, api::scroll_code::to_start, 0, true));
    EXPECT_EQ(shown.text_of("#r1"), "row 0, col 0row 0, col 1");
}

TEST(virtual_grid, data_sources_answer_only_requests_in_flight) {
    product_page shown(virtual_sheet, virtual_body);
    bool handled = true;
    EXPECT_EQ(api::element_send_event(&shown["#vg"], 148, &shown["#t"], 1, &handled), api::ok);
    EXPECT_FALSE(handled);
    EXPECT_EQ(shown.text_of("#r1"), "row 0, col 0row 0, col 1");
}

} // namespace
} // namespace test
