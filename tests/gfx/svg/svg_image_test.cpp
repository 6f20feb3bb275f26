/*
 * Recognises SVG images from raw bytes, asks for their size and compares their pixels at several
 * sizes. Bytes go through `sniff_svg` or straight into `svg_image`, and the image is then either
 * painted on a white bitmap with `draw_whole` or fetched as a bitmap with `rendering`. The surface
 * that paints on a target is closed in an inner block before the target's pixels are read.
 */
#include "gfx/svg/svg_image.h"

#include "gfx/bitmap_graphics.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using testing::ElementsAre;

// The view does not own its bytes. Several tests pass a temporary string that is gone after the
// statement and use the image later, so the image must hold a copy.
gfx::byte_view bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// Blue, green, red and any transparency.
std::vector<int> pixel_at(const gfx::bitmap& picture, int x, int y) {
    // The count of bytes follows the bitmap: three on the painted targets, four with transparency
    // in a rendering.
    const std::uint8_t* first = picture.row(y) + x * picture.bytes_per_pixel();
    // Pointers do not convert to int, so the braces choose the constructor that copies a range. As
    // ints the values print as numbers when a check fails.
    return {first, first + picture.bytes_per_pixel()};
}

/// What drawing programs write before their drawings.
const std::string prolog =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n<!-- Generator: " +
    std::string(600, '-') +
    " -->\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://x/svg11.dtd\" [\n"
    "  <!ENTITY ns \"http://x/ns\"> <!-- ]> -->\n]>\n";

TEST(svg_image, is_recognised_by_its_first_bytes_and_keeps_them) {
    // After other text the tag must lie wholly in the first 512 bytes: here it ends at byte 513,
    // while the 508 characters used below let it end at 512.
    EXPECT_FALSE(gfx::sniff_svg(bytes_of(std::string(509, 'x') + "<svg")));
    EXPECT_FALSE(gfx::sniff_svg(bytes_of("<SVG>")));
    EXPECT_FALSE(gfx::sniff_svg(bytes_of("<html>" + std::string(600, ' ') + "<svg>")));
    EXPECT_FALSE(gfx::sniff_svg(bytes_of(prolog + "text <svg>")));
    // The comment in the prolog alone is longer than 512 bytes, so a prolog, like leading blanks,
    // is skipped and does not count towards the limit.
    EXPECT_TRUE(gfx::sniff_svg(bytes_of(prolog + "<svg/>")));
    EXPECT_TRUE(gfx::sniff_svg(bytes_of(std::string(600, ' ') + "<svg>")));

    const std::string text = std::string(508, 'x') + "<svg width='10' height='10'>";
    const auto image = gfx::sniff_svg(bytes_of(text));
    ASSERT_TRUE(image);
    EXPECT_STREQ(image->encoded_bytes().mime_type, "image/svg");
    // The bytes kept are the whole input, with the text ahead of the tag.
    EXPECT_TRUE(std::ranges::equal(image->encoded_bytes().bytes, bytes_of(text)));
}

TEST(svg_image, takes_its_size_in_pixels_from_its_svg_element) {
    // Each side is settled by itself: 489.6 rounds to 490, a huge number is cut to the largest
    // bitmap side, and a side that is missing, relative, not positive or in millimetres falls back
    // to 300 or 150. A viewBox does not count. An element found after stray text is still
    // recognised, but its size is not read.
    const std::pair<std::string, gfx::size> cases[] = {
        {"<svg width='10' height='10'>", {10, 10}},
        {prolog + "<svg width=\"490\" height=\"126\">", {490, 126}},
        {"<svg height=' 126px ' width='489.6'/>", {490, 126}},
        {"<svg width='100%' height='10mm'>", {300, 150}},
        {"<svg width='20'>", {20, 150}},
        {"<svg width='0' height='-5'>", {300, 150}},
        {"<svg width='1e30' height='x'>", {gfx::max_bitmap_side, 150}},
        {"<svg viewBox='0 0 10 10'>", {300, 150}},
        {std::string(100, 'x') + "<svg width='10' height='10'>", {300, 150}},
    };
    for (const auto& [text, size] : cases) {
        const auto image = gfx::sniff_svg(bytes_of(text));
        ASSERT_TRUE(image) << text;
        EXPECT_EQ(image->size(), size) << text;
    }
}

TEST(svg_image, draws_what_follows_a_prolog_and_a_bare_ampersand) {
    // A bare ampersand is not well-formed XML, yet the rectangle after both of them, one in text
    // and one in an attribute, must still appear.
    const auto image = gfx::sniff_svg(bytes_of(prolog + "<svg width='49' height='12'><desc>Q & A</desc>"
                                                        "<a href='x?a=1&b=2'/><rect width='49' height='12' fill='red'/>"
                                                        "</svg>"));
    ASSERT_TRUE(image);
    gfx::dib_bitmap target(image->size());
    target.fill_all(RGB(255, 255, 255));
    {
        gfx::bitmap_graphics surface(target);
        image->draw_whole(surface, gfx::rect(image->size()));
    }
    // The first and the last pixel of 49 by 12 show that the drawing reaches every edge.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{48, 11}})
        EXPECT_THAT(pixel_at(target, x, y), ElementsAre(0, 0, 255)) << x << "," << y;
}

TEST(svg_image, renders_once_for_each_size_and_up_to_a_fault) {
    // The second rectangle has no size and ends the parse with a fault; the first must survive it.
    gfx::svg_image image(bytes_of("<svg width='3' height='2'><rect width='1.5' height='1' fill='red'/><rect/></svg>"));
    const auto picture = image.rendering({3, 2});
    ASSERT_TRUE(picture);
    EXPECT_THAT(pixel_at(*picture, 0, 0), ElementsAre(0, 0, 255, 0));
    // The rectangle covers half of this pixel. Its colour stays full red and only the last byte
    // changes: gamma lowers the half coverage to an alpha of 74, stored as a transparency of 181.
    EXPECT_THAT(pixel_at(*picture, 1, 0), ElementsAre(0, 0, 255, 255 - 74));
    EXPECT_EQ(pixel_at(*picture, 0, 1).back(), 255);

    EXPECT_EQ(image.rendering({3, 3})->size(), (gfx::size{3, 3}));
    // The first picture is handed out again although another size was rendered in between.
    EXPECT_EQ(image.rendering({3, 2}).get(), picture.get());
    // A size without area or one too large to render gives no picture.
    EXPECT_FALSE(image.rendering({0, 5}));
    EXPECT_FALSE(image.rendering({65535, 65535}));
}

/// Where a drawing of 40 x 20 pixels, with a red corner at its top left and a blue one at its bottom right, shows when
/// it is drawn at `painted`: each corner 10 x 6 pixels of its own.
struct corner_case {
    std::string document;
    gfx::size painted;
    // Where each corner must land, in pixels of the target.
    gfx::rect red, blue;
};

/// The pixels from (left, top) up to but not including (right, bottom).
gfx::rect area(int left, int top, int right, int bottom) {
    // `gfx::rect` includes its last column and row, so area(0, 0, 10, 6) becomes {0, 0, 9, 5}.
    return {left, top, right - 1, bottom - 1};
}

/// Pixels that are neither corner are white.
void expect_corners(const corner_case& drawn) {
    const auto image = gfx::sniff_svg(bytes_of(drawn.document));
    ASSERT_TRUE(image) << drawn.document;
    gfx::dib_bitmap target(drawn.painted);
    target.fill_all(RGB(255, 255, 255));
    {
        gfx::bitmap_graphics surface(target);
        image->draw_whole(surface, gfx::rect(drawn.painted));
    }
    int wrong = 0;
    for (int y = 0; y < drawn.painted.height; ++y) {
        for (int x = 0; x < drawn.painted.width; ++x) {
            // Bytes come in the order blue, green, red, so {0, 0, 255} is red.
            const std::vector<int> expected = drawn.red.contains({x, y})    ? std::vector{0, 0, 255}
                                              : drawn.blue.contains({x, y}) ? std::vector{255, 0, 0}
                                                                            : std::vector{255, 255, 255};
            // `wrong` rises only on a mismatch, and only the first three are reported, which keeps
            // a shifted drawing from flooding the output.
            if (pixel_at(target, x, y) != expected && ++wrong <= 3)
                ADD_FAILURE() << drawn.document << " at " << drawn.painted.width << " x " << drawn.painted.height
                              << ": pixel " << x << "," << y;
        }
    }
}

TEST(svg_image, fills_the_size_it_is_drawn_at) {
    const std::string corners = "<rect width='10' height='6' fill='red'/>"
                                "<rect x='30' y='14' width='10' height='6' fill='blue'/></svg>";
    const std::string own = "<svg width='40' height='20'>" + corners;
    // The viewBox shrinks by ten and the group enlarges by ten, so the result matches `own`. The
    // six characters cut off are the closing svg tag, which has to come after the group's.
    const std::string boxed = "<svg width='40px' height='20px' viewBox='0 0 400 200'><g transform='scale(10)'>" +
                              corners.substr(0, corners.size() - 6) + "</g></svg>";
    const std::string unsized = "<svg viewBox='0 0 40 20'>" + corners;
    const std::string in_percent = "<svg width='100%' height='100%' viewBox='0 0 40 20'>" + corners;
    const std::string stretched =
        "<svg width='40' height='20' viewBox='0 0 40 20' preserveAspectRatio='none'>" + corners;
    // For `unsized` at 40 by 40 the scale is the smaller of 40 / 40 and 40 / 20, so 1. The drawing
    // is 20 high and centred, which moves the red corner from row 0 to row 10. At 80 by 20 it
    // moves 20 columns to the right instead.
    const corner_case cases[] = {
        {own, {40, 20}, area(0, 0, 10, 6), area(30, 14, 40, 20)},
        {own, {20, 10}, area(0, 0, 5, 3), area(15, 7, 20, 10)},
        {own, {80, 40}, area(0, 0, 20, 12), area(60, 28, 80, 40)},
        {boxed, {40, 20}, area(0, 0, 10, 6), area(30, 14, 40, 20)},
        {boxed, {20, 10}, area(0, 0, 5, 3), area(15, 7, 20, 10)},
        {boxed, {80, 40}, area(0, 0, 20, 12), area(60, 28, 80, 40)},
        {unsized, {80, 40}, area(0, 0, 20, 12), area(60, 28, 80, 40)},
        {in_percent, {20, 10}, area(0, 0, 5, 3), area(15, 7, 20, 10)},
        // Without a viewBox a drawing is stretched to its box, as any picture is; a viewBox keeps its ratio.
        {own, {80, 20}, area(0, 0, 20, 6), area(60, 14, 80, 20)},
        {own, {40, 40}, area(0, 0, 10, 12), area(30, 28, 40, 40)},
        {unsized, {40, 40}, area(0, 10, 10, 16), area(30, 24, 40, 30)},
        {unsized, {80, 20}, area(20, 0, 30, 6), area(50, 14, 60, 20)},
        {stretched, {80, 20}, area(0, 0, 20, 6), area(60, 14, 80, 20)},
    };
    for (const corner_case& drawn : cases)
        expect_corners(drawn);
}

TEST(svg_image, blends_into_its_destination) {
    gfx::svg_image image(bytes_of("<svg width='200' height='100' viewBox='0 0 100 100'>"
                                  "<rect width='100' height='50' fill='red'/>"
                                  "<rect y='50' width='100' height='50' fill='red' fill-opacity='0.5'/></svg>"));
    gfx::dib_bitmap target({210, 100});
    target.fill_all(RGB(255, 255, 255));
    {
        gfx::bitmap_graphics surface(target);
        // The square viewBox fills 100 of the 200 columns and is centred, so it starts at 10 + 50
        // = 60 and ends before 160. The columns beside it must keep the white of the target.
        image.draw_whole(surface, {{10, 0}, gfx::size{200, 100}});
    }

    for (const int x : {59, 160})
        EXPECT_THAT(pixel_at(target, x, 0), ElementsAre(255, 255, 255));
    for (const int x : {60, 159})
        EXPECT_THAT(pixel_at(target, x, 0), ElementsAre(0, 0, 255));
    // Half of red over white leaves 127.5 in blue and green, hence the leeway of 1.
    EXPECT_THAT(pixel_at(target, 100, 99), testing::Pointwise(testing::DoubleNear(1), {127, 127, 255}));
}

} // namespace
