#include "gfx/bitmap_graphics.h"
#include "support/page.h"
#include "support/spy.h"

#include <gmock/gmock.h>

namespace {

using dom::scroll_mode;
using test::page;

constexpr css::color red = css::rgb(255, 0, 0);

TEST(view_layout, follows_the_size_of_the_view) {
    page p("div { height: 20px; background: #f00; min-width: 50px; }", "<div></div>", {100, 80});
    EXPECT_EQ(p.paint().bounds_of(red), gfx::rect(0, 0, 99, 19));
    EXPECT_EQ(p.view().min_width(), 50);
    EXPECT_EQ(p.view().min_height(), 20);

    p.view().invalid_area = {};
    p.resize({60, 40});
    EXPECT_EQ(p.view().invalid_area, gfx::rect(0, 0, 59, 39));
    EXPECT_EQ(p.box_of("div"), gfx::rect(0, 0, 59, 19));

    p.resize({70, 0});
    EXPECT_EQ(p.document().size, (gfx::size{70, 20}));
}

TEST(view_layout, brings_a_changed_element_up_to_date_at_once) {
    page p("div { height: 20px; }", "<div></div><p></p>");
    dom::element &div = p["div"], &next = p["p"];
    const int top = next.position_in_view().y;
    div.ensure_inline_style().height = css::length::px(50);
    p.view().element_changed(div, view::layout_change::in_place, view::style_change::subtree);
    EXPECT_EQ(next.position_in_view().y, top + 30);
}

TEST(view_layout, moves_a_document_to_another_view) {
    page from("", "<div></div>"), to(gfx::size{50, 50});
    to.view().adopt_document(from.view());
    to.paint();
    EXPECT_EQ(from.view().root_element(), nullptr);
    EXPECT_EQ(to["div"].size.width, 50);
}

TEST(partial_repaint, draws_only_an_opaque_cover_and_gives_the_same_pixels) {
    const struct {
        const char* sheet;
        bool skips_outer;
    } cases[] = {
        {"", true},
        {"#over { position: absolute; left: 25px; top: 25px; width: 9px; height: 9px; background: #0f0; }", true},
        {"#over { float: left; margin: 25px; width: 9px; height: 9px; background: #0f0; }", false},
        {"#inner { opacity: 0.5; }", false},
        {"#outer { opacity: 0.5; }", false},
        {"#inner { border: 1px dashed #000; }", false},
        {"#inner { background: transparent; }", false},
    };
    for (const auto& [sheet, skips_outer] : cases) {
        page p(std::string("#outer { background: #00f; padding: 5px; } #inner { height: 60px; background: #f00; }") +
                   sheet,
               "<div#outer><div#over></div><div#inner></div></div>", {100, 100});
        const test::picture whole = p.paint();
        test::picture patched = p.paint();
        bool drew_outer = false;
        test::spy::on(p["#outer"]).draw = [&](dom::element&) { return !(drew_outer = true); };
        p.repaint(patched, {15, 15, 45, 45});
        EXPECT_TRUE(patched == whole) << sheet;
        EXPECT_EQ(!drew_outer, skips_outer) << sheet;
    }
}

TEST(partial_repaint, of_one_element_starts_at_its_border) {
    page p("div { margin: 30px; width: 10px; height: 10px; border: 2px solid #f00; }", "<div></div>");
    const test::picture picture(tool::make_handle<gfx::dib_bitmap>(gfx::size{40, 40}));
    {
        gfx::bitmap_graphics surface(picture.bitmap());
        p.view().draw_element(surface, picture.bitmap().bounds(), &p["div"]);
    }
    EXPECT_EQ(picture.bounds_of(red), gfx::rect(0, 0, 13, 13));
}

class scrolling : public testing::Test {
protected:
    int scroll_to(const char* selector, bool to_top) {
        p.view().scroll_to_element(p[selector], to_top, scroll_mode::refresh);
        return p["#list"].scroll_position().y;
    }

    page p{
        "#list, #frame { height: 100px; overflow-y: auto; } #list div { height: 40px; } #list #tall { height: 150px; }"
        "#gap { height: 300px; }",
        "<div#frame><div#gap></div><div#list><div#a></div><div#b></div><div#c></div><div#tall></div><div#z></div></"
        "div></div>"};
};

TEST_F(scrolling, moves_as_little_as_shows_the_element) {
    EXPECT_EQ(scroll_to("#b", false), 0);
    EXPECT_EQ(scroll_to("#c", false), 20);
    EXPECT_EQ(scroll_to("#tall", false), 120);
    EXPECT_EQ(scroll_to("#b", true), 40);
    EXPECT_EQ(scroll_to("#tall", true), 40);
    EXPECT_EQ(scroll_to("#z", true), 210);
    EXPECT_EQ(scroll_to("#a", false), 0);
}

TEST_F(scrolling, goes_on_through_the_outer_containers) {
    scroll_to("#c", false);
    EXPECT_EQ(p["#frame"].scroll_position().y, 300);
    EXPECT_EQ(p.box_of("#c").rows(), (gfx::span{60, 99}));
}

TEST(pagination, breaks_where_the_body_chooses) {
    page p("div { height: 70px; page-break-inside: avoid; }", "<div></div><div></div><div></div>", {100, 210});
    const auto ranges = p.document().paginate(p.view(), [](int, int) { return 100; });
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].last, 70);
    EXPECT_EQ(ranges[2].first, 140);
    EXPECT_EQ(p.document().paginate(p.view(), [](int, int) { return std::nullopt; }).size(), 1u);
}

TEST(attribute_changes, call_for_what_the_sheets_and_the_tags_make_of_them) {
    page p("[tint] { color: red; } [wide] { width: 9px; }", "");
    const auto effect = [&](const char* name) {
        return p.document().attribute_affects_style(html::attribute_atom(name));
    };
    EXPECT_EQ(effect("tint"), view::attribute_effect::restyle);
    EXPECT_EQ(effect("wide"), view::attribute_effect::relayout);
    EXPECT_EQ(effect("class"), view::attribute_effect::relayout);
    EXPECT_EQ(effect("untested"), view::attribute_effect::none);
}

} // namespace
