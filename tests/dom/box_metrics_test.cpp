#include "support/page.h"

#include <gtest/gtest.h>

namespace {

using gfx::rect;
using test::page;

TEST(box_metrics, give_the_content_box) {
    const struct {
        const char* declarations;
        rect box;
    } cases[] = {
        {"width:200px;margin-left:auto;margin-right:auto", {{200, 0}, {200, 10}}},
        {"width:200px;margin:auto", {{200, 0}, {200, 10}}},
        {"width:300px;margin-left:1*;margin-right:2*", {{100, 0}, {300, 10}}},
        {"width:1in;height:1cm", {{0, 0}, {96, 38}}},
        {"width:10px;border-style:solid", {{2, 2}, {10, 10}}},
        {"width:10px;border-width:5px", {{0, 0}, {10, 10}}},
        {"width:50%;height:50%;padding:1%", {{6, 2}, {300, 100}}},
        {"width:10px;height:90px;max-height:40px;min-height:50px", {{0, 0}, {10, 50}}},
    };
    for (const auto& [declarations, box] : cases) {
        page page(std::string("#outer{height:200px} #x{height:10px;") + declarations + "}",
                  "<div#outer><div#x></div></div>", {600, 400});
        EXPECT_EQ(page.content_box_of("#x"), box) << declarations;
    }
}

TEST(box_metrics, bound_the_declared_size) {
    const struct {
        const char* declarations;
        int minimum, limit, preferred;
    } cases[] = {
        {"", 30, 0, 30},
        {"width:100px", 100, 100, 100},
        {"width:100px;max-width:60px", 60, 60, 60},
        {"width:10px", 30, 10, 30},
        {"width:10px;overflow:auto", 10, 10, 10},
        {"width:50%;min-width:40px", 40, 0, 30},
    };
    for (const auto& [declarations, minimum, limit, preferred] : cases) {
        SCOPED_TRACE(declarations);
        page page(std::string("#x{") + declarations + "}", "<div#x><div style='width:30px;height:5px'></div></div>");
        EXPECT_EQ(page["#x"].declared_min_width(page.view()), minimum);
        EXPECT_EQ(page["#x"].width_limit(page.view(), true), limit);
        EXPECT_EQ(page["#x"].preferred_width(page.view()), preferred);
    }
}

TEST(box_metrics, keep_a_huge_length_within_the_coordinates) {
    page page("div { margin: 0 }",
              "<div#a style='width:99999999999px;height:5092233720368547758070px'>one</div><div#b>two</div>");
    EXPECT_EQ(page.box_of("#a"), rect({0, 0}, {1 << 24, 1 << 24}));
    EXPECT_EQ(page.box_of("#b").top, 1 << 24);
    page.paint();
}

TEST(element_boxes, grow_out_of_the_content_box) {
    page page("#x{width:10px;height:10px;padding:1px;border:2px solid red;margin:4px 4px 4px -3px;hit-margin:5px;"
              "outline:1px solid red;background-repeat:no-repeat;background-position-top:-10px}",
              "<div#x></div>");
    dom::element& box = page["#x"];
    EXPECT_EQ(box.padding_box(), rect(-1, -1, 10, 10));
    EXPECT_EQ(box.border_box(), rect(-6, -3, 12, 12));
    EXPECT_EQ(box.margin_box(), rect(-3, -7, 16, 16));
    EXPECT_EQ(box.ink_box(), rect(-6, -13, 12, 12));
    EXPECT_EQ(box.repaint_box(), rect(-9, -16, 15, 15));
    EXPECT_EQ(box.hit_box(), rect(-11, -13, 17, 17));
    EXPECT_EQ(dom::rect_anchor_point({0, 10, 20, 30}, 9), (gfx::point{20, 10}));
}

TEST(element_boxes, follow_scrolling_unless_fixed) {
    page page("#pane{overflow:auto;height:50px;margin-left:7px} #tall{height:200px}"
              "#moved{position:relative;left:3px;height:5px} #fixed{position:fixed;left:1px;top:2px;width:5px}",
              "<div#pane><div#tall></div><div#moved></div><div#fixed></div></div>");
    page.paint();
    page["#pane"].scroll_to({0, 30});
    EXPECT_EQ(page["#moved"].position_in_document(), (gfx::point{10, 170}));
    EXPECT_EQ(page["#moved"].offset_in(&page["#pane"]), (gfx::point{3, 200}));
    EXPECT_EQ(page["#moved"].offset_in(&page["body"]), (gfx::point{10, 170}));
    EXPECT_EQ(page["#fixed"].position_in_document(), (gfx::point{1, 2}));
    EXPECT_EQ(page["#moved"].scroll_container(false), &page["#pane"]);
    EXPECT_EQ(page["#pane"].scroll_container(false), &page.document());
}

TEST(element_boxes, stay_painted_when_a_positioned_element_is_moved) {
    page page(".holder{position:relative;height:20px} #x{position:absolute;left:0;top:0;width:4px;height:4px;"
              "background-color:red}",
              "<div.holder><div#x></div></div><div#to.holder></div>");
    page.paint();
    dom::element::insert_child(&page["#to"], 0, &page["#x"]);
    EXPECT_EQ(page.paint().bounds_of(css::rgb(255, 0, 0)), rect(0, 20, 3, 23));
}

TEST(element_boxes, are_opaque_only_when_wholly_covered) {
    const std::pair<const char*, bool> cases[] = {{"", true},
                                                  {"border:1px solid red", true},
                                                  {"border:1px dashed red", false},
                                                  {"opacity:0.9", false},
                                                  {"background-offset-top:1px", false}};
    for (const auto& [declarations, opaque] : cases) {
        page page(std::string("div{background-color:red;") + declarations + "}", "<div></div>");
        EXPECT_EQ(page["div"].is_opaque(page.view()), opaque) << declarations;
    }
}

} // namespace
