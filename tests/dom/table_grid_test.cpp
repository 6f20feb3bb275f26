/*
 * Loads pages from table markup and compares the grid that the table makes of its rows and cells
 * with an expected string. grid_of produces that string, so a grid case is mostly a piece of
 * markup or a change next to the text it leads to. Grids are checked after loading, after changed
 * spans, after inserted and removed rows, and after cloning; slots that no cell fills turn up as
 * synthetic cells. The last two tests look at styles instead: which properties the table
 * attributes become, and which cells a rule colors. No page is shared between tests.
 */
#include "dom/table/table.h"
#include "support/page.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using html::attr;
using test::page;
using view::html_placement;

/// The rows, separated by bars. A cell is its text with any spans as columns x rows, "*" a synthetic one, and "-" a
/// covered slot.
std::string grid_of(dom::element& table) {
    std::string grid;
    static_cast<dom::table&>(table).for_each_row([&](dom::table_row& row) {
        // The test is on the whole string so far, not on the row, so the first row gets no bar in
        // front and the first cell no space.
        grid += grid.empty() ? "" : " |";
        for (int column = 0; column < row.child_count(); ++column) {
            grid += grid.empty() ? "" : " ";
            dom::table_cell* cell = row.cell_at(column);
            // A covered slot has no cell to read, but it must still leave a mark, or the columns
            // after it would seem to shift left.
            if (!cell) {
                grid += "-";
                continue;
            }
            // A cell's index is its column, not its rank among the cells of its row: in "a1x2 b |
            // - c" the cell c has index 1, although it is the first one there.
            EXPECT_TRUE(cell->parent == &row && cell->index == column);
            grid += cell->has_state(dom::element_state::synthetic) ? "*" : cell->inner_text().to_utf8().c_str();
            // A cell of one slot shows no numbers, so a span that was cut down to one reads like a
            // cell that never had a span.
            if (cell->colspan * cell->rowspan > 1)
                grid += std::to_string(cell->colspan) + "x" + std::to_string(cell->rowspan);
        }
    });
    return grid;
}

// Spans on load are cut to the rows and columns that the cells need. A rowspan of 3 over three
// rows, the middle one empty, becomes 2 because the empty row is dropped. A colspan of 3 in the
// second column becomes 2 where another row has three cells, and a colspan of 5 becomes 1 where
// two cells are the most that a row holds. A short row is filled up with synthetic cells, and a
// caption becomes a first row whose cell spans the full width.
TEST(table_grid, is_made_rectangular) {
    // Two spans may cross in one slot: b reaches down into the second row while d reaches across
    // the same slot. Both keep their spans, the slot counts as covered, and e still lands in the
    // third column.
    const struct {
        std::string rows;
        const char* grid;
    } cases[] = {
        {"", ""},
        {"<tr><td>a<td>b<tr><td>c", "a b | c *"},
        {"<tr><td rowspan=2>a<td>b<tr><td>c", "a1x2 b | - c"},
        {"<tr><td rowspan=2>a<td>b", "a b"},
        {"<tr><td rowspan=3>a<td>b<tr><tr><td>c", "a1x2 b | - c"},
        {"<tr><td>a<td colspan=3>b<tr><td>c<td>d<td>e", "a b2x1 - | c d e"},
        {"<tr><td colspan=5>a<td>b<tr><td>c", "a b | c *"},
        {"<caption>t</caption><tr><td>a<td>b<td>c", "t3x1 - - | a b c"},
        {"<tr><td colspan=10000>a<td colspan=0x2>b<tr><td rowspan='2%'>c<td>d<td>e<tr><td>f",
         "a b2x1 - | c1x2 d e | - f *"},
        {"<tr><td>a<td rowspan=2>b<td>c<tr><td colspan=2>d<td>e", "a b1x2 c | d2x1 - e"},
        {"<tr><td colspan=9999 rowspan=9999>a", "a"},
    };
    for (const auto& [rows, grid] : cases)
        EXPECT_EQ(grid_of(page("", "<table>" + rows + "</table>")["table"]), grid) << rows;
}

// A changed rowspan may add rows, unlike one that is loaded: 3 on d, in the last of two rows,
// makes four rows. A colspan of 2 on a stays at one slot because b stands next to it, and a
// rowspan of 2 on a moves d to the third column, the first free one. Without its rowspan, b leaves
// a slot that a synthetic cell fills.
TEST(table_grid, follows_changed_spans_and_loses_no_content) {
    const struct {
        const char* cell;
        attr span;
        const wchar_t* text;
        const char* grid;
    } cases[] = {
        {"#d", attr::rowspan, L"3", "a b1x2 c | d1x3 - * | - * * | - * *"},
        {"#a", attr::colspan, L"2", "a b1x2 c | d - *"},
        {"#a", attr::rowspan, L"2", "a1x2 b1x2 c | - - d"},
        {"#c", attr::rowspan, L"2", "a b1x2 c1x2 | d - -"},
        {"#b", attr::rowspan, nullptr, "a b c | d * *"},
    };
    for (const auto& [cell, span, text, grid] : cases) {
        page page("", "<table><tr><td#a>a<td#b rowspan=2>b<td#c>c<tr><td#d>d</table>");
        // A null text stands for taking the attribute away, which is a different path from setting
        // a value.
        if (text)
            page[cell].set_attribute(span, text);
        else
            page[cell].remove_attribute(span);
        EXPECT_EQ(grid_of(page["table"]), grid) << cell;
    }
}

// Inserted markup may widen the grid as well as lengthen it: three cells put in front of rows of
// two give those rows a synthetic third cell. Markup set on a row or next to a cell holds bare
// cells, and x after c moves d one column to the right while the first row is padded.
TEST(table_grid, takes_rows_and_cells_from_markup) {
    const struct {
        const char *receiver, *markup;
        html_placement where;
        const char* grid;
    } cases[] = {
        {"table", "<tr><td>x", html_placement::content, "x"},
        {"table", "<tr><td colspan=2>x", html_placement::append, "a b | c d | x2x1 -"},
        {"table", "<tr><td>x<td>y<td>z", html_placement::prepend, "x y z | a b * | c d *"},
        {"#second", "<tr><td>x", html_placement::replace, "a b | x *"},
        {"#second", "<td>x", html_placement::content, "a b | x *"},
        {"#c", "<td>x", html_placement::after, "a b * | c x d"},
    };
    for (const auto& [receiver, markup, where, grid] : cases) {
        page page("", "<table><tr><td>a<td>b<tr#second><td#c>c<td>d</table>");
        page.view().set_element_html(page[receiver], markup, where);
        EXPECT_EQ(grid_of(page["table"]), grid) << markup;
    }
}

TEST(table_grid, counts_cells_and_removes_rows) {
    // The variable hides the type of the same name from here on, which is why the second page
    // below is declared as test::page.
    page page("", "<table><tr><td colspan=2>a<tr#second><td#b>b<td>c<tr><td>d<td>e</table>");
    dom::element& table = page["table"];
    std::string texts;
    // child_at on a table counts cells across the rows and skips covered slots, so 1 is b and not
    // the second slot of a. The numbers go back and forth, 4 before 2, so a lookup that relied on
    // being asked in order would fail; 5 and -1 are out of range and give null.
    for (const int number : {0, 1, 4, 2, 3, 5, -1})
        texts += table.child_at(number) ? table.child_at(number)->inner_text().to_utf8().c_str() : ".";
    EXPECT_EQ(texts, "abecd..");

    page["#b"].remove_from_parent();
    page["#second"].remove_from_parent();
    page.paint();
    EXPECT_EQ(grid_of(table), "a2x1 - | d e");
    EXPECT_EQ(table.child_at(1)->inner_text(), L"d");

    // Text in place of the rows leaves a table with no rows at all, which must still paint.
    table.set_text(L"no row");
    page.paint();
    EXPECT_EQ(grid_of(table), "");

    // A span that reached the removed row ends with the rows that are left, and adds none.
    test::page spanning("", "<table><tr><td>a<td rowspan=2>b<tr#last><td>c</table>");
    dom::element::detach(&spanning["#last"]);
    spanning.paint();
    EXPECT_EQ(grid_of(spanning["table"]), "a b");
}

// Each way of taking a row out of the tree shortens the spans that cross it; the cells below keep their columns.
TEST(table_grid, shortens_the_spans_across_a_removed_row) {
    const std::function<void(dom::element&)> removals[] = {
        [](dom::element& row) { row.remove_from_parent(); },
        [](dom::element& row) { dom::element::detach(&row); },
        [](dom::element& row) { row.parent->remove_child_at(row.index); },
        [](dom::element& row) { row.parent->take_child_at(row.index); },
    };
    // In the second case a spans two rows and drops to one, while c goes from three to two; e and
    // f keep the first two columns. In the third, b ends above the removed row and stays as it is.
    // In the last, the spanning cell goes with its row, and a synthetic cell takes its slot so
    // that c stays in the second column.
    const struct {
        const char *rows, *removed, *grid;
    } cases[] = {
        {"<tr><td rowspan=3>a<td>b<tr#x><td>c<tr><td>d", "#x", "a1x2 b | - d"},
        {"<tr><td rowspan=2>a<td>b<td rowspan=3>c<tr#x><td>d<tr><td>e<td>f", "#x", "a b c1x2 | e f -"},
        {"<tr><td>a<td rowspan=2>b<tr><td>c<tr#x><td>d<td>e", "#x", "a b1x2 | c -"},
        {"<tr#x><td rowspan=2>a<td>b<tr><td>c<tr><td>d<td>e", "#x", "* c | d e"},
    };
    for (const auto& remove : removals) {
        for (const auto& [rows, removed, grid] : cases) {
            page page("", std::string("<table>") + rows + "</table>");
            // Painting first means that the row leaves a table that has already been laid out with
            // it.
            page.paint();
            const tool::handle<dom::element> row = &page[removed];
            remove(*row);
            page.paint();
            EXPECT_EQ(grid_of(page["table"]), grid) << rows;
        }
    }
    // The markup reads back as the table stands.
    page page("", "<table><tr><td#a rowspan=3>a<td>b<tr#x><td>c<tr><td>d</table>");
    page["#x"].remove_from_parent();
    // The attribute itself is rewritten from 3 to 2, not just the count that the cell keeps, and
    // without a paint in between.
    EXPECT_EQ(page["#a"].attributes.get(attr::rowspan), L"2");

    // Rows that replace a row stand where it stood, under the spans that crossed it; replaced by nothing, it leaves.
    const std::pair<const char*, const char*> replacements[] = {
        {"<tr><td>n", "a1x3 b | - n | - d"},
        {"<tr><td>n<tr><td>m", "a1x3 b | - n | - m | * d"},
        {"", "a1x2 b | - d"},
    };
    // The span of a stays at 3 when one row becomes two. It then ends at m, and d, now below its
    // reach, gets a synthetic cell on its left.
    for (const auto& [markup, grid] : replacements) {
        test::page replaced("", "<table><tr><td#a rowspan=3>a<td>b<tr#x><td>c<tr><td>d</table>");
        replaced.paint();
        replaced.view().set_element_html(replaced["#x"], markup, html_placement::replace);
        replaced.paint();
        EXPECT_EQ(grid_of(replaced["table"]), grid) << markup;
    }
}

TEST(table_grid, is_cloned_with_its_gaps_and_its_border) {
    page page("", "<table border=3 bordercolor=red><tr><td rowspan=2>a<td>b<tr><td>c</table>");
    const tool::handle<dom::element> copy = page["table"].clone();
    copy->set_attribute(attr::id, L"copy");
    // Position 1 keeps the original as the first child of the body, which the table:first-child
    // selector below relies on to tell it from the copy.
    dom::element::insert_child(&page["body"], 1, copy);
    EXPECT_EQ(grid_of(page["#copy"]), "a1x2 b | - c");
    EXPECT_EQ(page.sizes_of("#copy td"), page.sizes_of("table:first-child td"));
    EXPECT_EQ(page.style_of("#copy td").border_colors.left, css::rgb(255, 0, 0));
}

// Table sizes given by attribute include the border and the outer spacing, so the property is what
// remains: 120 less 2 x 1 and 2 x 2 is 114, and 50 less 2 x 2 and 2 x 3 is 40. A width over 100%
// is cut to 100%. A cell's own valign wins over that of its row, and nowrap set by style on the
// table does not reach the cells.
TEST(table_attributes, become_properties) {
    const struct {
        const char *table, *row, *cell, *selector, *property, *value;
    } cases[] = {
        {"width=120 border=1 cellspacing=2", "", "td", "table", "width", "114px"},
        {"width=150% align=left", "", "td", "table", "width", "100%"},
        {"align=right", "", "td", "table", "float", "right"},
        {"height=50 border=2 cellspacing=3", "", "td", "table", "height", "40px"},
        {"dir=rtl", "", "td", "table", "text-align", "right"},
        {"dir=rtl", "", "td", "td", "text-align", "right"},
        {"border=2", "", "td", "td", "border-left-width", "2px"},
        {"cellpadding=7", "", "td", "td", "padding-top", "7px"},
        {"", "align=right valign=top", "td", "td", "text-align", "right"},
        {"", "valign=top", "td valign=bottom", "td", "vertical-align", "bottom"},
        {"", "", "th align=left", "th", "text-align", "center"},
        {"", "nowrap", "td", "td", "white-space", "nowrap"},
        {"style='white-space:nowrap'", "", "td", "td", "white-space", "normal"},
        {"fixedlayout", "", "td", "td", "overflow-x", "hidden"},
    };
    for (const auto& [table, row, cell, selector, property, value] : cases) {
        // The cell string begins with the tag name, so a case can choose between td and th and add
        // attributes in one go.
        const std::string markup = std::string("<table ") + table + "><tr " + row + "><" + cell + ">x</table>";
        EXPECT_EQ(page("", markup).property_of(selector, property), value) << markup;
    }

    page page("", "<table width=150% height=50%><tr><td width=30%>x</table>");
    EXPECT_EQ(page.style_of("table").width, css::length::share(100));
    EXPECT_EQ(page.style_of("table").height, css::length::share(50));
    EXPECT_EQ(page.style_of("td").width, css::length::share(30));
    // The attribute was the only source of the width, so the style must fall back to unset rather
    // than keep the old share.
    page["td"].remove_attribute(attr::width);
    EXPECT_FALSE(page.style_of("td").width.is_set());
}

TEST(table_attributes, cells_share_a_style_only_where_no_rule_tells_them_apart) {
    // Each selector sets the fourth cell apart from b and f in the same column, by its row's
    // position, its row's class or its lack of content.
    for (const std::string selector : {"tr:nth-child(2) td", "tr.marked td", "td:empty"}) {
        page page(selector + "{color:red}", "<table><tr><td>a<td>b<tr.marked><td>c<td#x><tr><td>e<td#y>f</table>");
        // This has to come before the ids are removed, since the cell is looked up by its id.
        page["#x"].clear_content(&page.view());
        // With the ids gone, no attribute of their own distinguishes these cells, and only the
        // rule can.
        for (const char* id : {"#x", "#y"})
            page[id].remove_attribute(attr::id);
        page["table"].request_update(true);
        const dom::element_list cells = page.all("td");
        // Counted from zero, 1, 3 and 5 are the second cells of the three rows, and 3 is the
        // emptied one.
        for (const int number : {1, 3, 5})
            EXPECT_EQ(cells[number]->computed_style().color == css::rgb(255, 0, 0), number == 3) << selector << number;
    }
}

} // namespace
