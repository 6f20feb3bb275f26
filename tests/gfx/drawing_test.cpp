/*
 * Draws small pictures onto surfaces of every kind and checks the resulting pixels, for plain,
 * partial, tiled, nine-part, translucent and icon drawing. Many tests go through on_every_path,
 * which repeats a check with a 24-bit and a 32-bit copy of one picture, so that the different ways
 * of drawing must agree. The same picture object serves several surfaces, and its expand margins
 * stay set between draws, so the tests set them before they rely on them. Icons are read from ICO
 * files put together in memory, both whole and damaged.
 */
#include "gfx/image/icon_image.h"
#include "pictures.h"

#include <random>

namespace gfx::testing {
namespace {

using css::rgb;

/// Runs `check` with the same opaque picture at both depths, on every kind of surface.
template <class Check>
void on_every_path(const tool::handle<dib_bitmap>& picture, Check check) {
    // The 32-bit copy is made once and shared by every surface, so a check that changes its source
    // leaves the change for the next run.
    const auto deep = tool::make_handle<argb_bitmap>(picture->size());
    deep->copy_at({}, *picture, picture->bounds());
    for (const surface_kind kind : surface_kinds) {
        for (bitmap* source : std::initializer_list<bitmap*>{picture, deep}) {
            SCOPED_TRACE(::testing::Message()
                         << "surface " << static_cast<int>(kind) << ", bytes per pixel " << source->bytes_per_pixel());
            check(kind, source);
        }
    }
}

TEST(image_drawing, blends_translucent_pixels_whatever_the_size) {
    for (const surface_kind kind : surface_kinds) {
        for (const int side : {1, 2}) {
            // A top byte of 128 leaves an opacity of 127 in 255. Blue gets 200 * 127 / 255 = 99.6,
            // cut to 99, and the red ground keeps 200 * 128 / 255 = 100.4, cut to 100. One side
            // needs stretching to 2 x 2 and the other does not, and both must round alike.
            const auto picture = picture_of<argb_bitmap>({side, side}, {with_alpha(rgb(0, 0, 200), 128)});
            const auto result = painted(kind, {2, 2}, rgb(200, 0, 0), [&](graphics& g) {
                g.draw_image({0, 0, 1, 1}, picture);
            });
            EXPECT_THAT(pixels_of(*result), Each(rgb(100, 0, 99)));
        }
    }
}

TEST(image_drawing, takes_the_source_rectangle_from_the_top) {
    // The rows are 1 2, 3 4 and 5 6. From (1, 0) a piece 1 wide and 2 high gives 2 and 4; counted
    // from the bottom, as DIB rows are stored, it would give 4 and 6.
    on_every_path(picture_of<dib_bitmap>({2, 3}, {1, 2, 3, 4, 5, 6}), [](surface_kind kind, bitmap* picture) {
        const auto result = painted(kind, {2, 2}, 9, [&](graphics& g) {
            picture->draw_part_at(g, {0, 0, 0, 1}, {1, 0});
        });
        EXPECT_THAT(pixels_of(*result), ElementsAre(2, 9, 4, 9));
    });
}

TEST(image_drawing, keeps_to_the_clip_and_the_origin) {
    on_every_path(picture_of<dib_bitmap>({8, 8}, {black}), [](surface_kind kind, bitmap* picture) {
        const rect area{-2, -2, 5, 5};
        picture->set_expand_margins({2, 2, 2, 2}, stretch_center);
        const std::function<void(graphics&)> ways[] = {
            [&](graphics& g) { g.draw_image(area, picture); },
            [&](graphics& g) { g.draw_image(area.inflated(3, 3), picture); },
            [&](graphics& g) { picture->draw_at(g, area.origin()); },
            [&](graphics& g) {
                g.draw_image_tiled({-30000, -30000, 30000, 30000}, {1, 1}, picture);
            },
            [&](graphics& g) {
                g.draw_image_expanded({-30000, -30000, 30000, 30000}, picture);
            },
            [&](graphics& g) { g.draw_image_at(area.origin(), picture, 128); },
        };
        for (const auto& paint : ways) {
            const auto result = painted(kind, {8, 8}, white, [&](graphics& g) {
                // The origin moves before the clip is set, so the clip {0, 1, 2, 3} lands on (2,
                // 3) to (4, 5) of the surface. Nothing outside it may change, even for areas
                // 60,000 pixels wide.
                g.offset_origin({2, 2});
                const scoped_clip clip(g, {0, 1, 2, 3});
                paint(g);
            });
            // The colour is read from the result because drawing with an opacity of 128 gives a
            // grey and not the picture's black.
            const color_value inside = pixel_at(*result, {3, 4});
            EXPECT_NE(inside, white) << &paint - ways;
            EXPECT_EQ(bounds_of(*result, inside), rect(2, 3, 4, 5)) << &paint - ways;
        }
    });
}

TEST(image_drawing, tiles_on_a_grid_through_the_offset) {
    on_every_path(picture_of<dib_bitmap>({3, 2}, {1, 2, 3, 4, 5, 6}), [](surface_kind kind, bitmap* picture) {
        // The pixel at (x, y) shows column (x + offset.x) mod 3 and row (y + offset.y) mod 2,
        // never negative. At (1, 0) each of the three offsets leads to column 2 of row 1, which is
        // 6, so they share one expected result.
        for (const point offset : {point{1, 1}, point{31, 7}, point{-2'000'000'000, -2'000'000'001}}) {
            const auto result = painted(kind, {6, 3}, 9, [&](graphics& g) {
                g.draw_image_tiled({1, 0, 5, 2}, offset, picture);
            });
            EXPECT_THAT(pixels_of(*result), ElementsAre(9, 6, 4, 5, 6, 4, 9, 3, 1, 2, 3, 1, 9, 6, 4, 5, 6, 4));
        }
    });
}

TEST(image_drawing, expands_nine_squares) {
    const auto squares = tool::make_handle<dib_bitmap>(size{30, 30});
    for (int index = 0; index < 9; ++index)
        squares->fill({{index % 3 * 10, index / 3 * 10}, size{10, 10}}, index + 1);
    on_every_path(squares, [](surface_kind kind, bitmap* picture) {
        const auto expanded = [&](size extent, unsigned mode) {
            picture->set_expand_margins({10, 10, 10, 10}, mode);
            return painted(kind, extent, white, [&](graphics& g) { g.draw_image_expanded(rect(extent), picture); });
        };
        // Each square has a single colour, so tiling and stretching must cover the same areas:
        // corners of 10 x 10 and a centre of 80 x 40.
        for (const unsigned mode : {0u, 0x1Fu}) {
            const auto large = expanded({100, 60}, mode);
            EXPECT_EQ(bounds_of(*large, 1), rect(0, 0, 9, 9));
            EXPECT_EQ(bounds_of(*large, 5), rect(10, 10, 89, 49));
            EXPECT_EQ(bounds_of(*large, 9), rect(90, 50, 99, 59));
        }
        // When the margins do not fit, the left one goes first: a width of 15 leaves 5 columns for
        // the right corner, and a width of 8 cuts even the left one.
        EXPECT_EQ(row_text(*expanded({15, 60}, 0), 0, 3), "..........#####");
        EXPECT_EQ(row_text(*expanded({8, 60}, 0), 0, 1), "########");
    });
}

TEST(image_drawing, tiles_or_stretches_the_middle_by_its_mode_bit) {
    on_every_path(picture_of<dib_bitmap>({4, 1}, {red, black, white, red}), [](surface_kind kind, bitmap* picture) {
        const auto expanded = [&](nine_part_margins margins, unsigned mode) {
            picture->set_expand_margins(margins, mode);
            return painted(kind, {10, 1}, blue, [&](graphics& g) { g.draw_image_expanded({0, 0, 9, 0}, picture); });
        };
        // stretch_top does not concern the centre, so black and white alternate there.
        EXPECT_EQ(row_text(*expanded({1, 0, 1, 0}, stretch_top), 0, white), "..#.#.#.#.");
        EXPECT_THAT(row_text(*expanded({1, 0, 1, 0}, stretch_center), 0, white), ::testing::EndsWith("##."));
        // Margins of 2 and 2 use up the picture's 4 columns, so there is no middle to draw and 6
        // columns keep the ground's blue.
        EXPECT_EQ(row_text(*expanded({2, 0, 2, 0}, stretch_center), 0, blue), "..######..");
        // Negative margins count as 0: red, black and white are tiled over 9 columns, and the
        // right margin adds the last red. Margins of 3 and 3 exceed the width of 4, so the next
        // check expects no nine parts.
        EXPECT_EQ(row_text(*expanded({-5, -5, 1, 0}, 0), 0, red), "#..#..#..#");
        EXPECT_EQ(row_text(*expanded({3, 0, 3, 0}, 0), 0, red), "#..##..##.") << "tiled whole";
    });
}

TEST(image_drawing, keeps_the_transparency_of_an_expanded_image_without_margins) {
    const auto picture = picture_of<argb_bitmap>({2, 1}, {red, transparent_black});
    const auto target = picture_of<argb_bitmap>({3, 1}, {transparent_white});
    // Three columns take one and a half tiles, and the transparent pixel must leave the target's
    // own transparent white in place.
    bitmap_graphics(*target).draw_image_expanded(target->bounds(), picture);
    EXPECT_THAT(pixels_of(*target), ElementsAre(red, transparent_white, red));
}

/// An ICO file of square 32-bit entries, each of one colour but for a transparent top row.
byte_buffer ico_file(std::initializer_list<std::pair<int, color_value>> entries) {
    byte_buffer file = {0, 0, 1, 0, static_cast<std::uint8_t>(entries.size()), 0};
    byte_buffer data;
    for (const auto& [side, color] : entries) {
        // In the file an alpha of 255 is opaque and 0 transparent, so the body gets 255 and the
        // top row is filled with 0.
        const auto picture = picture_of<argb_bitmap>({side, side}, {with_alpha(color, 255)});
        picture->fill({0, 0, side, 0}, 0);
        byte_buffer dib = picture->export_packed_dib();
        reinterpret_cast<BITMAPINFOHEADER*>(dib.data())->biHeight *= 2; // The mask follows the colours.
        // Adds an empty mask of 4 bytes per row, which is enough for sides of up to 32.
        dib.resize(dib.size() + 4 * side);
        // Data start after the header of 6 bytes, the entries of 16 bytes and the data written so
        // far. With sides of 8 and 16 the first offset is 38, and the second 38 + 40 + 256 + 32 =
        // 366.
        const std::size_t offset = 6 + 16 * entries.size() + data.size();
        // Multiplying by 0x101 puts the side into the width and the height byte, so 8 becomes
        // 0x0808. 0x200001 holds one plane and 32 bits per pixel.
        for (const std::size_t word : {std::size_t(side * 0x101), std::size_t{0x200001}, dib.size(), offset}) {
            for (const int shift : {0, 8, 16, 24})
                file.push_back(static_cast<std::uint8_t>(word >> shift));
        }
        data.insert(data.end(), dib.begin(), dib.end());
    }
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

TEST(icons, draw_the_largest_whole_entry_that_fits) {
    byte_buffer file = ico_file({{8, red}, {16, blue}});
    const auto drawn = [&](surface_kind kind, int side) {
        return painted(kind, {side, side}, white, [&](graphics& g) {
            g.draw_image(rect(size{side, side}), icon_image::from_ico(file));
        });
    };
    for (const surface_kind kind : surface_kinds) {
        // The 16 x 16 entry is centred with 2 pixels around it, and its transparent top row moves
        // the blue down to 3. At 10 only the 8 x 8 entry fits. At 4 none does, and the smaller one
        // is shrunk to the full width.
        EXPECT_EQ(bounds_of(*drawn(kind, 20), blue), rect(2, 3, 17, 17));
        EXPECT_EQ(bounds_of(*drawn(kind, 10), red), rect(1, 2, 8, 8));
        EXPECT_EQ(bounds_of(*drawn(kind, 4), red).columns(), (span{0, 3}));
    }
    // One byte less makes the last entry incomplete, so the 8 x 8 one is drawn at its own size in
    // the middle of 20 x 20.
    file.pop_back();
    EXPECT_EQ(bounds_of(*drawn(surface_kind::device_context, 20), red), rect(6, 7, 13, 13));
}

TEST(icons, leave_the_transparency_around_them) {
    const auto target = picture_of<argb_bitmap>({10, 10}, {transparent_white});
    bitmap_graphics(*target).draw_image(target->bounds(), icon_image::from_ico(ico_file({{8, red}})));
    // Row 1 is the icon's transparent top row, so the target's colour stays. Row 5 keeps it only
    // in the one column at each side of the icon.
    EXPECT_EQ(row_text(*target, 1, transparent_white), "##########");
    EXPECT_EQ(row_text(*target, 5, transparent_white), "#........#");
    EXPECT_EQ(pixel_at(*target, {5, 5}), red);
}

TEST(icons, survive_truncation_and_damage) {
    const byte_buffer whole = ico_file({{8, red}, {16, blue}});
    // Lends only its bounds to the drawing. It exists before the objects are counted, so it does
    // not disturb the comparison at the end.
    const auto target = picture_of<argb_bitmap>({20, 20}, {transparent_white});
    const int objects_before = gdi_object_count();
    const auto show = [&](const byte_buffer& file) {
        // A null icon is an accepted outcome for a damaged file; whatever is returned must be
        // drawable on every surface.
        if (const auto icon = icon_image::from_ico(file)) {
            for (const surface_kind kind : surface_kinds)
                painted(kind, {20, 20}, white, [&](graphics& g) { g.draw_image(target->bounds(), icon); });
        }
    };
    for (std::size_t length = 0; length < whole.size(); length += 7)
        show({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)});
    std::minstd_rand random(1);
    for (int round = 0; round < 200; ++round) {
        byte_buffer damaged = whole;
        damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        show(damaged);
    }
    EXPECT_EQ(gdi_object_count(), objects_before);
}

} // namespace
} // namespace gfx::testing
