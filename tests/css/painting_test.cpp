/*
 * Paints the background, borders and foreground image of a styled div into a bitmap and checks
 * where each colour lands. The fixture's paint method does the whole round from declarations to
 * picture and leaves the area within the borders in inside. The tests compare bounds and pixel
 * counts with numbers worked out from a fixed box.
 */
#include "css/paint/style_painting.h"
#include "gfx/bitmap_graphics.h"
#include "support/page.h"

#include <gtest/gtest.h>

namespace {

constexpr css::color red = css::rgb(255, 0, 0), blue = css::rgb(0, 0, 255), lime = css::rgb(0, 255, 0);

/// Paints into a box of 100 by 60 pixels on black. "red.png" is a red square of 20 pixels.
class style_painting : public testing::Test {
protected:
    test::picture paint(const std::string& declarations) {
        const auto square = tool::make_handle<gfx::dib_bitmap>(gfx::size{20, 20});
        square->fill_all(red);
        // The image has to be served before the body that refers to it is loaded.
        page.serve("red.png", tool::as_text(square->encoded_bytes().bytes));
        page.load_body("div{" + declarations + "}", "<div></div>");

        // The bitmap is larger than the box on every side, so paint that strays outside shows up
        // in the bounds.
        const auto target = tool::make_handle<gfx::dib_bitmap>(gfx::size{130, 90});
        // The background call narrows inside by the borders, so it starts afresh from the full box
        // on each call.
        inside = box;
        {
            // The surface lives in a block of its own, so that it is gone before the bitmap is
            // read.
            gfx::bitmap_graphics surface(*target);
            css::paint_background_and_borders(page.style_of("div"), page.view(), surface, inside);
            // Must follow the background call, whose narrowed area it fills: a border of 5 leaves
            // 15, 15 to 104, 64.
            css::paint_foreground_image(page.style_of("div"), page.view(), surface, inside);
        }
        return test::picture(target);
    }

    // Both edges count, so 10 to 109 is 100 pixels.
    static constexpr gfx::rect box{10, 10, 109, 69};
    gfx::rect inside;
    test::page page;
};

TEST_F(style_painting, fills_inside_the_borders_and_gives_the_corners_to_the_top) {
    const auto picture =
        paint("background-color:lime; border-left:2px solid red; border-top:3px double blue; border-right-width:4px");
    // Left 10 + 2, top 10 + 3 and right 109 - 4. The right border has a width but no style: it
    // takes its room and paints nothing.
    EXPECT_EQ(inside, gfx::rect(12, 13, 105, 69));
    EXPECT_EQ(picture.bounds_of(lime), inside);
    // Red starts at row 13, below the top border, while blue spans the full width and so owns both
    // corners.
    EXPECT_EQ(picture.bounds_of(red), gfx::rect(10, 13, 11, 69));
    EXPECT_EQ(picture.bounds_of(blue), gfx::rect(10, 10, 109, 12));
}

TEST_F(style_painting, leaves_gaps_between_dots_and_dashes) {
    const auto picture = paint("border-top:2px dotted red; border-bottom:2px dashed blue");
    // A border of 100 by 2 has 200 pixels. Dots fill 2 of every 6 and dashes 6 of every 10, about
    // 66 and 120; the tolerance allows for a pattern cut off at the end.
    EXPECT_NEAR(picture.count_of(red), 200 * 2 / 6, 8);
    EXPECT_NEAR(picture.count_of(blue), 200 * 6 / 10, 12);
}

TEST_F(style_painting, places_images) {
    // A centred image of 20 has 80 pixels left over across and 40 down; half of each, added to 10,
    // gives 50 and 30.
    const std::pair<const char*, gfx::rect> cases[] = {
        {"background:url(red.png)", box},
        {"background:url(red.png) no-repeat 50% 50%", {50, 30, 69, 49}},
        {"background:url(red.png) no-repeat fixed 0px 0px", {10, 10, 19, 19}},
        {"background:url(red.png) repeat-x 0px 5px", {10, 15, 109, 34}},
        {"background:url(red.png) repeat-y right top", {90, 10, 109, 69}},
        {"foreground:url(red.png) stretch; border-width:5px", {15, 15, 104, 64}},
        {"background:url(red.png) expand stretch-middle; background-position:4px 4px 4px 4px", box},
    };
    for (const auto& [declarations, covered] : cases) {
        const auto picture = paint(declarations);
        EXPECT_EQ(picture.bounds_of(red), covered) << declarations;
        // The bounds alone would miss holes between the tiles, so the count must fill the whole
        // area.
        EXPECT_EQ(picture.count_of(red), covered.width() * covered.height()) << declarations;
    }
    EXPECT_EQ(paint("background:url(red.png); background-image-transformation:colorize(blue)").count_of(red), 0);
}

} // namespace
