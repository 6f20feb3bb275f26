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

} // namespace
