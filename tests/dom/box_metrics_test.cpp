/*
 * Checks the box geometry of elements by building small pages from a style sheet and markup, then
 * comparing measured sizes, offsets and boxes with exact pixel values. Most tests run a table of
 * declarations, with a new page for each row, so that no row inherits layout or style from the one
 * before. Elements are looked up by selector and belong to the page, so references to them are
 * used while that page lives. Tests of scrolling, moved elements and outlines paint first and
 * change the page afterwards, which exercises the update of geometry that was already worked out.
 */
#include "support/page.h"

#include <gtest/gtest.h>

namespace {

using gfx::rect;
using test::page;

// INT_MIN is the value reserved for an empty measure, so negative numbers, -1 and 0 included,
// count as held pixels. Truth therefore means "has a value", not "is nonzero".
TEST(optional_pixels, holds_any_measure_as_an_optional_does) {
    dom::optional_pixels none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.value_or(-3), -3);
    EXPECT_EQ(std::optional<int>(none), std::nullopt);
    EXPECT_THROW((void)none.value(), std::bad_optional_access);
    // INT_MIN + 1 is the lowest number that comes back unchanged.
    for (const int pixels : {0, -1, 1 << 29, -(1 << 29), INT_MAX, INT_MIN + 1}) {
        const dom::optional_pixels held = pixels;
        ASSERT_TRUE(held) << pixels;
        EXPECT_EQ(*held, pixels);
        EXPECT_EQ(std::optional<int>(held), pixels);
        EXPECT_TRUE(held == pixels);
        EXPECT_FALSE(held == none);
    }
    // The one value that stands for none is kept as the next one.
    EXPECT_EQ(*dom::optional_pixels(INT_MIN), INT_MIN + 1);
    // Conversion works both ways: a filled std::optional sets the measure here, and an empty
    // measure became std::nullopt above.
    dom::optional_pixels reset = std::optional<int>(5);
    reset.reset();
    EXPECT_TRUE(reset == std::nullopt);
}

TEST(box_metrics, give_the_content_box) {
    // The rectangles are written as origin and size, relative to a view 600 pixels wide. With
    // width 200, 400 pixels are free, so two auto margins put the box at 200. With width 300,
    // margins of 1* and 2* share the free 300 as 100 and 200. A border style without a width takes
    // 2 pixels, while a border width without a style takes none. A minimum height of 50 beats a
    // maximum of 40.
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
        // The row's declarations follow height:10px in the same rule, so a row that sets a height
        // replaces it. The outer height of 200 is what height:50% turns into 100.
        page page(std::string("#outer{height:200px} #x{height:10px;") + declarations + "}",
                  "<div#outer><div#x></div></div>", {600, 400});
        EXPECT_EQ(page.content_box_of("#x"), box) << declarations;
    }
}

// Three measures of one element can differ, because its 30 pixel child takes part in some of them.
// With width:10px the limit is 10, but the minimum stays 30 since visible content may not be
// squeezed; overflow:auto lifts that and gives 10 for all three.
TEST(box_metrics, bound_the_declared_size) {
    const struct {
        const char* declarations;
        // A limit of 0 means that the style sets none in pixels, as for no width or for a
        // percentage. In the last row the percentage leaves the preferred width at the content's
        // 30, even though min-width raises the minimum to 40.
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

// The content is 30 by 5, and a smaller declared size takes effect only when overflow is hidden:
// 10 by 2 then holds, otherwise 30 by 5 does. Bounds apply maximum first and minimum last, so 100
// cut to 50 is raised to 80. An auto maximum cuts 200 down to the content's 30, and a flexible 1*
// counts as 0 here.
TEST(box_metrics, use_the_declared_size_within_its_bounds) {
    const struct {
        const char* declarations;
        int width, height;
    } cases[] = {
        {"", 30, 5},
        {"width:50%;height:50%", 100, 50},
        {"width:10px;height:2px", 30, 5},
        {"width:10px;height:2px;overflow:hidden", 10, 2},
        {"width:10px;min-width:min-intrinsic;overflow:hidden", 30, 5},
        {"width:100px;max-width:50px;min-width:80px;overflow:hidden", 80, 5},
        {"width:200px;max-width:auto;height:20px;max-height:auto;overflow:hidden", 30, 5},
        {"width:max-intrinsic;height:max-intrinsic", 30, 5},
        {"width:1*;height:1*;overflow:hidden", 0, 0},
    };
    for (const auto& [declarations, width, height] : cases) {
        page page(std::string("#x{") + declarations + "}", "<div#x><div style='width:30px;height:5px'></div></div>");
        dom::element& box = page["#x"];
        // 200 and 100 are the bases for percentages, so 50% gives 100 wide and 50 high.
        EXPECT_EQ(box.width_for(page.view(), 200), width) << declarations;
        EXPECT_EQ(box.height_for(page.view(), 100), height) << declarations;
    }
}

// Pixels are stored whole, but the other units in thousandths: 12000 pt is 12 points, and 12 * 96
// / 72 is 16 pixels. 10000 mm is one centimetre, 37.8 pixels, rounded to 38.
TEST(box_metrics, turn_absolute_lengths_into_pixels) {
    using css::length_unit;
    const struct {
        css::length length;
        int pixels;
    } cases[] = {
        {{length_unit::px, 7}, 7},
        {{length_unit::in, 1000}, 96},
        {{length_unit::cm, 1000}, 38},
        {{length_unit::mm, 10000}, 38},
        {{length_unit::pt, 12000}, 16},
        {{length_unit::pc, 1000}, 16},
        {css::length::keyword(css::length_keyword::thin), 1},
        {css::length::keyword(css::length_keyword::medium), 2},
        {css::length::keyword(css::length_keyword::thick), 3},
        {css::length::step(1), 0},
        {{length_unit::em, 1000}, -1},
        {css::length::auto_(), -1},
    };
    // The argument -1 is what comes back for a length that has no absolute size, such as em or
    // auto. It differs from the 0 that step(1) yields.
    for (const auto& [length, pixels] : cases)
        EXPECT_EQ(length.absolute_pixels(-1), pixels) << int(length.unit) << " " << length.value;
}

// Edges are listed left, top, right, bottom. For a base of 600 by 200, the top margin is 10% of
// the height, 20, while the top padding is 10% of the width, 60. The sides take 5% of the width,
// 30, in both.
TEST(box_metrics, take_percent_margins_and_paddings_from_their_bases) {
    page page("#x{margin:10% 5%;padding:10% 5%}", "<div#x></div>");
    dom::element& box = page["#x"];
    box.compute_box_edges(page.view(), {600, 200});
    EXPECT_EQ(box.margin, (dom::edges{{30, 20, 30, 20}}));
    EXPECT_EQ(box.padding, (dom::edges{{30, 60, 30, 60}}));
}

// A margin collapses here only if it is a nonzero fixed length with no border or padding in effect
// on that side. A border counts by its used width, so 5px without a style does not prevent it, nor
// does a solid border of 0. Declaring overflow:visible changes nothing, but hidden, floating,
// relative positioning or clear stops it.
TEST(box_metrics, let_margins_collapse_only_for_plain_blocks) {
    const struct {
        const char* parent;
        const char* declarations;
        bool collapses;
    } cases[] = {
        {"", "", true},
        {"", "border-top:0 solid red", true},
        {"", "border-top:1px solid red", false},
        {"", "border-top-width:5px", true},
        {"", "padding-top:1px", false},
        {"", "margin-top:0", false},
        {"", "margin-top:1*", false},
        {"", "overflow:visible", true},
        {"", "overflow:hidden", false},
        {"", "float:left", false},
        {"", "position:relative", false},
        {"", "clear:both", false},
        {"", "display:inline-block", false},
        // Laid out as a block, as an inline element is whose parent holds no lines.
        {"", "display:inline", true},
        {"flow:horizontal", "", false},
        {"flow:horizontal", "flow:horizontal", true},
    };
    for (const auto& [parent, declarations, collapses] : cases) {
        // The row comes after margin-top:4px, so margin-top:0 replaces the margin and leaves
        // nothing to collapse.
        page page(std::string("#p{") + parent + "} #x{margin-top:4px;height:5px;" + declarations + "}",
                  "<div#p><div#x></div></div>");
        EXPECT_EQ(page["#x"].margin_collapses(page.view(), dom::side::top), collapses)
            << parent << " / " << declarations;
    }
    page page("", "<div></div>");
    // The document is checked apart from the table, since it is the root and has no parent block
    // to collapse with.
    EXPECT_FALSE(page.document().margin_collapses(page.view(), dom::side::top));
}

// The flag tells whether the declared height may serve as the limit, and the last argument is
// returned when there is none. A pixel maximum lowers a declared height of 100 to 40 but sets no
// limit on its own. The content maximum does so with either flag, giving 50 even over a declared
// height of 30.
TEST(box_metrics, bound_the_height) {
    const struct {
        const char* declarations;
        int limit, without_height;
    } cases[] = {
        {"height:100px", 100, -1},
        {"height:100px;max-height:40px", 40, -1},
        {"height:30px;max-height:max-intrinsic", 50, 50},
        {"height:50%", 100, -1},
        {"max-height:40px", -1, -1},
    };
    for (const auto& [declarations, limit, without_height] : cases) {
        page page(std::string("#p{height:200px} #x{") + declarations + "}",
                  "<div#p><div#x><div style='height:50px'></div></div></div>");
        EXPECT_EQ(page["#x"].height_limit(page.view(), true, -1), limit) << declarations;
        EXPECT_EQ(page["#x"].height_limit(page.view(), false, -1), without_height) << declarations;
    }
}

// A middle element with a flexible or undeclared height is passed over, and the search goes on to
// its parent. The base is thus 200 in each case and 50% of it is 100.
TEST(box_metrics, refer_percent_heights_to_the_nearest_definite_height) {
    for (const char* middle : {"height:200px", "height:1*", ""}) {
        page page(std::string("#a{height:200px} #b{") + middle + "} #c{height:50%}",
                  "<div#a><div#b><div#c></div></div></div>");
        EXPECT_EQ(page["#c"].definite_height(page.view()), 100) << middle;
        EXPECT_EQ(page["#c"].height_base(page.view()), 200) << middle;
    }
}

// The ordinary child measures against its 300 by 100 parent, while the fixed one measures against
// the 600 by 400 view, although both have the same parent.
TEST(box_metrics, size_percentages_by_the_container) {
    page page("#p{width:300px;height:100px} #x{width:50%;height:50%} #f{position:fixed;width:50%;height:50%}",
              "<div#p><div#x></div><div#f></div></div>", {600, 400});
    dom::element& box = page["#x"];
    EXPECT_EQ(box.width_in_container(page.view()), 150);
    EXPECT_EQ(box.height_in_container(page.view()), 50);
    EXPECT_EQ(page["#f"].width_in_container(page.view()), 300);
    EXPECT_EQ(page["#f"].height_in_container(page.view()), 200);

    // The root of a shown popup takes the width of the element that holds it, not its height.
    box.store_state(dom::element_state::popup);
    EXPECT_EQ(box.width_in_container(page.view()), 150);
    EXPECT_EQ(box.height_in_container(page.view()), 50);
    box.erase_state(dom::element_state::popup);
}

/// An element whose layout measures nothing, and which counts its layouts.
class silent_element : public dom::element {
public:
    // Built without a page or parent, so what is measured comes from the element alone.
    silent_element() : element(nullptr, html::tag::div) {}
    dom::content_kind content_kind() const override { return dom::content_kind::block; }
    tool::handle<dom::element> clone() override { return new silent_element; }
    void layout(view::view&) override { ++layouts; }

    int layouts = 0;
};

// Content that reports no size gets the usual replaced size of 300 by 150. Measuring must also
// restore the element's own size, and both measurements together may cost one layout.
TEST(box_metrics, take_content_that_measures_nothing_for_a_replaced_one) {
    page page("", "<div></div>");
    const tool::handle<silent_element> box = new silent_element;
    box->size = {7, 9};
    EXPECT_EQ(box->min_intrinsic_width(page.view()), 300);
    EXPECT_EQ(box->intrinsic_height(page.view()), 150);
    EXPECT_EQ(box->size, (gfx::size{7, 9}));
    EXPECT_EQ(box->layouts, 1);

    // The layout done for measuring does not count as one for the current width of 7, so the first
    // call lays out again. The second finds the width unchanged and does nothing; setting it to 8
    // brings the third layout.
    box->layout_if_width_changed(page.view());
    box->layout_if_width_changed(page.view());
    EXPECT_EQ(box->layouts, 2);
    box->size.width = 8;
    box->layout_if_width_changed(page.view());
    EXPECT_EQ(box->layouts, 3);
}

TEST(box_metrics, shift_inline_boxes_by_their_alignment) {
    page page("img{width:10px;height:10px}", "<p>text <img#base><img#sub style='vertical-align:sub'>"
                                             "<img#super style='vertical-align:super'></p>");
    const int third = page["p"].outer_height(page.view()) / 3;
    // With a third of 0, all three shifts could be equal and the checks below would pass without
    // showing any shift.
    ASSERT_GT(third, 0);
    const int base = page["#base"].baseline_shift(page.view());
    // Shifts grow downwards, so a subscript adds the third and a superscript subtracts it.
    EXPECT_EQ(page["#sub"].baseline_shift(page.view()), base + third);
    EXPECT_EQ(page["#super"].baseline_shift(page.view()), base - third);
}

// Both lengths overflow an int, and the height overflows 64 bits as well. They are held to 1 <<
// 24, or 16777216, which leaves room in an int to add further offsets.
TEST(box_metrics, keep_a_huge_length_within_the_coordinates) {
    page page("div { margin: 0 }",
              "<div#a style='width:99999999999px;height:5092233720368547758070px'>one</div><div#b>two</div>");
    EXPECT_EQ(page.box_of("#a"), rect({0, 0}, {1 << 24, 1 << 24}));
    EXPECT_EQ(page.box_of("#b").top, 1 << 24);
    // Painting has no expectation of its own; it has to get through with boxes at these
    // coordinates.
    page.paint();
}

TEST(box_metrics, keep_a_huge_margin_within_the_coordinates) {
    page page("div { margin: 0 0 3922337203685477580px }", "<div#a>one</div><div#b>two</div><div#c>three</div>");
    for (const auto& [above, below] : {std::pair{"#a", "#b"}, std::pair{"#b", "#c"}}) {
        const rect upper = page.box_of(above);
        // The cap holds for each margin, not for the running total: the second gap starts below
        // the first, so the third box lies beyond 1 << 25.
        EXPECT_EQ(page.box_of(below).top, upper.top + upper.height() + (1 << 24)) << below;
    }
    page.paint();
}

TEST(box_metrics, keep_a_huge_line_height_within_the_coordinates) {
    page page("div { margin: 0 }", "<div#a style='line-height:40000000000000000000000px'>one</div><div#b>two</div>");
    EXPECT_EQ(page.box_of("#a").height(), 1 << 24);
    EXPECT_EQ(page.box_of("#b").top, 1 << 24);
    page.paint();
}

TEST(box_metrics, keep_a_huge_row_height_within_the_coordinates) {
    const std::string huge = "5050505050505050505050";
    // The same height arrives as a row attribute, a row style and a cell attribute, which are
    // separate ways into the table's row sizing.
    for (const std::string& row : {"<tr#r height=" + huge + "><td#c>", "<tr#r style='height:" + huge + "px'><td#c>",
                                   "<tr#r><td#c height=" + huge + ">"}) {
        page page("p { margin: 0 }", "<table>" + row + "x</td></tr></table><p#after>after</p>");
        for (const char* selector : {"#r", "#c", "#after"}) {
            const rect box = page.box_of(selector);
            // Ranges are tested rather than exact values. A coordinate that wrapped round would
            // show up as a negative top or a bottom past 1 << 25.
            EXPECT_GE(box.top, 0) << row << selector;
            EXPECT_LE(box.bottom, 1 << 25) << row << selector;
        }
        EXPECT_GE(page.box_of("#r").height(), 1 << 24) << row;
        EXPECT_GT(page.box_of("#after").top, page.box_of("#c").bottom) << row;
        page.paint();
    }
}

// These rectangles are left, top, right and bottom with the last pixel included, so ten pixels of
// content run from 0 to 9. Padding of 1 gives -1 to 10 and the border of 2 gives -3 to 12. The
// left margin of -3 widens the border box to -6, and the margin box then starts at -3 again.
TEST(element_boxes, grow_out_of_the_content_box) {
    page page("#x{width:10px;height:10px;padding:1px;border:2px solid red;margin:4px 4px 4px -3px;hit-margin:5px;"
              "outline:1px solid red;background-repeat:no-repeat;background-position-top:-10px}",
              "<div#x></div>");
    dom::element& box = page["#x"];
    EXPECT_EQ(box.padding_box(), rect(-1, -1, 10, 10));
    EXPECT_EQ(box.border_box(), rect(-6, -3, 12, 12));
    EXPECT_EQ(box.margin_box(), rect(-3, -7, 16, 16));
    // The background placed 10 pixels above the border's top, at -3, carries the ink up to -13.
    // The outline of 1 then adds 3 pixels on every side for repainting.
    EXPECT_EQ(box.ink_box(), rect(-6, -13, 12, 12));
    EXPECT_EQ(box.repaint_box(), rect(-9, -16, 15, 15));
    // The border box grown by the hit margin of 5 starts at -8 on top, but the ink reaches -13,
    // and the hit box takes in both.
    EXPECT_EQ(box.hit_box(), rect(-11, -13, 17, 17));
    EXPECT_EQ(dom::rect_anchor_point({0, 10, 20, 30}, 9), (gfx::point{20, 10}));
}

// An unrepeated image stretches the ink when it is placed outside the box: -10 on the left gives a
// left edge of -10, and -4 on the right moves the right edge from 9 to 13. A repeated image or an
// inward position leaves the box as it is.
TEST(element_boxes, take_in_what_reaches_out_of_them) {
    const struct {
        const char* declarations;
        rect ink;
    } cases[] = {
        {"background-repeat:no-repeat;background-position-left:-10px", {-10, 0, 9, 9}},
        {"background-repeat:repeat;background-position-left:-10px", {0, 0, 9, 9}},
        {"background-repeat:no-repeat;background-position-left:10px", {0, 0, 9, 9}},
        {"foreground-repeat:no-repeat;foreground-position-right:-4px", {0, 0, 13, 9}},
    };
    for (const auto& [declarations, ink] : cases) {
        page page(std::string("#x{width:10px;height:10px;") + declarations + "}", "<div#x></div>");
        EXPECT_EQ(page["#x"].ink_box(), ink) << declarations;
    }
}

TEST(element_boxes, widen_the_margin_box_of_a_list_item_by_its_marker) {
    page page("ul{margin:0;padding:0 0 0 20px} li{margin:0;padding:0;height:10px}",
              "<ul><li#x>a</li><li#plain style='list-style-type:none'>b</li></ul>");
    // The handle keeps the item alive after it is detached, so it can still be measured. Without
    // its list the marker no longer widens the box.
    const tool::handle<dom::element> item = &page["#x"];
    EXPECT_EQ(item->margin_box().left, -20);
    EXPECT_EQ(page["#plain"].margin_box().left, 0);
    dom::element::detach(item.get());
    EXPECT_EQ(item->margin_box().left, 0);
}

// With 31 children the outline of a child widens the parent's repaint box; with 32 the parent's
// box is just its ink.
TEST(element_boxes, repaint_the_outlines_of_descendants_only_below_many_children) {
    for (const int count : {31, 32}) {
        std::string body = "<div#x><div style='outline:2px solid red;outline-offset:1px'></div>";
        for (int i = 1; i < count; ++i)
            body += "<div></div>";
        page page("#x{width:10px} #x div{height:1px}", body + "</div>");
        page.paint();
        dom::element& box = page["#x"];
        // The child has an outline of 2 at an offset of 1, which makes a reach of 6. It is added
        // on all four sides, even though the outlined child is a single row at the top.
        const int reach = count < 32 ? 2 * 1 + 2 + 2 : 0;
        EXPECT_EQ(box.repaint_box(), box.ink_box().inflated(reach, reach)) << count;
    }
}

// One page is changed step by step and compared with a page built anew from its current markup.
// Any outline extent kept from before a change shows up as a difference.
TEST(element_boxes, follow_the_outlines_of_descendants_as_they_change) {
    constexpr const char* sheet = "div{width:20px;height:10px}";
    page changed(sheet, "<div#top><div#mid><div#deep><div#leaf></div></div></div><div#side></div></div>"
                        "<div#away><div></div></div>");
    changed.paint();
    const auto outline = [](int width) {
        return tool::ustring::from_utf8(std::string_view("outline:" + std::to_string(width) + "px solid red"));
    };
    // The steps build on each other and must stay in this order. The detach removes the element
    // appended to #side two steps earlier, and the later moves take #deep along with its new
    // outline.
    const std::function<void()> steps[] = {
        [&] { changed["#leaf"].set_attribute(html::attr::style, outline(2)); },
        [&] { changed["#leaf"].set_attribute(html::attr::style, outline(5)); },
        [&] {
            changed.view().set_element_html(changed["#side"], "<div style='outline:7px solid red'></div>",
                                            view::html_placement::append);
        },
        [&] { changed["#leaf"].remove_attribute(html::attr::style); },
        [&] { dom::element::detach(changed["#side"].child_at(0)); },
        [&] { changed["#deep"].set_attribute(html::attr::style, outline(3)); },
        [&] { dom::element::insert_child(&changed["#away"], 0, &changed["#deep"]); },
        [&] { dom::element::insert_child(&changed["#side"], 0, &changed["#deep"]); },
        [&] { changed.view().set_element_html(changed["#top"], "<div></div>", view::html_placement::content); },
    };
    int step = 0;
    for (const auto& change : steps) {
        change();
        // Painting after each change brings the page up to date, so the next step starts from
        // settled geometry.
        changed.paint();
        const std::string markup = changed.html_of("body");
        page fresh(sheet, markup);
        fresh.paint();
        // These two elements outlast every step; the last one replaces the content of #top and
        // removes the other named elements.
        for (const char* name : {"#top", "#away"}) {
            EXPECT_EQ(changed[name].repaint_box(), fresh[name].repaint_box()) << step << " " << name << " " << markup;
            EXPECT_EQ(changed[name].has_outline(changed.view()), fresh[name].has_outline(fresh.view()))
                << step << " " << name << " " << markup;
        }
        EXPECT_TRUE(changed.paint() == fresh.paint()) << step << " " << markup;
        ++step;
    }
}

// An absolute element is placed by its nearest positioned ancestor, but a parent that declares
// overflow also qualifies, even with the value visible. With neither, the root element takes over,
// as it does for a fixed element.
TEST(element_boxes, find_the_box_that_positions_them) {
    const struct {
        const char* declarations;
        const char* container;
    } cases[] = {
        {"", "#a"},
        {"#b{overflow:visible}", "#b"},
        {"#b{overflow:hidden}", "#b"},
        {"#b{position:relative}", "#b"},
        {"#a{position:static}", "html"},
        {"#x{position:fixed}", "html"},
    };
    for (const auto& [declarations, container] : cases) {
        page page(std::string("#a{position:relative} #x{position:absolute}") + declarations,
                  "<div#a><div#b><div#x></div></div></div>");
        EXPECT_EQ(page["#x"].containing_block(), &page[container]) << declarations;
        EXPECT_EQ(page["#x"].placement_parent(), &page[container]) << declarations;
    }
}

// The moved element lies 200 below the pane's top and 3 from its left. Scrolling by 30 and the
// pane's margin of 7 give 10 and 170 in the document, while the offset within the pane ignores its
// scrolling and stays 3 and 200.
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
    // With false the search starts above the element, so the pane does not name itself although it
    // scrolls; with true, the popup below is its own container.
    EXPECT_EQ(page["#pane"].scroll_container(false), &page.document());

    // The root of a shown popup counts from the view, whatever scrolls around it.
    dom::element& popup = page["#moved"];
    popup.store_state(dom::element_state::popup);
    EXPECT_EQ(popup.position_in_document(), popup.position - page.document().position_in_view());
    EXPECT_EQ(popup.coordinate_parent(), &page.document());
    EXPECT_EQ(popup.scroll_container(true), &popup);
    popup.erase_state(dom::element_state::popup);
}

TEST(element_boxes, stay_painted_when_a_positioned_element_is_moved) {
    page page(".holder{position:relative;height:20px} #x{position:absolute;left:0;top:0;width:4px;height:4px;"
              "background-color:red}",
              "<div.holder><div#x></div></div><div#to.holder></div>");
    page.paint();
    dom::element::insert_child(&page["#to"], 0, &page["#x"]);
    // The second holder starts at 20, so the 4 pixel square covers 20 to 23. Red left at the old
    // place would pull the top of the bounds up to 0.
    EXPECT_EQ(page.paint().bounds_of(css::rgb(255, 0, 0)), rect(0, 20, 3, 23));
}

// A solid border keeps the box opaque, while a dashed one has gaps. Opacity below 1 lets the
// backdrop through, and a background offset of 1 leaves a row uncovered.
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
