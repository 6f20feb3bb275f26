#include "platform/debug_output.h"
#include "rich_page.h"
#include "richtext/document/style/default_styles.h"

#include <gmock/gmock.h>

namespace richtext {
namespace {

using css::length;
using test::rich_page;

constexpr css::color red = css::rgb(255, 0, 0), blue = css::rgb(0, 0, 255), unset = css::color_unset;

TEST(rich_styles, cascade_by_tag_and_class) {
    const struct {
        const wchar_t* sheet;
        css::color classed, plain;
        const char* error;
    } cases[] = {
        {L".x{color:red} p{color:blue} p:hover{color:lime}", red, blue, "bad css selector"},
        {L"p.x{color:red} *.x{color:lime} p{color:lime} p{color:blue} *{color:lime}", red, blue, ""},
        {L"b, p {color:#f00} span{color:lime} .X{color:lime}", red, red, ""},
        {L"div .x{color:red}", red, unset, ""},
        {L"body{color:blue} p{color:red} .x{color:inherit}", blue, red, ""},
        {L"@media screen{p{color:lime}} p{color:red}", red, red, "bad css selector"},
        {L"} p{color:red}", red, red, "bad css selector"},
        {L"{p{color:lime}} p{color:red}", red, red, "bad css selector"},
        {L"p{color:red;;color:lime}", red, red, "bad css selector"},
        {L"p{color} p{color:lime} .x{color:red}", red, unset, "bad attribute declaration syntax"},
        {L"p{margin:1px,2px;color:red}", red, red, "bad attribute syntax, ignored"},
        {L"p{font-family:a,} p{color:red", red, red, "bad attribute syntax, ignored"},
    };
    for (const auto& [sheet, classed, plain, error] : cases) {
        std::string output;
        const auto previous = api::set_debug_output_hook(
            {[](void* text, int c) { *static_cast<std::string*>(text) += static_cast<char>(c); }, &output});
        const rich_page page("<p class=x>a<p>b", sheet);
        api::set_debug_output_hook(previous);

        SCOPED_TRACE(tool::ustring(sheet));
        EXPECT_EQ(page.at({0}).computed_style().color, classed);
        EXPECT_EQ(page.at({1}).computed_style().color, plain);
        EXPECT_EQ(std::ranges::count(output, '\f'), *error ? 1 : 0);
        EXPECT_THAT(output, ::testing::HasSubstr(error));
    }
}

TEST(rich_styles, read_shorthands) {
    const rich_page page("<p>a<h1>b", L"p{font:bold italic 12pt Arial, 'B C'; margin:1px 2px 3px; padding-left:3px;"
                                      L"padding:xyz; border:2px dashed red; border-top:none; width:5px}"
                                      L"h1{font:inherit}");
    const style& p = page.at({0}).computed_style();
    EXPECT_EQ(p.font_family, "Arial,B C");
    EXPECT_EQ(p.get_font()->size(), 120);
    EXPECT_TRUE(p.get_font()->bold() && p.get_font()->italic());
    EXPECT_EQ(p.margins, (four_sides<length>{length::px(2), length::px(1), length::px(2), length::px(3)}));
    EXPECT_EQ(p.paddings, all_sides(length::px(3)));
    EXPECT_EQ(p.border_colors[side::bottom], red);
    EXPECT_EQ(p.border_styles[side::right], css::border_style::dashed);
    EXPECT_FALSE(p.width.is_set());
    EXPECT_EQ(page.at({1}).computed_style().get_font(), page.at({}).computed_style().get_font());
}

/// A table's attribute replaces what the sheet gave wherever it stands, a cell's size only where it holds a length;
/// without attributes the sheet's values stay.
TEST(rich_styles, let_table_attributes_replace_what_the_sheet_gave) {
    constexpr wchar_t sheet[] = L"table{width:400px; height:90px; border-spacing:5px; background-color:red;"
                                L"border-width:2px; padding:1px} td{width:300px; height:40px; padding:3px;"
                                L"border-width:1px}";
    const length px2 = length::px(2), px5 = length::px(5), px90 = length::px(90);
    const struct {
        const char* html;
        length table_width, table_height, spacing, table_border;
        css::color background;
        length cell_width, cell_height, cell_border, cell_padding;
    } cases[] = {
        {"<table><td>a</table>", length::px(400), px90, px5, px2, red, length::px(300), length::px(40), length::px(1),
         length::px(3)},
        {"<table width=200 height=50% cellspacing=7 bgcolor=blue border=4 cellpadding=6><th width=20% height=10>a",
         length::px(200), length::percent(50), length::px(7), length::px(4), blue, length::percent(20), length::px(10),
         length::px(4), length::px(6)},
        // The table's own attributes replace the sheet even where their text holds nothing; a cell's need a unit.
        {"<table width=wide height='' cellspacing=wide bgcolor=nonsense border=x cellpadding=''><td width=x "
         "height=''>a",
         length(), length(), length(), px2, css::color_unset, length::px(300), length::px(40), length::px(1),
         length::px(3)},
    };
    for (const auto& [html, table_width, table_height, spacing, table_border, background, cell_width, cell_height,
                      cell_border, cell_padding] : cases) {
        const rich_page page(html, sheet);
        const style& table = page.at({0}).computed_style();
        const style& cell = page.at({0, 0, 0}).computed_style();
        SCOPED_TRACE(html);
        EXPECT_EQ(table.width, table_width);
        EXPECT_EQ(table.height, table_height);
        EXPECT_EQ(table.border_spacing, spacing);
        EXPECT_EQ(table.border_widths, all_sides(table_border));
        EXPECT_EQ(table.background_colors, all_sides(background));
        EXPECT_EQ(cell.width, cell_width);
        EXPECT_EQ(cell.height, cell_height);
        EXPECT_EQ(cell.border_widths, all_sides(cell_border));
        EXPECT_EQ(cell.paddings, all_sides(cell_padding));
    }
}

TEST(rich_styles, start_each_tag_from_its_default) {
    dom::attribute_list plain, linked;
    linked.set(html::attr::href, L"x");
    style bold;
    bold.font_weight = css::font_weight_bold;
    EXPECT_TRUE(tag_default_style(tag::b, plain).equals(bold));
    for (const tag id : {tag::text, tag::font, tag::a})
        EXPECT_TRUE(tag_default_style(id, plain).equals(empty_style())) << tag_name(id);

    const style& link = tag_default_style(tag::a, linked);
    EXPECT_EQ(link.text_decoration, css::text_decoration::underline);
    EXPECT_EQ(link.color, blue);
    EXPECT_EQ(&tag_default_style(static_cast<tag>(-5), plain), &tag_default_style(tag::unknown, plain));
    EXPECT_EQ(&tag_default_style(static_cast<tag>(200), plain), &tag_default_style(tag::cells, plain));
}

TEST(rich_styles, give_a_record_without_family_and_size_the_default_font) {
    const gfx::font* font = style().get_font();
    EXPECT_EQ(font->face_list(), "Verdana");
    EXPECT_EQ(font->size(), 100);
    EXPECT_FALSE(font->bold() || font->italic());
    EXPECT_EQ(style().get_font(), font);
}

TEST(rich_styles, of_runs_follow_both_formats_and_a_new_sheet) {
    rich_page page("<h1><a href=x><sub>a</sub>b</a></h1><p>c<p>d");
    const auto run_style = [&](int offset) { return page->style_of_run(page.at({0}), page.at({0}).format_at(offset)); };
    EXPECT_EQ(run_style(0)->font_size, length::pt(15000));
    EXPECT_EQ(run_style(0)->color, blue);
    EXPECT_EQ(&page.at({1}).computed_style(), &page.at({2}).computed_style());

    page.layout();
    page.content_style_sheet().parse(L"sub{color:red} a{color:lime}", "");
    page->reset_styles();
    EXPECT_EQ(run_style(0)->color, red);
    EXPECT_EQ(run_style(1)->color, css::rgb(0, 255, 0));
}

TEST(rich_styles, change_bullets_with_depth) {
    const rich_page page("<ol><li>a<ul><li>b<ul><li>c");
    EXPECT_EQ(page.at({0, 0}).computed_style().list_style_type, css::list_style_type::decimal);
    EXPECT_EQ(page.at({0, 1, 0}).computed_style().list_style_type, css::list_style_type::circle);
    EXPECT_EQ(page.at({0, 1, 1, 0}).computed_style().list_style_type, css::list_style_type::square);
}

} // namespace
} // namespace richtext
