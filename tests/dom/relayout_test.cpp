#include "boxes.h"

namespace {

using namespace test;

TEST(relayout, moves_what_follows_a_box_that_grew) {
    box_page page("a{height:50px;margin-bottom:20px} b{height:40px;margin-top:30px;margin-bottom:-10px}"
                  "c{height:10px;margin-top:-25px}");
    page["#a"].set_style_text("height", L"80px");
    EXPECT_EQ(page.content_boxes_of("div"),
              (std::vector{box(0, 0, 400, 80), box(0, 110, 400, 40), box(0, 125, 400, 10)}));
}

TEST(relayout, stops_at_the_smallest_box_that_absorbs_a_change) {
    const struct {
        const char* shorthand;
        gfx::rect repainted;
    } cases[] = {
        {"{height:20px} {width:100px;height:50px}[<p><b id=a>x</b></p>]", box(0, 20, 100, 50)},
        {"{height:20px} {width:100px;height:50px;overflow:auto}[<p id=a>x</p>]", box(0, 20, 100, 50)},
        {"{flow:horizontal;width:100px;height:50px}[a{width:1*;height:9px}[{}] {}]", box(0, 0, 100, 50)},
    };
    for (const auto& [shorthand, repainted] : cases) {
        box_page page(shorthand);
        dom::element& changed = page["#a"];
        page.view().invalid_area = {};
        changed.update_layout(page.view(), false);
        EXPECT_EQ(page.view().invalid_area, repainted) << shorthand;
    }
}

TEST(relayout, only_restyles_inside_a_layout_pass) {
    box_page page("a{}[b{}]", "#b { height: 10px; } .tall #b { height: 30px; }");
    dom::element &changed = page["#a"], &child = page["#b"];
    const view::layout_guard pass(page.view());
    changed.attributes.set(html::attr::class_, L"tall");
    changed.update_layout(page.view(), false);
    EXPECT_EQ(child.held_style().height, css::length::px(30));
    EXPECT_EQ(child.size.height, 10);
}

TEST(relayout, leaves_the_boxes_of_a_table_alone_when_a_row_changes_colour) {
    page page(".tall td { height: 30px; }", "<table><tr><td>a<td>b<tr id=r><td>c<td>d<tr><td>e<td>f</table>");
    page.paint();
    const std::vector<gfx::rect> before = page.boxes_of("td");
    page.view().invalid_area = {};
    page["#r"].set_style_text("color", L"red");
    page.flush();
    // Only the row is painted anew, and nothing beside it was laid out.
    EXPECT_TRUE(page.box_of("#r").contains(page.view().invalid_area));
    EXPECT_EQ(page.boxes_of("td"), before);
    EXPECT_EQ(page.style_of("#r td").color, css::rgb(255, 0, 0));

    // A class whose rules size the cells lays the table out again.
    page["#r"].set_attribute(html::attr::class_, L"tall");
    page.flush();
    test::page fresh(".tall td { height: 30px; }", page.html_of("body"));
    EXPECT_EQ(page.boxes_of("td"), fresh.boxes_of("td"));
    EXPECT_NE(page.boxes_of("td"), before);
}

TEST(relayout, of_a_box_inside_one_that_changes_colour_afterwards) {
    box_page page("o{}[f{height:50px}[a{height:10px}]]");
    page["#a"].set_style_text("height", L"40px");
    page["#o"].set_style_text("color", L"red");
    page.flush();
    EXPECT_EQ(page.content_box_of("#a"), box(0, 0, 400, 40));
}

} // namespace
