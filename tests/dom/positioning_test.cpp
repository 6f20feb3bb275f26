/*
 * Compares where layout puts positioned boxes, where they are painted and where a hit test finds
 * them with places worked out by hand. Pages come from a shorthand: braces hold a box's
 * declarations, brackets its children, a letter before the braces its id. Tables of cases run
 * through one loop, and the streamed declarations name the case that failed. The later tests
 * change the styles, tree or scroll position of a page already in use, so their steps depend on
 * their order.
 */
#include "boxes.h"

namespace {

using namespace test;

// The container's content starts at (30, 20) and measures 200 x 100; the box's own place in the
// flow is (36, 45). Absolute offsets count from the container: right:20px gives x = 30 + 200 - 20
// - 50 = 160. Relative ones count from the flow place, and left wins over right: 36 + 10 = 46.
// Flexible offsets share the free space: 1* and 2* of 150 give 30 + 50 = 80.
TEST(positioning, places_boxes_by_their_offsets) {
    const struct {
        const char* declarations;
        // A 7px margin adds nothing to a 10px offset, as 30 + 10 + 2 of padding is 42, but a
        // negative one pulls the box back: 30 + 10 - 4 = 36.
        gfx::rect expected;
    } cases[] = {
        {"position:absolute;left:10px;right:20px;top:5px;bottom:15px;width:auto;height:auto", box(40, 25, 170, 80)},
        {"position:absolute;right:20px;bottom:0", box(160, 110, 50, 10)},
        {"position:absolute;left:10px;top:10px;margin:7px;padding:2px", box(42, 32, 50, 10)},
        {"position:absolute;left:10px;top:10px;margin-left:-4px", box(36, 30, 50, 10)},
        {"position:absolute;left:1*;right:2*;top:1*;bottom:1*", box(80, 65, 50, 10)},
        {"position:absolute", box(36, 45, 50, 10)},
        {"position:fixed;right:0;top:0", box(350, 0, 50, 10)},
        {"position:relative;left:10px;right:20px;bottom:5px", box(46, 40, 50, 10)},
        {"position:relative;right:20px", box(16, 45, 50, 10)},
    };
    for (const auto& [declarations, expected] : cases) {
        box_page page(std::string("{position:relative;margin:20px 30px;width:200px;height:100px}[{height:25px}"
                                  "{padding-left:6px}[a{width:50px;height:10px;background-color:red;") +
                      declarations + "}]]");
        EXPECT_EQ(page.content_box_of("#a"), expected) << declarations;
        EXPECT_TRUE(page.paint().bounds_of(red).contains(expected)) << declarations;
        EXPECT_EQ(page.id_at(expected.origin()), "a") << declarations;
    }
}

TEST(positioning, bounds_offsets_like_sizes) {
    // An offset from a style sheet moves a box no further than a size could take it, so that no edge of a box, no
    // point painted and no point hit tested leaves the int range.
    constexpr int bound = css::largest_element_pixels;
    // Moves are measured from the flow place (36, 45). Absolute offsets start at the container's
    // (30, 20), so the bounded move comes out 6 and 25 pixels shorter; from the right, 30 + 200 -
    // 50 - 36 leaves 144 - bound. Outlines don't move the box.
    const struct {
        const char* declarations;
        gfx::point moved;
    } cases[] = {
        {"position:relative;left:2147482500px", {bound, 0}},
        {"position:relative;top:2147482500px", {0, bound}},
        {"position:relative;right:2147482500px", {-bound, 0}},
        {"position:relative;right:-2147483648px;bottom:-2147483648px", {bound, bound}},
        {"position:relative;left:30000000in;top:-99999999em", {bound, -bound}},
        {"position:absolute;left:2147482500px;top:2147482500px", {bound - 6, bound - 25}},
        {"position:absolute;right:2147482500px;bottom:2147482500px", {144 - bound, 65 - bound}},
        {"outline:2px solid red;outline-offset:2147482500px", {}},
        {"outline:2147482500px solid red;outline-offset:-2147482500px", {}},
    };
    for (const auto& [declarations, moved] : cases) {
        box_page page(std::string("{position:relative;margin:20px 30px;width:200px;height:100px}[{height:25px}"
                                  "{padding-left:6px}[a{width:50px;height:10px;background-color:red;") +
                      declarations + "}]]<p>x<span style='" + declarations + "'>y</span>z</p>");
        EXPECT_EQ(page.content_box_of("#a").origin(), gfx::point(36, 45) + moved) << declarations;
        page.paint();
        for (const gfx::point probe : {gfx::point{0, 0}, gfx::point{40, 50}, gfx::point{399, 299}})
            page.id_at(probe);
        // The point lies inside the unmoved box, so it must hit exactly when nothing moved it.
        EXPECT_EQ(page.id_at({40, 50}) == "a", moved == gfx::point()) << declarations;
    }
}

TEST(positioning, keeps_a_box_far_down_a_deep_tree_within_range) {
    // Five levels of blocks, each past 33 blocks as high as a size may be: a box in the last lies further down than a
    // position reaches, and its places in the document, the view and the screen, the extent that the document
    // scrolls through, a scroll to it, a paint and a hit test all stay in range.
    std::string shorthand;
    // A level adds 33 x 16777216 = 553648128 pixels, so four levels already pass INT_MAX; the open
    // bracket nests the next level below them.
    for (int level = 0; level < 5; ++level) {
        for (int i = 0; i < 33; ++i)
            shorthand += "{height:16777216px}";
        shorthand += "{}[";
    }
    shorthand += "a{height:10px}" + std::string(5, ']');
    page scrolled("", boxes(shorthand));
    EXPECT_EQ(scrolled["#a"].content_box_in_view().top, css::largest_sum_pixels);
    EXPECT_EQ(scrolled["#a"].ink_box_on_screen().top, css::largest_sum_pixels + scrolled.view().client_origin().y);
    EXPECT_TRUE(scrolled.view().root_element()->scroll_into_view(scrolled.view(), scrolled["#a"], true,
                                                                 dom::scroll_mode::plain));
    scrolled.paint();
    EXPECT_NE(scrolled.view().element_at_point({5, 5}), nullptr);
}

TEST(positioning, counts_from_the_padding_edge_of_the_final_container) {
    // Padding doesn't shift the first box. In the second case a child after the box gives the
    // container its height, so bottom:0 has to wait for it: 80 - 5 = 75.
    expect_boxes({
        {"{position:relative;padding:10px;height:50px}[a{position:absolute;left:0;top:0;width:5px;height:5px}]",
         {box(0, 0, 5, 5)}},
        {"{position:relative}[{}[a{position:absolute;left:0;bottom:0;width:5px;height:5px}] {height:80px}]",
         {box(0, 75, 5, 5)}},
    });
}

// Lime is hidden by red, which has the higher z-index, and by black, which comes later in the
// document. Blue shows its lower half, as the white paragraph covers it down to y = 20.
TEST(positioning, stacks_by_z_index_and_then_in_document_order) {
    box_page page("a{z-index:2;left:0;background-color:red} b{left:10px;background-color:lime}"
                  "c{z-index:-1;left:60px;top:10px;background-color:blue} d{left:20px;background-color:black}"
                  "<p id=e style='margin:0;height:20px;background-color:white'></p>",
                  "div { position: absolute; top: 0; width: 20px; height: 20px; }");
    const picture shown = page.paint();
    EXPECT_EQ(shown.bounds_of(red), box(0, 0, 20, 20));
    EXPECT_EQ(shown.count_of(lime), 0);
    EXPECT_EQ(shown.bounds_of(blue), box(60, 20, 20, 10));
    EXPECT_EQ(page.id_at({15, 5}), "a");
    EXPECT_EQ(page.id_at({25, 5}), "d");
    EXPECT_NE(page.id_at({65, 25}), "c");

    page["#b"].set_style_text("z-index", L"3");
    EXPECT_EQ(page.paint().bounds_of(lime), box(10, 0, 20, 20));
    // No paint follows, so the hit test itself must no longer find the detached box.
    dom::element::detach(&page["#b"]);
    EXPECT_EQ(page.id_at({15, 5}), "a");
}

TEST(positioning, follows_a_change_of_the_containing_block) {
    box_page page("a{margin-left:50px;height:40px}[x{position:absolute;left:1px;top:2px;width:9px;height:9px;"
                  "background-color:red}] b{position:relative;height:40px}[{}]");
    EXPECT_EQ(page.paint().bounds_of(red), box(1, 2, 9, 9));
    page["#a"].set_style_text("position", L"relative");
    EXPECT_EQ(page.paint().bounds_of(red), box(51, 2, 9, 9));
    dom::element::insert_child(&page["#b"], 0, &page["#x"]);
    EXPECT_EQ(page.paint().bounds_of(red), box(1, 42, 9, 9));
    page["#x"].set_style_text("position", L"static");
    EXPECT_EQ(page.paint().bounds_of(red), box(0, 40, 9, 9));
    EXPECT_TRUE(page["#b"].out_of_flow().empty());
}

TEST(positioning, scrolls_absolute_boxes_and_leaves_fixed_ones) {
    box_page page("s{overflow:auto;width:100px;height:100px}[a{position:absolute;top:290px;background-color:red}"
                  "b{position:fixed;top:5px;background-color:blue}]",
                  "#a, #b { left: 0; width: 10px; height: 10px; }");
    // The bottom of a rectangle is its last pixel: 290 + 10 - 1.
    EXPECT_EQ(page["#s"].content_extent(page.view()).bottom, 299);
    // The scroll stops at 300 - 100 = 200, which brings the box from 290 up to 90.
    page["#s"].scroll_to({0, 1000});
    EXPECT_EQ(page.paint().bounds_of(red), box(0, 90, 10, 10));
    EXPECT_EQ(page.paint().bounds_of(blue), box(0, 5, 10, 10));
    EXPECT_EQ(page.id_at({5, 95}), "a");
    EXPECT_EQ(page.id_at({5, 10}), "b");
}

} // namespace
