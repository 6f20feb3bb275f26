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

TEST(relayout, after_the_root_grew_matches_a_fresh_layout) {
    // Each page has a block that grows the root, which scrolled before or starts to, and restyles the text after it:
    // whatever follows the root's height, by any route, and what the new styles resize, is laid out anew.
    const char* const cases[] = {
        "<div><p>x</p></div>",
        "<div style=height:20%><p>x</p></div>",
        "<div><i style=height:10%></i></div>",
        "<div><div><i style=min-height:15%></i></div></div>",
        "<div><i style=height:1px;padding-top:5%></i></div>",
        "<div style=height:30%><i style=height:1*></i><i style=height:2*></i></div>",
        "<div style=position:relative><i style=position:absolute;bottom:10%;height:5px></i></div>",
        "<div><i style=position:fixed;top:50%;height:5px></i></div>",
        "<div style=height:40%;overflow:auto><p>x</p><p style=height:300px>y</p></div>",
        "<div style=flow:horizontal;height:25%><i style=width:10px;height:1*></i></div>",
    };
    for (const char* const first_height : {"10px", "400px"}) {
        const std::string sheet = std::string("i { display: block; } b { display: block; height: ") + first_height +
                                  "; } b.tall { height: 700px; } b.tall + div p { font-size: 30px; }";
        for (const char* const body : cases) {
            page changed(sheet, std::string(body) + "<b id=grow></b><div><p>after it</p></div>");
            changed.flush();
            changed["#grow"].set_attribute(html::attr::class_, L"tall");
            changed.flush();
            page fresh(sheet, changed.html_of("body"));
            EXPECT_EQ(changed.boxes_of("div, i, p"), fresh.boxes_of("div, i, p")) << first_height << " " << body;
        }
    }
}

TEST(relayout, inside_a_box_of_its_own_height_matches_a_fresh_layout) {
    // The box keeps its size, and what shares its height follows the child that grew.
    const char* const cases[] = {
        "<i style=height:1*;overflow:auto><p style=height:150px>x</p></i>",
        "<i style=height:1*><div style=height:50%;overflow:auto><p style=height:60px>x</p></div></i>",
        "<i style=height:1*;position:relative><p style=position:absolute;bottom:0;height:5px>x</p></i>",
    };
    const std::string sheet = "i { display: block; } div { display: block; } b { display: block; height: 10px; } "
                              "b.tall { height: 100px; }";
    for (const char* const inside : cases) {
        page changed(sheet, std::string("<div style=height:200px><b id=grow></b>") + inside + "</div>");
        changed.flush();
        changed["#grow"].set_attribute(html::attr::class_, L"tall");
        changed.flush();
        page fresh(sheet, changed.html_of("body"));
        EXPECT_EQ(changed.boxes_of("div, i, p"), fresh.boxes_of("div, i, p")) << inside;
    }
}

TEST(relayout, beside_a_computed_size_matches_a_fresh_layout) {
    // A calc() length reads the size of its parent as the parent's pass leaves it so far, which follows what every
    // child of that parent had measured: a change that reaches the root measures them all anew, before it and after.
    const std::string sheet = "b { display: block; height: 10px; } b.flat { height: 0; }";
    const std::string body = "<div style=\"height:calc(50% - 10px)\"><textarea style=height:50%>t</textarea></div>"
                             "<p>after it</p>";
    for (const bool is_flat_first : {false, true}) {
        page changed(sheet, std::string("<b id=grow") + (is_flat_first ? " class=flat" : "") + "></b>" + body);
        changed.flush();
        changed["#grow"].set_attribute(html::attr::class_, is_flat_first ? L"" : L"flat");
        changed.flush();
        page fresh(sheet, changed.html_of("body"));
        EXPECT_EQ(changed.boxes_of("div, textarea, p"), fresh.boxes_of("div, textarea, p")) << is_flat_first;
    }
}

TEST(relayout, of_a_clipped_box_that_widens_a_cell_matches_a_fresh_layout) {
    // The clipped box stops the climb and is queued, but its content asks for another width, which the table gives.
    const std::string sheet = "b { display: block; height: 10px; } b.wide { width: 600px; }";
    for (const char* const clipped : {"overflow:hidden", "overflow:hidden;height:30px", "overflow:auto"}) {
        page changed(sheet, std::string("<table style=width:100%><tr><td><div style=") + clipped +
                                "><b id=grow></b></div><td>a forty forty<td>wide words two</table>");
        changed.paint();
        changed["#grow"].set_attribute(html::attr::class_, L"wide");
        changed.paint();
        page fresh(sheet, changed.html_of("body"));
        fresh.paint();
        EXPECT_EQ(changed.boxes_of("td, div"), fresh.boxes_of("td, div")) << clipped;
    }
}

TEST(relayout, measures_again_only_what_a_change_that_reaches_the_root_may_resize) {
    std::string words;
    for (int i = 0; i < 4000; ++i)
        words += "word ";
    // The page scrolls from the first, so that the root keeps its width.
    const std::string sheet = "div { display: block; width: 300px; } u { display: block; } "
                              "b { display: block; height: 400px; } b.tall { height: 700px; } "
                              "i { display: block; height: 10%; }";
    page p(sheet, "<div><p>" + words + "</p></div><div><u>" + words + "</u><u>" + words +
                      "</u></div><div><i></i></div>"
                      "<b id=grow></b>");
    p.flush();
    const std::int64_t before = p.view().boxes_laid_out;
    p["#grow"].set_attribute(html::attr::class_, L"tall");
    p.flush();
    // A text of 4,000 words counts some five hundred for each layout of its lines.
    EXPECT_LT(p.view().boxes_laid_out - before, 100);
    page fresh(sheet, p.html_of("body"));
    EXPECT_EQ(p.boxes_of("div, i, u, p"), fresh.boxes_of("div, i, u, p"));
}

} // namespace
