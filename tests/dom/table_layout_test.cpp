/*
 * Loads tables into a test page and checks, mostly in exact pixels, where cells land, what is
 * painted and which element is found at a point. box and repeated build the markup and at the
 * expected rectangles; boxes of a fixed size keep those numbers independent of fonts. Where the
 * markup sets no spacing, 2 pixels lie between neighboring cells and none at the table's edge. One
 * test makes random changes and compares the table with a fresh load of its own markup. The tests
 * with fixed rows or columns scroll the table, so a scrolled cell is expected at its place in the
 * table less the scroll position, while a fixed one stays.
 */
#include "dom/bookmark.h"
#include "dom/table/table.h"
#include "support/page.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using gfx::rect;
using test::page;

constexpr css::color red = css::rgb(255, 0, 0), lime = css::rgb(0, 255, 0), blue = css::rgb(0, 0, 255);

/// Content of a size.
std::string box(int width, int height = 10) {
    return "<div style='width:" + std::to_string(width) + "px;height:" + std::to_string(height) + "px'></div>";
}

// Takes a position and a size, not two corners: a cell at x 62 with width 60 ends at 122.
rect at(int x, int y, int width, int height) {
    return {{x, y}, {width, height}};
}

// A count of zero or less gives an empty string.
std::string repeated(const std::string& markup, int count) {
    std::string all;
    for (int i = 0; i < count; ++i)
        all += markup;
    return all;
}

// Room beyond the content is shared in proportion to it: 162 less a gap of 2 leaves 160, which
// columns of 20 and 60 split into 40 and 120. Less room than the content needs is ignored. A
// column with a set width keeps it, and the others take the rest. A percentage without a table
// width is worked out from the other column: 40 is the remaining 80%, so 20% is 10. With border 1,
// padding 3 and spacing 5, a box of 20 makes a cell of 28, and the next one starts at 1 + 28 + 5 =
// 34.
TEST(table_layout, sizes_and_places_the_cells) {
    const std::string a = "<td>" + box(20), b = "<td>" + box(60);
    // A spanning cell shares out what it needs less the gaps it crosses: 122 less 2 is 120, split
    // 30 to 90 over columns of 20 and 60. The height 43 leaves 41, and the odd pixel goes to the
    // lower row. Rows share a table's height the same way, 80 as 20 and 60 for contents of 10 and
    // 30, and percentages count from the height less the gaps. With overflow set to auto, the row
    // keeps its own height of 10 instead of filling the table.
    const struct {
        // Markup up to the last cell; the closing tag is added in the loop. The rectangles are
        // those of the td cells in document order, so the th in the hidden row is not among them.
        std::string table;
        std::vector<rect> cells;
    } cases[] = {
        // Columns.
        {"<table><tr>" + a + b + "<tr>" + b + a,
         {at(0, 0, 60, 10), at(62, 0, 60, 10), at(0, 12, 60, 10), at(62, 12, 60, 10)}},
        {"<table style='width:162px'><tr>" + a + b, {at(0, 0, 40, 10), at(42, 0, 120, 10)}},
        {"<table dir=rtl style='width:162px;margin-right:1*'><tr>" + a + b, {at(122, 0, 40, 10), at(0, 0, 120, 10)}},
        {"<table style='width:10px'><tr>" + a + b, {at(0, 0, 20, 10), at(22, 0, 60, 10)}},
        {"<table style='width:202px'><tr><td width=50>" + box(5) + a, {at(0, 0, 50, 10), at(52, 0, 150, 10)}},
        {"<table style='width:202px'><tr><td width=25%>" + box(5) + "<td width=75%>" + box(5),
         {at(0, 0, 50, 10), at(52, 0, 150, 10)}},
        {"<table><tr><td style='width:20%'>" + box(5) + "<td width=40>" + box(5),
         {at(0, 0, 10, 10), at(12, 0, 40, 10)}},
        {"<table border=1 cellpadding=3 cellspacing=5><tr>" + a + b, {at(1, 1, 28, 18), at(34, 1, 68, 18)}},
        // Spans.
        {"<table><tr><td colspan=2>" + box(122) + "<tr>" + a + b,
         {at(0, 0, 122, 10), at(0, 12, 30, 10), at(32, 12, 90, 10)}},
        {"<table><tr><td rowspan=2>" + box(20, 43) + a + "<tr>" + a,
         {at(0, 0, 20, 43), at(22, 0, 20, 20), at(22, 22, 20, 21)}},
        // Rows.
        {"<table style='height:82px'><tr>" + a + "<tr><td>" + box(20, 30), {at(0, 0, 20, 20), at(0, 22, 20, 60)}},
        {"<table style='height:102px'><tr height=30>" + a + "<tr>" + a, {at(0, 0, 20, 30), at(0, 32, 20, 70)}},
        {"<table style='height:102px'><tr><td height=25%>" + box(20) + "<tr><td height=75%>" + box(20),
         {at(0, 0, 20, 25), at(0, 27, 20, 75)}},
        // A row's percentage counts from the table's height, in either layout.
        {"<table style='height:102px'><tr height=25%>" + a + "<tr>" + a, {at(0, 0, 20, 25), at(0, 27, 20, 75)}},
        {"<table style='height:102px'><tr style='height:60%'>" + a + "<tr>" + a, {at(0, 0, 20, 60), at(0, 62, 20, 40)}},
        {"<table fixedlayout style='width:20px;height:102px'><tr height=25%>" + a + "<tr>" + a,
         {at(0, 0, 20, 25), at(0, 27, 20, 75)}},
        {"<table style='height:102px'><tr><td style='height:25%'>" + box(20) + "<tr>" + a,
         {at(0, 0, 20, 25), at(0, 27, 20, 75)}},
        {"<table fixedlayout style='width:20px;height:102px'><tr><td style='height:25%'>" + box(20) + "<tr>" + a,
         {at(0, 0, 20, 25), at(0, 27, 20, 75)}},
        {"<table style='width:20px;height:100px;overflow:auto'><tr>" + a, {at(0, 0, 20, 10)}},
        {"<table><tr style='display:none'><th>" + box(99) + "<tr>" + a, {at(0, 0, 20, 10)}},
        // A fixed layout takes its columns from the first row, and the height of the later ones from the second.
        {"<table fixedlayout style='width:82px'><tr>" + a + b + "<tr><td>" + box(70, 15) + a + "<tr>" + a + a,
         {at(0, 0, 20, 10), at(22, 0, 60, 10), at(0, 12, 20, 15), at(22, 12, 60, 15), at(0, 29, 20, 15),
          at(22, 29, 60, 15)}},
    };
    for (const auto& [table, cells] : cases) {
        page page("", table + "</table>");
        // The boxes are read once before a paint and once after it, since painting must not move
        // anything that layout has placed.
        EXPECT_EQ(page.boxes_of("td"), cells) << table;
        page.paint();
        EXPECT_EQ(page.boxes_of("td"), cells) << "painted " << table;
    }
}

// Gaps are counted in the widths: 20 + 2 + 30 is 52. A table without columns has one gap less than
// none and so measures -2, which means that a caller cannot count on a width of zero or more.
// Percentages that add up to over 100, here 60 and 50, leave the least width at 1 + 2 + 1 = 4 but
// drive the preferred one to a ceiling of 100000 plus the gap. Heights have no such ceiling at
// this size: two rows of 50000 make 100002.
TEST(table_layout, measures_the_table) {
    const struct {
        std::string rows;
        int min, max, height;
    } cases[] = {
        {"", -2, -2, 0},
        {"<tr><td>" + box(20) + "<td>" + box(30, 25), 52, 52, 25},
        {"<tr><td style='width:60%'>" + box(1) + "<td style='width:50%'>" + box(1), 4, 100002, 10},
        {"<tr><td>" + box(1, 50000) + "<tr><td>" + box(1, 50000), 1, 1, 100002},
    };
    for (const auto& [rows, min, max, height] : cases) {
        page page("", "<table>" + rows + "</table>");
        dom::element& table = page["table"];
        EXPECT_EQ(table.min_intrinsic_width(page.view()), min) << rows;
        EXPECT_EQ(table.max_intrinsic_width(page.view()), max) << rows;
        EXPECT_EQ(table.size.height, height) << rows;
    }
}

// A table prefers the width that it takes alone, its text on one line where the room allows, as a paragraph does; the
// least width that it can be squeezed to is only what it keeps where the room is short.
TEST(table_layout, gives_a_nested_table_the_width_that_it_takes_alone) {
    // The string ends with the closing tag of the inner table, so the three variants below are
    // complete tables that can be put inside other markup as they are.
    const std::string cells = "<tr><td>Format<td id=text>A substitute string</table>";
    const std::string inner = "<table id=inner>" + cells, fixed = "<table id=inner fixedlayout>" + cells,
                      whole = "<table id=inner width=100%>" + cells;
    const auto narrow = [](const std::string& content) { return "<div style='width:60px'>" + content + "</div>"; };
    // These pages show the tables on their own and supply the expected sizes. The fixed and the
    // full-width variants are measured against the plain table in the wide page, because inside a
    // cell they should come out at the same size as that one.
    page wide_alone("", inner), narrow_alone("", narrow(inner)), narrow_fixed("", narrow(fixed));
    const struct {
        std::string markup;
        page& alone;
    } cases[] = {
        {"<table><tr><td>" + inner + "</table>", wide_alone},
        {"<table><tr><td>" + fixed + "</table>", wide_alone},
        {"<table><tr><td>" + whole + "</table>", wide_alone},
        {"<table fixedlayout><tr><td>" + inner + "</table>", wide_alone},
        {"<table width=100%><tr><td>" + inner + "<td>x</table>", wide_alone},
        {"<table><tr><td style='padding:20px 30px'>" + inner + "</table>", wide_alone},
        {"<table cellpadding=10 border=2><tr><td>" + inner + "</table>", wide_alone},
        {"<table><tr><td><table><tr><td>" + inner + "</table></table>", wide_alone},
        {"<div style='float:left'>" + inner + "</div>", wide_alone},
        {"<div style='flow:horizontal'><div>" + inner + "</div><div>x</div></div>", wide_alone},
        // Short of room, it keeps what it keeps alone.
        {narrow("<table><tr><td>" + inner + "</table>"), narrow_alone},
        {narrow("<table><tr><td>" + fixed + "</table>"), narrow_fixed},
    };
    for (const auto& [markup, alone] : cases) {
        page nested("", markup);
        // Only sizes are compared, since padding and outer tables shift the position.
        EXPECT_EQ(nested.box_of("#inner").size(), alone.box_of("#inner").size()) << markup;
        EXPECT_EQ(nested.box_of("#text").size(), alone.box_of("#text").size()) << markup;
    }
    // A paragraph with the same text fits on one line in the wide page. Without this check, the
    // comparisons above would also hold if the text wrapped both alone and nested.
    EXPECT_EQ(wide_alone.box_of("#text").height(), page("", "<p id=text>A substitute string").box_of("#text").height());
}

// The row is 50 high and the boxes 10, so top, middle and bottom put them at 0, (50 - 10) / 2 = 20
// and 40. The cell without valign is the one in the middle. The columns start 12 apart, a box of
// 10 and a gap of 2.
TEST(table_layout, aligns_the_content_of_cells) {
    page page("", "<table><tr height=50><td valign=top>" + box(10) + "<td>" + box(10) + "<td valign=bottom>" + box(10) +
                      "</table>");
    EXPECT_EQ(page.corners_of("div"), (std::vector<gfx::point>{{0, 0}, {12, 20}, {24, 40}}));
}

// Cost must not multiply with depth: if a table measured its content just twice per pass, forty
// levels would take 2 to the power of 40 measurements. The padding of 1 on each level adds up to
// the offset of 40, and the point at 45 lies in the innermost box, so the hit test has to get
// through all levels too.
TEST(table_layout, of_nested_tables_ends_promptly) {
    page page("", repeated("<table cellpadding=1><tr><td>", 40) + box(10) + repeated("</table>", 40));
    EXPECT_EQ(page.box_of("div"), at(40, 40, 10, 10));
    EXPECT_EQ(page.view().element_at_point({45, 45}), &page["div"]);
}

TEST(table_layout, after_changes_equals_a_fresh_load) {
    const char* const sheet = "td{border:1px solid red} div{background-color:blue}";
    // The fixed seed makes the same changes on each run, so a failing step can be repeated. Taking
    // remainders keeps it that way on other standard libraries, whose distributions may give
    // different numbers.
    std::mt19937 random(7);
    // The list must not be empty, as its size is the divisor.
    const auto pick = [&](const dom::element_list& list) { return list[static_cast<int>(random() % list.size())]; };
    for (const std::string kind : {"", "fixedlayout fixedrows=1 style='width:300px;height:200px;overflow:auto'"}) {
        const std::string row = "<tr>" + repeated("<td>" + box(20), 3);
        // The box below the table moves when the table's height changes, so a wrong height shows
        // in the picture as well.
        page changed(sheet, "<table " + kind + ">" + repeated(row, 4) + "</table>" + box(50));
        for (int step = 0; step < 40; ++step) {
            // Sizes run from 5 to 34, which gives a cellpadding of 0 to 4 after the division by 8.
            const int size = static_cast<int>(5 + random() % 30);
            const auto text = tool::ustring::format(L"%d", size);
            // The values 0 to 5 choose the change. A 5 removes a row only while there are at least
            // three, and otherwise inserts one like 4 does, so two rows or more are left to pick
            // from.
            const unsigned change = random() % 6;
            if (change == 0)
                pick(changed.all("td"))->set_attribute(html::attr::width, text);
            else if (change == 1)
                pick(changed.all("tr"))->set_attribute(html::attr::height, text);
            else if (change == 2)
                changed["table"].set_attribute(html::attr::cellpadding, tool::ustring::format(L"%d", size / 8));
            else if (change == 3)
                changed.view().set_element_html(*pick(changed.all("td")), box(size, size),
                                                view::html_placement::content);
            else if (change == 4 || changed.all("tr").size() < 3)
                changed.view().set_element_html(*pick(changed.all("tr")), row, view::html_placement::after);
            else
                dom::element::detach(pick(changed.all("tr")));

            // The reference is loaded from the current markup of the changed page, so a change has
            // to show up in the attributes and elements for the two to agree.
            page fresh(sheet, changed.html_of("body"));
            // The first difference ends the test, because later steps build on the same table.
            // Painting here also means that from the second step on, changes meet a table that is
            // already laid out and drawn.
            ASSERT_TRUE(changed.paint() == fresh.paint()) << kind << " step " << step << " change " << change;
            ASSERT_EQ(changed.boxes_of("td"), fresh.boxes_of("td")) << kind << " step " << step;
        }
    }
}

// Border spacing is a length like any other: it is bounded, and so are the widths that it adds up to.
// Border spacing is a length like any other: it is bounded, and the widths that it adds up to saturate.
TEST(table_layout, bounds_its_spacing_and_the_widths_it_adds_up_to) {
    // One length may be up to 16777216 and a sum up to 536870912. In a row of 300 cells, 299 gaps
    // of 16000000 come to 4784000000, more than a 32-bit int holds, so adding them up without a
    // limit would wrap around.
    constexpr int largest = 1 << 24, largest_sum = 1 << 29;
    const std::string cells = "<tr><td>a<td>b", many = "<tr>" + repeated("<td>a", 300);
    // The most that a case allows is the number of bounded lengths in it, plus 100 for the text:
    // two columns have one gap, and padding on both sides makes three lengths. Negative spacing
    // must not widen the table beyond the 300 pixels of its container.
    const struct {
        std::string sheet, table;
        int most;
    } cases[] = {
        {"", "<table cellspacing=99999999999>" + cells, largest + 100},
        {"", "<table cellspacing=2147483647>" + cells, largest + 100},
        {"table{border-spacing:2147483647px}", "<table>" + cells, largest + 100},
        {"table{border-spacing:99999in}", "<table>" + cells, largest + 100},
        {"table{border-spacing:2147483647px;padding:2147483647px}", "<table width=100>" + cells, 3 * largest + 100},
        {"table{border-spacing:16000000px}", "<table>" + many, largest_sum},
        {"table{border-spacing:-2147483647px}", "<table>" + many, largest_sum},
        {"td{width:16000000px}", "<table>" + many, largest_sum},
        {"", "<table cellspacing=-50>" + cells, 300},
        {"", "<table cellspacing=-99999999999>" + cells, 300},
    };
    for (const auto& [sheet, table, most] : cases) {
        page shown(sheet, "<div style='width:300px'>" + table + "</table><p>x</p></div>");
        // A sum that wrapped around could come out negative and would pass the upper limit alone.
        EXPECT_GE(shown.box_of("table").width(), 0) << sheet << table;
        EXPECT_LE(shown.box_of("table").width(), most) << sheet << table;
        EXPECT_LE(shown.box_of("p").width(), most) << sheet << table;
        // Nothing is compared here; painting only has to get through with sizes this large.
        shown.paint();
    }
}

TEST(table_painting, leaves_out_the_background_of_a_row_with_gaps) {
    page page("table{border-spacing:10px} tr{background-color:lime} #o{outline:2px solid blue}",
              "<table><tr><td rowspan=2 bgcolor=red>" + box(20) + "<td>" + box(20) + "<tr><td#o>" + box(20) +
                  "</table>");
    test::picture picture = page.paint();
    // The spanning cell is 20 wide and covers two rows of 10 and the gap of 10 between them. The
    // lime ends at y 10, so the second row, whose first slot is covered, paints no background. The
    // outline adds 2 on each side of the cell at 30, 20, which gives 28, 18 and a size of 24 by
    // 14.
    EXPECT_EQ(picture.bounds_of(red), at(0, 0, 20, 30));
    EXPECT_EQ(picture.bounds_of(lime), at(20, 0, 30, 10));
    EXPECT_EQ(picture.bounds_of(blue), at(28, 18, 24, 14));

    // The spanning cell starts above what is repainted.
    page.repaint(picture, at(0, 25, 30, 5));
    // The strip from y 25 to 30 cuts through the red cell that belongs to the first row. Choosing
    // what to repaint by the rows in the strip alone would lose the red there.
    EXPECT_TRUE(picture == page.paint());
}

TEST(table_hit_test, finds_cells_rows_and_the_table) {
    page page("table{border-spacing:10px;border:5px solid red} td{width:20px;height:20px}",
              "<table><tr><td#a>x<td><tr><td><td></table>");
    // With a border of 5 and spacing of 10, the first cell covers 5 to 25 in both directions. A
    // point between two columns belongs to the row, while one between two rows, or on the border,
    // belongs to the table itself.
    EXPECT_TRUE(page.view().element_at_point({6, 15})->is_descendant_of(&page["#a"], true));
    EXPECT_EQ(page.view().element_at_point({30, 10}), &page["tr"]);
    EXPECT_EQ(page.view().element_at_point({10, 30}), &page["table"]);
    EXPECT_EQ(page.view().element_at_point({2, 10}), &page["table"]);
    // The point is relative to the inside of the border here: in view coordinates, x 1 would be on
    // the border and not in the cell.
    EXPECT_TRUE(page["table"].find_positioned_at(page.view(), {1, 10}).element->is_descendant_of(&page["#a"], false));
}

class long_table : public testing::Test {
protected:
    // Rows are numbered from zero, and the row must exist because the result is dereferenced.
    dom::table_row& row(int number) { return *static_cast<dom::table&>(page["table"]).row_at(number); }
    dom::table_row* row_at(gfx::point point) { return dom::nearest_row(*page.view().element_at_point(point)); }

    // The test framework creates the fixture anew for each test, so a scroll position never
    // carries over. A thousand rows of 20 without spacing make the table 20000 high, of which 100
    // show.
    test::page page{
        "tr:first-child{background-color:red} tr:nth-child(12){background-color:lime}",
        "<table fixedlayout fixedrows=1 style='width:200px;height:100px;overflow:hidden;border-spacing:0'>" +
            repeated("<tr><td><div style='height:20px'></div>", 1000) + "</table>"};
};

// Row 11, the twelfth for nth-child, starts at 220 and shows at 20 after scrolling by 200, right
// below the header. The header stays at the top for painting, hit testing and box_of alike.
TEST_F(long_table, scrolls_under_its_header_and_lays_out_only_what_shows) {
    page["table"].scroll_to({0, 200});
    const test::picture picture = page.paint();
    EXPECT_EQ(picture.bounds_of(red), at(0, 0, 200, 20));
    EXPECT_EQ(picture.bounds_of(lime), at(0, 20, 200, 20));
    EXPECT_EQ(row_at({10, 10}), &row(0));
    EXPECT_EQ(row_at({10, 30}), &row(11));
    EXPECT_EQ(page.box_of("td"), at(0, 0, 200, 20));
    // Row 500 starts at 10000, far below what shows, so its cells must not have been laid out by
    // the paint.
    EXPECT_FALSE(row(500).cells_laid_out);

    // The fixed header counts neither as visible room nor as scrollable content: 100 - 20 is 80,
    // and 20000 - 20 is 19980.
    const dom::scroll_info info = page["table"].scroll_info(page.view());
    EXPECT_EQ(info.client, (gfx::size{200, 80}));
    EXPECT_EQ(info.extent.height(), 19980);
}

TEST_F(long_table, brings_a_row_into_view_below_the_header) {
    // The steps depend on their order, as each starts from the position that the last one left.
    // Row 50 ends at 1020, so 920 just brings it in at the bottom, and row 48 then shows already.
    // Row 0 is the header and moves nothing. To the top, row 48 stops at 960 - 20 = 940, below the
    // header, and row 10 at 200 - 20 = 180.
    const struct {
        int row;
        bool to_top;
        int position;
    } steps[] = {{50, false, 920}, {48, false, 920}, {0, true, 920}, {48, true, 940}, {10, false, 180}};
    for (const auto& [number, to_top, position] : steps) {
        page.view().scroll_to_element(*row(number).cell_at(0), to_top, dom::scroll_mode::plain);
        EXPECT_EQ(page["table"].scroll_position().y, position) << number;
    }
}

// Three columns of 50 in a width of 120 leave 30 to scroll. Scrolled that far, the first column
// stays at 0 and the last one moves from 100 to 70.
TEST(fixed_tracks, columns_are_painted_where_they_are_hit) {
    page page("td{width:50px;height:20px} td:first-child{background-color:red} td:last-child{background-color:blue}",
              "<table fixedrows=1 fixedcols=1 style='width:120px;height:50px;overflow:hidden;border-spacing:0'>" +
                  repeated("<tr><td><td><td>", 4) + "</table>");
    page["table"].scroll_to({30, 20});
    const test::picture picture = page.paint();
    EXPECT_EQ(picture.bounds_of(red), at(0, 0, 50, 50));
    EXPECT_EQ(picture.bounds_of(blue), at(70, 0, 50, 50));

    const char* const side_cell = "tr:nth-child(3) td";
    EXPECT_EQ(page.box_of(side_cell), at(0, 20, 50, 20));
    // The middle column, scrolled to 20, would also reach the point at x 40, but the fixed column
    // lies above it and must be the one that is hit.
    EXPECT_TRUE(page.view().element_at_point({40, 30})->is_descendant_of(&page[side_cell], true));
}

TEST(fixed_tracks, are_counted_within_the_grid) {
    // A negative number, a percentage and a word count as no fixed tracks, and 99 is cut to the
    // two rows and columns that exist.
    for (const auto& [text, count] : {std::pair{"-5", 0}, {"50%", 0}, {"many", 0}, {"99", 2}}) {
        page page("", std::string("<table fixedlayout fixedrows=") + text + " fixedcols=" + text +
                          "><tr><td>a<td>b<tr><td>c<td>d</table>");
        page.paint();
        // The click on the first cell runs the hit test with these counts as well, before they are
        // read.
        page.click({5, 5});
        const auto& table = static_cast<dom::table&>(page["table"]);
        EXPECT_EQ(table.fixed_row_count(), count) << text;
        EXPECT_EQ(table.fixed_column_count(), count) << text;
    }
}

} // namespace
