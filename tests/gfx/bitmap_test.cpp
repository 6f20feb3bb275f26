/*
 * Checks bitmap storage, conversion, compositing, scaling, recolouring and glow on pictures small
 * enough to work out each pixel by hand. Most tests build a picture from a list of colours, apply
 * an operation and compare the resulting pixels exactly, so the expected values also pin down how
 * each operation rounds. In ordinary pixels the top byte is transparency, with 0 opaque and 255
 * clear; premultiplied pixels and packed DIBs hold opacity there instead. `dib_bitmap` has three
 * bytes a pixel and `argb_bitmap` four, and rectangles include their right and bottom edges.
 */
#include "css/values/image_transformation.h"
#include "pictures.h"

#include <climits>

namespace gfx::testing {
namespace {

using css::rgb;

TEST(bitmaps, lie_bottom_up_in_padded_rows) {
    dib_bitmap picture({10, 10});
    // Ten pixels of 3 bytes take 30 bytes, padded to the next multiple of four.
    EXPECT_EQ(picture.stride(), 32);
    EXPECT_EQ(picture.info().bmiHeader.biSizeImage, 320u);
    // The top row comes last in memory, after the nine rows below it.
    EXPECT_EQ(picture.row(0), picture.pixels() + 9 * 32);
    EXPECT_EQ(picture.export_packed_dib().size(), 40u + 320);
}

TEST(bitmaps, of_impossible_sizes_are_invalid_and_harmless) {
    dib_bitmap target({2, 2});
    // Besides empty and negative sizes, these are sizes whose byte counts overflow 32 bits: 65535
    // * 65535 * 4 is 17,179,344,900, and a single row of INT_MAX pixels already takes over 8
    // billion bytes.
    for (const size extent : {size{0, 5}, size{5, -5}, size{65535, 65535}, size{INT_MAX, 2}}) {
        argb_bitmap picture(extent);
        EXPECT_FALSE(picture.valid());
        picture.fill_all(red);
        picture.invert_alpha();
        picture.blend_at({}, target, target.bounds());
        bitmap_graphics(target).draw_image(target.bounds(), &picture);
        EXPECT_EQ(target.scaled_copy(extent), nullptr);
        EXPECT_TRUE(picture.encoded_bytes().bytes.empty());
    }
}

TEST(bitmaps, convert_to_and_from_premultiplied_opacity) {
    const auto picture = picture_of<argb_bitmap>({2, 1}, {rgb(50, 100, 200), with_alpha(white, 255)});
    // This variant multiplies by the opacity and drops the remainder of a division by 256, so even
    // an opaque pixel darkens: 50 * 255 / 256 gives 49. The top byte turns from transparency 0
    // into opacity 255.
    picture->to_premultiplied();
    EXPECT_THAT(pixels_of(*picture), ElementsAre(with_alpha(rgb(49, 99, 199), 255), 0));

    // Rounded, opaque pixels keep their colours.
    const auto printed =
        picture_of<argb_bitmap>({4, 1}, {rgb(50, 100, 200), with_alpha(white, 255),
                                         with_alpha(rgb(0x12, 0xAB, 0xFE), 127), with_alpha(rgb(255, 1, 0), 1)});
    // Here the divisor is 255 and the result is rounded: transparency 127 is opacity 128, and
    // 0xAB, which is 171, becomes 171 * 128 / 255 = 85.8, so 86.
    printed->to_premultiplied_rounded();
    EXPECT_THAT(pixels_of(*printed), ElementsAre(with_alpha(rgb(50, 100, 200), 255), 0,
                                                 with_alpha(rgb(9, 86, 127), 128), with_alpha(rgb(254, 1, 0), 254)));

    const auto themed = picture_of<argb_bitmap>({2, 1}, {with_alpha(rgb(0, 32, 64), 128), rgb(10, 10, 10)});
    // The top byte is already opacity here and is kept: at 128 a channel of 32 doubles to 64.
    // Opacity 0 clears the whole pixel.
    themed->unpremultiply();
    EXPECT_THAT(pixels_of(*themed), ElementsAre(with_alpha(rgb(0, 64, 128), 128), 0));
}

TEST(bitmaps, have_nothing_to_draw_only_when_small_and_clear) {
    EXPECT_TRUE(picture_of<argb_bitmap>({10, 10}, {transparent_white})->nothing_to_draw());
    // One column more than the 10 by 10 picture is enough for the answer to be false, although
    // every pixel is clear.
    EXPECT_FALSE(picture_of<argb_bitmap>({11, 10}, {transparent_white})->nothing_to_draw());
    EXPECT_FALSE(picture_of<argb_bitmap>({2, 1}, {transparent_white, with_alpha(red, 254)})->nothing_to_draw());
}

TEST(bitmaps, are_read_from_packed_dibs) {
    // The export writes the top bytes as they are, but the reader takes them as opacity. Red with
    // 255 therefore comes back opaque, and blue with 0 comes back clear.
    const byte_buffer opacities = picture_of<argb_bitmap>({1, 2}, {with_alpha(red, 255), blue})->export_packed_dib();
    const auto read_with = [&](auto change) {
        byte_buffer dib = opacities;
        change(*reinterpret_cast<BITMAPINFOHEADER*>(dib.data()));
        const auto picture = bitmap_from_packed_dib(dib);
        return picture ? pixels_of(*picture) : std::vector<color_value>();
    };
    EXPECT_THAT(read_with([](auto&) {}), ElementsAre(red, with_alpha(blue, 255)));
    // A negative height means rows stored from the top down, so the same bytes yield the two rows
    // swapped.
    EXPECT_THAT(read_with([](auto& header) { header.biHeight = -2; }), ElementsAre(with_alpha(blue, 255), red));
    // One palette entry of 4 bytes is skipped before the pixels. The stored blue is taken for it,
    // red moves to the bottom row, and the top row has no bytes left and comes out clear.
    EXPECT_THAT(read_with([](auto& header) { header.biClrUsed = 1; }), ElementsAre(transparent_black, red));
    // A palette of this many 4-byte entries takes exactly 2^32 bytes, which would wrap to 0 in 32
    // bits and look like no palette at all.
    EXPECT_THAT(read_with([](auto& header) { header.biClrUsed = 0x40000000; }), IsEmpty());
    EXPECT_THAT(read_with([](auto& header) { header.biBitCount = 16; }), IsEmpty());
    EXPECT_THAT(read_with([](auto& header) { header.biCompression = BI_BITFIELDS; }), IsEmpty());
}

TEST(bitmaps, from_a_screenshot_are_opaque) {
    const auto screenshot = picture_of<argb_bitmap>({2, 1}, {red, blue});
    // Every top byte is 0 here, which as opacity would make the whole picture invisible. Such a
    // picture is read as having no opacity, unlike the mixed one in the test above.
    EXPECT_THAT(pixels_of(*bitmap_from_packed_dib(screenshot->export_packed_dib())), ElementsAre(red, blue));
    EXPECT_THAT(pixels_of(*ddb_bitmap::to_dib(screenshot->hbitmap())), ElementsAre(red, blue));
    // The conversion must leave the caller's bitmap handle alive.
    EXPECT_EQ(GetObjectType(screenshot->hbitmap()), static_cast<DWORD>(OBJ_BITMAP));
}

TEST(bitmaps, wrap_only_sections_of_their_own_depth) {
    // The temporary picture dies at the end of this expression, so it has to give up the handle
    // for the `gdi_object` to own it. Each call makes a new 24-bit section.
    const auto section = [] { return gdi_object<HBITMAP>(picture_of<dib_bitmap>({1, 1}, {red})->release_hbitmap()); };
    EXPECT_THAT(pixels_of(*dib_bitmap::from_dib_section(section())), ElementsAre(red));
    EXPECT_FALSE(argb_bitmap::from_dib_section(section()));
}

TEST(compositing, follows_the_rule_of_each_operation) {
    using operation = void (*)(bitmap&, const bitmap&);
    constexpr operation blend = [](bitmap& to, const bitmap& from) { to.blend_at({}, from, from.bounds()); };
    // Unlike `copy_at`, which keeps the top byte, `put_at` inverts it: 55 becomes 255 - 55 = 200.
    constexpr operation put = [](bitmap& to, const bitmap& from) { to.put_at({}, from, from.bounds()); };
    constexpr operation copy = [](bitmap& to, const bitmap& from) { to.copy_at({}, from, from.bounds()); };
    // Between two 32-bit bitmaps this averages the top byte like a colour, so 0 and 200 give 100.
    // A 24-bit source leaves a 32-bit target unchanged.
    constexpr operation mix = [](bitmap& to, const bitmap& from) { to.blend_constant(from, 128); };
    // Here the constant acts as the source's transparency in a normal blend, so over a clear
    // target the source colour stays pure with 128 in its top byte.
    constexpr operation mix_over = [](bitmap& to, const bitmap& from) { to.blend_over_constant(from, 128); };
    constexpr color_value upper = rgb(0, 0, 200), lower = rgb(200, 0, 0);
    const struct {
        operation apply;
        // The byte counts are per pixel. For transparency 128 over 128, the result has 128 * 128 /
        // 255 = 64, an opacity of 191; the source supplies 127 of it, so its blue is 200 * 127 /
        // 191 = 132, and the target's red is 200 * 64 / 191 = 67.
        int from_bytes, from_alpha, to_bytes, to_alpha;
        color_value expected;
    } cases[] = {
        {blend, 4, 0, 3, 0, upper},
        {blend, 4, 255, 3, 0, lower},
        {blend, 4, 128, 3, 0, rgb(100, 0, 99)},
        {blend, 4, 128, 4, 0, rgb(100, 0, 99)},
        {blend, 4, 128, 4, 255, with_alpha(upper, 128)},
        {blend, 4, 128, 4, 128, with_alpha(rgb(67, 0, 132), 64)},
        {blend, 3, 0, 4, 128, upper},
        {put, 4, 55, 4, 0, with_alpha(upper, 200)},
        {copy, 4, 55, 4, 0, with_alpha(upper, 55)},
        {mix, 3, 0, 3, 0, rgb(100, 0, 100)},
        {mix, 4, 0, 3, 0, rgb(100, 0, 99)},
        {mix, 4, 0, 4, 200, with_alpha(rgb(100, 0, 100), 100)},
        {mix, 3, 0, 4, 0, lower},
        {mix_over, 4, 0, 4, 0, rgb(100, 0, 99)},
        {mix_over, 4, 0, 4, 255, with_alpha(upper, 128)},
    };
    // The loop has to take a reference, since the case number in the failure message is computed
    // from the element's address.
    for (const auto& c : cases) {
        const auto from = make_bitmap({1, 1}, c.from_bytes);
        const auto to = make_bitmap({1, 1}, c.to_bytes);
        from->fill_all(with_alpha(upper, c.from_alpha));
        to->fill_all(with_alpha(lower, c.to_alpha));
        c.apply(*to, *from);
        EXPECT_EQ(pixel_at(*to, {}), c.expected) << &c - cases;
    }
}

TEST(compositing, moves_the_source_by_what_clipping_cuts_off) {
    const auto source = picture_of<dib_bitmap>({3, 2}, {1, 2, 3, 4, 5, 6});
    argb_bitmap target({3, 2});
    // The oversized source rectangle is first cut to the picture without moving the target point.
    // Column 0 then falls at x = -1 and is cut off, so the lower target row starts with source
    // pixel 2; the second source row falls below the target.
    target.blend_at({-1, 1}, *source, {-5, -5, 50, 50});
    EXPECT_THAT(pixels_of(target), ElementsAre(0, 0, 0, 2, 3, 0));
    // Only x = 2 of row 0 lies within both this clip and the target, so just pixel 3 is added and
    // the earlier pixels stay.
    target.set_clip({2, -5, 9, 0});
    target.blend_at({}, *source, source->bounds());
    EXPECT_THAT(pixels_of(target), ElementsAre(0, 0, 3, 2, 3, 0));
}

TEST(scaling, interpolates_and_keeps_its_result_until_the_pixels_change) {
    const auto source = picture_of<argb_bitmap>({2, 1}, {with_alpha(0, 255), with_alpha(100, 55)});
    // Target pixel x samples the source at x * 2 / 4. Pixel 1 falls halfway, giving colour 50 and
    // transparency (255 + 55) / 2 = 155, and pixel 3 would reach past the edge and repeats the
    // last pixel.
    const tool::handle<bitmap> wide = source->scaled_copy({4, 1});
    EXPECT_THAT(pixels_of(*wide),
                ElementsAre(with_alpha(0, 255), with_alpha(50, 155), with_alpha(100, 55), with_alpha(100, 55)));
    source->scaled_copy({3, 3});
    // Pointers are compared, so an equal but newly made copy would fail. The copy of another size
    // in between must not displace the first.
    EXPECT_EQ(source->scaled_copy({4, 1}), wide.get());
    source->fill_all(red);
    EXPECT_THAT(pixels_of(*source->scaled_copy({4, 1})), Each(red));
    // The requested columns 5 to 9 lie outside a picture two pixels wide, so there is nothing to
    // scale.
    EXPECT_FALSE(scale_bitmap({4, 4}, *source, {5, 0, 9, 0}));
}

TEST(transformations, recolor_the_displayed_pixels_only) {
    using enum css::transformation_kind;
    constexpr color_value grey = rgb(102, 102, 102);
    // Five schema colours sit at grey levels 51, 102, 153, 204 and 255, with black at 0. Grey 102
    // thus hits the second colour exactly, and level 1 lies 1/51 of the way to white, giving 5.
    // The blue pixel is left alone, and a schema of two colours changes nothing.
    const struct {
        css::transformation record;
        // The first two numbers are neutral at 0.5 and the third at 1. A first number of 1 doubles
        // the distance from 128, so 100 becomes 72 and 200 is capped at 255; a second number of 1
        // adds 128.
        color_value before, after;
    } cases[] = {
        {{color_schema, {red, green, blue, red, red}, {}}, grey, green},
        {{color_schema, {white, red, red, red, red}, {}}, with_alpha(rgb(1, 1, 1), 9), with_alpha(rgb(5, 5, 5), 9)},
        {{color_schema, {red, red, red, red, red}, {}}, blue, blue},
        {{color_schema, {red, green}, {}}, grey, grey},
        {{color_schema, {red}, {}}, grey, rgb(177, 0, 0)}, // Value (255 + 102) / 512, of 255.
        {{contrast_brightness_gamma, {}, {0.5, 0.5, 1}}, rgb(1, 130, 255), rgb(1, 130, 255)},
        {{contrast_brightness_gamma, {}, {1, 0.5, 1}}, rgb(100, 138, 200), rgb(72, 148, 255)},
        {{contrast_brightness_gamma, {}, {0.5, 1, 1}}, rgb(0, 200, 0), rgb(128, 255, 128)},
        {{contrast_brightness_gamma, {}, {0.5, 0.5, 2}}, rgb(128, 0, 0), rgb(64, 0, 0)},
        {{contrast_brightness_gamma, {}, {1e300, 0.5, -1}}, rgb(0, 128, 255), white},
        {{colorize, {blue}, {}}, grey, rgb(102, 102, 254)},
        {{opacity, {}, {0.5}}, red, with_alpha(red, 129)},
        {{opacity, {}, {2}}, red, red},
    };
    for (const auto& c : cases) {
        const auto picture = picture_of<argb_bitmap>({1, 1}, {c.before});
        // Set first so that a record which added to the previous one, instead of replacing it,
        // would show in the result.
        picture->set_transformation(&cases[0].record);
        picture->set_transformation(&c.record);
        EXPECT_EQ(pixel_at(*picture->scaled_copy({2, 2}), {}), c.after) << &c - cases;
        picture->set_transformation(nullptr);
        // The size is the same as before, so a scaled copy kept from the transformed state would
        // show up here. The original colour also proves that the picture's own pixels were never
        // altered.
        EXPECT_EQ(pixel_at(*picture->scaled_copy({2, 2}), {}), c.before) << &c - cases;
    }
}

TEST(glow, spreads_coverage_under_a_tent) {
    argb_bitmap dot({7, 3});
    // For a glow the top byte is read as coverage, so this marks the single pixel at (3, 1) as
    // fully covered.
    dot.set_alpha_rect({3, 1, 3, 1}, 255);
    const auto opacities = [&](size radius, double strength) {
        const auto glow = dot.make_glow(radius, red, strength);
        std::vector<int> row;
        for (int x = 0; x < 7; ++x)
            row.push_back(255 - (pixel_at(*glow, {x, 1}) >> 24));
        return row;
    };
    EXPECT_THAT(opacities({0, 0}, 1), ElementsAre(0, 0, 0, 255, 0, 0, 0));
    // Radius 2 weighs the neighbours 1, 2, 3, 2, 1 out of 9, so the centre gets 255 * 3 / 9 = 85
    // and the outermost 255 / 9 = 28, rounded down.
    EXPECT_THAT(opacities({2, 0}, 1), ElementsAre(0, 28, 56, 85, 56, 28, 0));
    // Spreading vertically as well leaves 3/9 of the coverage in this row, which the strength of 3
    // makes up for.
    EXPECT_THAT(opacities({2, 2}, 3), ElementsAre(0, 28, 56, 85, 56, 28, 0));
    EXPECT_THAT(opacities({2, 2}, 0), Each(0));
    // The peak weight is 1/256 along each axis, so 255 / 65536 rounds down to 0.
    EXPECT_THAT(opacities({255, 255}, 1), Each(0));
}

TEST(glow, of_a_large_radius_is_solid_over_full_coverage) {
    argb_bitmap block({210, 210});
    block.fill_all(transparent_black);
    // The glow reaches from 5 to 205 on both axes, entirely inside the block, so the weights must
    // add up to exactly full opacity. As whole numbers they total 101^4, and 255 times that no
    // longer fits in 32 bits.
    EXPECT_EQ(pixel_at(*block.make_glow({100, 100}, red, 1), {105, 105}), red);
    EXPECT_EQ(pixel_at(*block.make_glow({2, 2}, red, 1, block.bounds()), {105, 105}), red);
}

} // namespace
} // namespace gfx::testing
