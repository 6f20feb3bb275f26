#include "gfx/pictures.h"
#include "rich_page.h"
#include "richtext/document/text/list_marker.h"

#include <regex>

namespace richtext {
namespace {

using namespace gfx::testing;
using gfx::point;
using gfx::rect;
using test::rich_page;

constexpr wchar_t bare[] = L"body{padding:0} p{margin:0} table{padding:0;border-spacing:0} td{padding:0}";

/// `html` with every "{WxH attributes}" made an image of that size.
std::string with_boxes(const char* html) {
    return std::regex_replace(html, std::regex(R"(\{(\d+%?)x(\d+)([^}]*)\})"), "<img width=$1 height=$2$3>");
}

std::vector<point> image_corners(const rich_page& page) {
    std::vector<point> corners;
    for (int i = 1; page->embedded_object(i); ++i)
        corners.push_back(page->embedded_object(i)->document_origin());
    return corners;
}

TEST(rich_layout, stacks_blocks_inside_the_page_padding) {
    rich_page page("<p>a<p>b");
    page.layout(300);
    const rect first = page.at({0}).document_content_rect();
    EXPECT_EQ(first.origin(), point(10, 10));
    EXPECT_EQ(first.width(), 280);
    EXPECT_EQ(page.at({1}).document_origin().y, first.bottom + 11);
    EXPECT_EQ(page->content_size(), gfx::size(300, 2 * first.height() + 30));
}

TEST(rich_layout, breaks_lines_and_flows_around_floats) {
    const struct {
        const char* html;
        std::vector<point> corners;
    } cases[] = {
        {"{60x40}{60x40}{60x40}", {{0, 0}, {60, 0}, {0, 40}}},
        {"{60x40 align=left}{60x30}{60x30}{60x30}", {{0, 0}, {60, 0}, {60, 30}, {0, 60}}},
        {"{60x40 align=right}{50x40 align=right}{30x20}", {{90, 0}, {40, 0}, {0, 0}}},
        {"{20x20}{60x40 align=left}", {{0, 0}, {0, 20}}},
        {"{100x20000 align=left}{60x20}", {{0, 0}, {0, 20000}}},
        {"<p>{60x40 align=left}{10x20}<blockquote><p>{10x20}", {{0, 0}, {60, 0}, {60, 30}}},
        {"{50%x20}{30x20}{50%x20}{10x20}", {{0, 0}, {55, 0}, {85, 0}, {140, 0}}},
        {"<table width=100%><td align=right>{60x40}<tr><td align=center>{60x40}", {{90, 0}, {44, 40}}},
        {"<table><td>{10x60}<td valign=bottom>{10x20}<td valign=middle>{10x20}", {{0, 0}, {10, 40}, {20, 20}}},
    };
    for (const auto& [html, corners] : cases) {
        rich_page page(with_boxes(html), bare);
        page.layout(150);
        EXPECT_EQ(image_corners(page), corners) << html;
    }
}

TEST(rich_layout, wraps_text_only_where_it_may) {
    const std::pair<const char*, int> cases[] = {
        {"aaaaaaaaaaaa", 1},
        {"aaaaaa aaaaaa", 2},
        {"aaaaaa-aaaaaa", 2},
        {"a<br>b", 2},
        {"<pre>aaaaaa aaaaaa</pre>", 1},
        {"&#x1F600;", 1},
        {"aaaaaa<b>aaaaaa</b>", 1},
        {"aaaaaa,aaaaaa", 1},
        {"aa aaaaaa<b>aaaaaa</b>", 2},
    };
    for (const auto& [html, lines] : cases) {
        rich_page page(html, bare);
        page.layout(5);
        const text_block& block = page.at({0}).accepts_text() ? page.text({0}) : page.text({0, 0});
        EXPECT_EQ(block.height(), lines * block.runs().front().font.height) << html;
    }
}

TEST(rich_layout, justifies_all_lines_but_the_last) {
    rich_page page(with_boxes("<table width=150><td align=justify>{60x20} {60x20}{60x20} {20x20}"), bare);
    page.layout();
    EXPECT_EQ(image_corners(page)[1], point(90, 0));
    EXPECT_LT(image_corners(page)[3].x, 70);
}

TEST(rich_layout, keeps_long_paragraphs_whole) {
    rich_page page("<p>" + std::string(70000, 'a') + " b");
    page.layout();
    EXPECT_EQ(page.text({0}).runs().back().start, 70001);
    EXPECT_GT(page.at({0}).width(), 70000);
}

TEST(rich_layout, sizes_images) {
    const std::pair<const char*, gfx::size> cases[] = {
        {"<img src=a>", {200, 100}},
        {"<img src=a width=100>", {100, 50}},
        {"<img src=a height=50>", {100, 50}},
        {"<img src=a width=50%>", {150, 75}},
        {"<img src=a width=100%>", {200, 100}},
        {"<img>", {20, 20}},
    };
    for (const auto& [html, size] : cases) {
        rich_page page(html, bare);
        page->register_image("a", picture_of<gfx::dib_bitmap>({200, 100}, {red}));
        page.layout(300);
        EXPECT_EQ(page->object_rect_at({&page.at({0}), 0}).size(), size) << html;
    }
}

TEST(rich_layout, shows_an_object_through_its_renderer) {
    rich_page page("<p>a", bare);
    const auto object = tool::make_handle<object_element>();
    page.text({0}).insert_object(0, object);
    ASSERT_THAT(page->object_elements(), ElementsAre(object.get()));
    object->set_renderer(make_placeholder_renderer());
    const auto picture = page.picture({100, 50});
    EXPECT_EQ(bounds_of(*picture, css::rgb(255, 255, 204)), object->document_content_rect().inflated(-1, -1));
}

TEST(rich_layout, follows_edits_as_a_fresh_layout_would) {
    rich_page page(with_boxes("<p>{10x20}<p>{10x20}<p>{10x20}"), bare);
    page.layout();
    element& image = *page->embedded_object(1);
    image.set_attribute(html::attr::align, L"left");
    image.resize_row(0, 30);
    page.layout();
    EXPECT_THAT(image_corners(page), ElementsAre(point(0, 0), point(10, 0), point(10, 20)));
    page.text({0}).remove_chars(0, 1);
    page.layout();
    EXPECT_EQ(page->embedded_object(2)->document_origin().x, 0);
    EXPECT_EQ(image.parent(), nullptr);
}

std::vector<int> column_widths(const table_element& table) {
    std::vector<int> widths;
    for (const ruler_segment& column : table.column_edges().segments)
        widths.push_back(column.extent.length());
    return widths;
}

TEST(rich_tables, share_their_width_among_columns) {
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"<table><td>{30x9}<td>{50x9}", {30, 50}},
        {"<table width=200><td>{50x9}{50x9}<td>{100x9}{100x9}{100x9}", {50, 150}},
        {"<table width=400><td width=80>{9x9}<td>{9x9}", {80, 320}},
        {"<table width=100%><td width=25%><td width=75%>", {75, 225}},
        {"<table><td colspan=2>{101x9}<tr><td><td>", {50, 51}},
        {"<table border=1 cellpadding=2 cellspacing=3><td>{10x9}<td>", {16, 10}},
    };
    for (const auto& [html, expected] : cases) {
        rich_page page(with_boxes(html), bare);
        page.layout(300);
        EXPECT_EQ(column_widths(page.table()), expected) << html;
    }
}

TEST(rich_tables, take_the_sizes_of_the_sheet_as_those_of_their_attributes) {
    const std::wstring sized = std::wstring(bare) + L"table{width:400px} td.w{width:300px} td.h{height:60px}";
    const struct {
        const char* html;
        std::vector<int> columns;
        int row_height;
    } cases[] = {
        {"<table width=400><td width=300>{9x9}<td>{9x9}", {300, 100}, 0},
        {"<table><td class=w>{9x9}<td class=h>{9x9}", {300, 100}, 60},
        {"<table width=200><td class=w width=50>{9x9}<td class=h height=45>{9x9}", {50, 150}, 45},
    };
    for (const auto& [html, columns, row_height] : cases) {
        rich_page page(with_boxes(html), sized);
        page.layout(600);
        EXPECT_EQ(column_widths(page.table()), columns) << html;
        if (row_height != 0) {
            EXPECT_EQ(page.table().row_edges().segments[0].extent.length(), row_height) << html;
        }
    }
}

TEST(rich_tables, share_row_heights_among_spanned_rows) {
    rich_page page(
        with_boxes("<table><tr height=''><td>{9x40}<td rowspan=2>{9x100}<tr><td>{9x10}<tr height=50><td>{9x10}<td>"),
        bare);
    page.layout();
    const table_element& table = page.table();
    const auto height_of = [&](int row, int column) { return table.cell_at(row, column)->content_height(); };
    const int tall = height_of(0, 1);
    std::vector<int> rows;
    for (const ruler_segment& row : table.row_edges().segments)
        rows.push_back(row.extent.length());
    EXPECT_EQ(rows,
              (std::vector<int>{std::max(height_of(0, 0), tall / 2), std::max(height_of(1, 0), tall - tall / 2), 50}));
    EXPECT_GT(rows[0], height_of(0, 0));
    EXPECT_EQ(table.cell_at(0, 1)->height(), rows[0] + rows[1]);
}

TEST(rich_tables, float_when_aligned) {
    rich_page page(with_boxes("<table><td>{40x40}</table>{10x20}"), bare);
    page.table().set_horizontal_alignment(css::alignment::left);
    page.layout();
    EXPECT_THAT(image_corners(page), ElementsAre(point(0, 0), point(40, 0)));
}

TEST(rich_tables, keep_dragged_sizes_and_take_them_back) {
    rich_page page(with_boxes("<table width=200><tr><td width=50%>{9x20}<td width=50%>{9x20}<tr><td><td></table>"),
                   bare);
    page.layout();
    const std::string before = page.saved();
    const size_record record = page.table().sizes();
    EXPECT_FALSE(page.table().resize_column(1, 20));
    EXPECT_TRUE(page.table().resize_column(0, 60));
    page.layout();
    EXPECT_TRUE(page.table().resize_row(0, 70));

    rich_page reloaded(page.saved(), bare);
    reloaded.layout();
    EXPECT_EQ(reloaded.table().column_edges().segments[0].value, -30);
    EXPECT_EQ(reloaded.table().row_edges().segments[0].extent.length(), 70);
    page.table().set_sizes(record);
    EXPECT_EQ(page.saved(), before);
}

TEST(rich_hit_tests, find_the_position_of_each_caret) {
    rich_page page("<p>ab cd<b>e</b>f<br>g<img>h<ul><li>i</ul><table><td>j<td>kl</table>");
    page.layout();
    caret_walker walker;
    walker.walk_document(*page);
    while (walker.next_char_position().element) {
        const bookmark position = walker.position();
        if (position.char_at() == line_break_char)
            continue;
        const rect caret = position.element->caret_rect(position.offset);
        EXPECT_EQ(page->position_at_point({caret.left, caret.center().y}).position, position) << position.offset;
    }
    const int row_y = page.at({2, 0}).document_content_rect().center().y;
    // Left of a table, the text of the nearest cell at that height; right of it, the end of the row.
    EXPECT_EQ(page->position_at_point({0, row_y}).position, (bookmark{&page.at({2, 0, 0, 0}), 0}));
    EXPECT_EQ(page->position_at_point({250, row_y}).position, page.at({2, 0}).end_position());
    EXPECT_EQ(page->position_at_point({0, 900}).position, page.at({2}).end_position());
    EXPECT_EQ(page->position_at_point({0, -50}).position, (bookmark{&page.at({0}), 0}));
    EXPECT_EQ(page->element_at_point(page.at({2, 0, 1, 0}).document_content_rect().center()), &page.at({2, 0, 1, 0}));
    EXPECT_EQ(page->element_at_point(page.at({2}).document_origin()), &page.at({2}));
}

TEST(rich_painting, draws_the_default_looks) {
    rich_page page("<pre>a</pre><blockquote>b</blockquote>");
    const auto picture = page.picture({200, 120});
    const rect pre = page.at({0}).document_border_rect(), quote = page.at({1}).document_border_rect();
    EXPECT_EQ(bounds_of(*picture, css::rgb(255, 250, 240)), pre.inflated(-1, -1));
    EXPECT_EQ(row_text(*picture, pre.top, css::rgb(192, 192, 192)).substr(pre.left - 1, 6), ".#.#.#");
    EXPECT_EQ(row_text(*picture, quote.bottom, css::rgb(204, 204, 204)).substr(quote.left - 1, 4), ".##.");
}

TEST(rich_painting, draws_floats_over_the_background) {
    rich_page page("<img src=a align=right>a", L"body{background-color:blue}");
    page->register_image("a", picture_of<gfx::dib_bitmap>({8, 8}, {red}));
    EXPECT_EQ(bounds_of(*page.picture({100, 50}), red), rect(82, 10, 89, 17));
}

TEST(rich_painting, numbers_list_items) {
    EXPECT_EQ(list_marker_text(css::list_style_type::decimal, 3), L"3.");
    EXPECT_EQ(list_marker_text(css::list_style_type::lower_roman, 9), L"ix");

    // The marker of the third item looks like the text "3." put in its place.
    rich_page list("<ol><li> </li><p> </p><li> <li> </ol><p>3.", L"p{color:red} li{color:blue}");
    const auto picture = list.picture({100, 150});
    const rect third = list.at({0, 3}).document_content_rect(), model = list.at({1}).document_content_rect();
    const text_block& text = list.text({1});
    const int shift = third.left - third.height() / 2 - text.runs().back().box().right - 1 - model.left;
    int ink = 0;
    for (int y = 0; y < model.height(); ++y) {
        for (int x = model.left; x < model.left + text.runs().back().box().right; ++x) {
            const bool is_ink = pixel_at(*picture, {x, model.top + y}) != white;
            EXPECT_EQ(pixel_at(*picture, {x + shift, third.top + y}) != white, is_ink);
            ink += is_ink;
        }
    }
    EXPECT_GT(ink, 0);
}

TEST(rich_painting, outlines_the_borderless_cells_of_the_current_table) {
    struct second_cell_selected : paint_context {
        bool is_current_table(table_element&) override { return true; }
        bool is_selected_cell(cell_element& cell) override { return cell.index() == 1; }
    };
    const css::color highlight = GetSysColor(COLOR_HIGHLIGHT);
    rich_page page("<table><td>a<td>b</table><table border=1><td>c</table>");
    EXPECT_TRUE(bounds_of(*page.picture({200, 100}), highlight).empty());

    const auto picture = page.picture({200, 100}, second_cell_selected());
    const rect outlined = page.at({0, 0, 0}).document_content_rect(),
               selected = page.at({0, 0, 1}).document_content_rect();
    EXPECT_NE(row_text(*picture, outlined.top - 1, highlight).substr(outlined.left, outlined.width()).find('#'),
              std::string::npos);
    EXPECT_EQ(row_text(*picture, selected.top - 1, highlight).substr(selected.left, selected.width()).find('#'),
              std::string::npos);
    EXPECT_NE(row_text(*picture, selected.center().y, highlight).substr(selected.left, selected.width()).find('#'),
              std::string::npos);
    EXPECT_LT(bounds_of(*picture, highlight).bottom, page.at({1}).document_border_rect().top);
}

TEST(rich_painting, highlights_the_selection_in_cells_too) {
    struct middle_selected : paint_context {
        char_range selected_chars(text_block&) override { return {1, 2}; }
        bool has_focus() const override { return true; }
    };
    rich_page page("<table><td>aaa</table>");
    const auto picture = page.picture({100, 50}, middle_selected());
    const rect highlighted = bounds_of(*picture, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(highlighted.left, page.at({0, 0, 0, 0}).caret_rect(1).left);
    EXPECT_EQ(highlighted.right, page.at({0, 0, 0, 0}).caret_rect(2).left);
}

} // namespace
} // namespace richtext
