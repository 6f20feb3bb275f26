/*
 * Paints small pictures through the GDI, bitmap, scroll and print surfaces and compares pixels,
 * clip boxes and device context state with what is expected. Many tests hand a lambda to
 * painted_on_white, which runs it on a white bitmap and returns the result to be read by pixel,
 * row or bounding box. Where the context itself is in question, the test keeps a memory_dc of its
 * own and asks GDI directly, past the surface. Inner blocks end a surface where its destructor
 * must have run before the next check.
 */
#include "gfx/print_graphics.h"
#include "gfx/svg/svg_image.h"
#include "pictures.h"

namespace gfx::testing {
namespace {

TEST(surface, gives_its_context_back_as_it_was_found) {
    dib_bitmap target({20, 20});
    const memory_dc dc(target.hbitmap());
    // Origin and alignment differ from GDI's defaults, so a surface that reset them instead of
    // restoring them would be caught. GetClipBox answers in logical units, so the clip in the
    // snapshot shows the window origin too.
    SetWindowOrgEx(dc.get(), 3, 4, nullptr);
    SetTextAlign(dc.get(), TA_RIGHT);
    // Fetched before the first snapshot, so that any GDI object made for it is already in the
    // count.
    font* face = font_cache::get_font("Arial", 100, false, false);
    const auto state = [&] {
        RECT clip;
        GetClipBox(dc.get(), &clip);
        return std::tuple(GetCurrentObject(dc.get(), OBJ_PEN), GetCurrentObject(dc.get(), OBJ_BRUSH),
                          GetCurrentObject(dc.get(), OBJ_FONT), GetTextAlign(dc.get()), from_win32(clip),
                          gdi_object_count());
    };
    const auto before = state();
    {
        graphics surface(dc.get());
        EXPECT_FALSE(surface.pop_clip());
        // Three levels are pushed and none is popped, which leaves the unwinding to the
        // destructor. Each offset moves the same rectangle one device pixel further, and the three
        // still overlap from (5, 4) to (7, 6).
        for (int level = 0; level < 3; ++level) {
            surface.set_pen(red, -3);
            surface.set_brush(green, hatch_style::cross);
            surface.select_font(face);
            surface.offset_origin({1, 1});
            EXPECT_TRUE(surface.push_clip({5, 5, 9, 9}));
        }
        surface.draw_dashes_horizontal({0, 0, 19, 0}, red, 2, 6);
        surface.fill_dotted({0, 0, 9, 9}, red);
        for (int shade = 0; shade < 12; ++shade)
            surface.fill_rect({0, 0, 1, 1}, css::rgb(shade, 0, 0));
        // The origin is counted as the window origin: it was (3, 4), and three offsets of (1, 1)
        // each take one away, which gives (0, 1).
        EXPECT_EQ(surface.origin(), (point{0, 1}));
    }
    EXPECT_EQ(state(), before);
}

TEST(surface, fills_inclusive_rectangles) {
    // Both ends belong to a rect, so this one has 4 columns and 3 rows. Inverting is among the
    // ways because it turns the white background black.
    const rect area{2, 1, 5, 3};
    const std::function<void(graphics&)> ways[] = {
        [&](graphics& g) { g.fill_rect(area, black); },
        [&](graphics& g) { g.fill_rect(area, css::color_invert); },
        [&](graphics& g) { g.invert_rect(area); },
        [&](graphics& g) { g.gradient_fill(area, black, black, black, black); },
        [&](graphics& g) { g.draw_frame_3d(area, black, black, black); },
        [&](graphics& g) {
            g.set_pen(css::color_unset);
            g.set_brush(black);
            g.draw_rect(area);
        },
        [&](graphics& g) {
            // The fill is larger than the area, so the bounds found afterwards are those of the
            // clip.
            const scoped_clip clip(g, area);
            EXPECT_EQ(g.clip_box(), area);
            g.fill_rect({0, 0, 7, 7}, black);
        },
    };
    for (const auto& paint : ways)
        EXPECT_EQ(bounds_of(*painted_on_white({8, 8}, paint), black), area) << &paint - ways;
}

TEST(surface, paints_nothing_without_a_color_a_period_or_room) {
    const auto result = painted_on_white({8, 8}, [](graphics& g) {
        g.fill_rect({0, 0, 7, 7}, css::color_unset);
        g.fill_rect({0, 0, 7, 7}, css::color_transparent);
        // Neither dash nor period has a length here, so there is no step by which to advance along
        // the line.
        g.draw_dashes_vertical({0, 0, 7, 7}, red, 0, 0);
        g.draw_image({0, 0, 7, 7}, nullptr);
        // Left and top lie beyond right and bottom, so this clip holds no pixel. It stays in force
        // until the lambda ends and therefore comes last.
        const scoped_clip inside_out(g, {6, 6, 1, 1});
        g.fill_rect({0, 0, 7, 7}, red);
    });
    EXPECT_THAT(pixels_of(*result), Each(white));
}

TEST(surface, spreads_dashes_between_flush_ends) {
    // Dashes of 2 with a period of 6 fit 20 pixels exactly. At 23, the 3 spare pixels widen the
    // gaps to 4, 5 and 6, so that the last dash still ends on the last pixel. Lengths 3 and 1 have
    // no room for two dashes and a gap and are painted solid.
    for (const std::string expected : {"##....##....##....##", "##....##.....##......##", "###", "#"}) {
        const int length = static_cast<int>(expected.size());
        const auto across = painted_on_white({length, 1}, [&](graphics& g) {
            g.draw_dashes_horizontal({0, 0, length - 1, 0}, red, 2, 6);
        });
        const auto down = painted_on_white({1, length}, [&](graphics& g) {
            g.draw_dashes_vertical({0, 0, 0, length - 1}, red, 2, 6);
        });
        EXPECT_EQ(row_text(*across, 0, red), expected);
        // A picture one pixel wide and one that is one pixel high list their pixels in the same
        // order, so the two directions compare directly.
        EXPECT_EQ(pixels_of(*down), pixels_of(*across));
    }
}

TEST(surface, paints_the_zero_bits_of_patterns) {
    // Red goes where the logical x + y is even. Moved right by one, that is columns 1 and 3 in the
    // first row and 2 and 4 in the second.
    const auto filled = painted_on_white({6, 2}, [](graphics& g) {
        g.offset_origin({1, 0});
        g.fill_dotted({0, 0, 3, 1}, red);
    });
    EXPECT_EQ(row_text(*filled, 0, red), ".#.#..");
    EXPECT_EQ(row_text(*filled, 1, white), "##.#.#");

    // The frame reaches one pixel outside its rectangle: on row 4 it takes columns 1 and 2 and
    // columns 6 and 7, and leaves 3 to 5 free of red.
    const auto framed = painted_on_white({9, 9}, [](graphics& g) { g.draw_dotted_frame({2, 2, 6, 6}, red, 1, {}); });
    EXPECT_EQ(row_text(*framed, 1, red), ".#######.");
    EXPECT_EQ(row_text(*framed, 4, red), ".##...##.");
}

TEST(surface, gives_the_corners_of_a_frame_to_the_dark_color) {
    // Red takes the top and left edges and blue the right and bottom ones. The top right and
    // bottom left pixels belong to both, and blue wins.
    const auto result = painted_on_white({3, 3}, [](graphics& g) { g.draw_frame_3d({0, 0, 2, 2}, red, blue, green); });
    EXPECT_THAT(pixels_of(*result), ElementsAre(red, red, blue, red, green, blue, blue, blue, blue));
}

TEST(surface, runs_gradients_along_the_axis_on_which_the_corners_differ) {
    const auto gradient = [](css::color top_right, css::color bottom_left) {
        return painted_on_white({9, 9}, [&](graphics& g) {
            g.gradient_fill({0, 0, 8, 8}, red, top_right, blue, bottom_left);
        });
    };
    // With both top corners red the color runs downwards, and pure red is left only in row 0. With
    // both left corners red it runs to the right, and only column 0 stays red.
    EXPECT_EQ(bounds_of(*gradient(red, blue), red), rect(0, 0, 8, 0));
    EXPECT_EQ(bounds_of(*gradient(blue, red), red), rect(0, 0, 0, 8));
    // Here the corners differ along both axes. The pixel need only come close to its corner's
    // green, as it is an interpolated value.
    EXPECT_GT(css::green_of(pixel_at(*gradient(green, black), {8, 0})), 200);
}

TEST(surface, resolves_system_and_averaged_colors) {
    EXPECT_EQ(resolve_color(0x123456), 0x123456u);
    EXPECT_EQ(resolve_color(css::system_color(COLOR_HIGHLIGHT)), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(resolve_color(css::color_invert), css::color_invert);
    EXPECT_EQ(resolve_color(css::color_transparent),
              average_color(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DFACE)));
    // Each channel is halved on its own and rounded down: 255 and 0 give 127, 1 and 2 give 1, and
    // nothing carries over into a neighboring channel.
    EXPECT_EQ(average_color(RGB(255, 1, 10), RGB(0, 2, 20)), RGB(127, 1, 15));
}

// The surface skips setting what it knows its context holds; each of these changes the context behind its back.
TEST(surface, sets_its_text_color_and_clip_again_after_the_context_changed) {
    dib_bitmap target({20, 20});
    const memory_dc dc(target.hbitmap());
    const auto text_color = [&] { return GetTextColor(dc.get()); };
    const auto clip = [&] {
        RECT box;
        GetClipBox(dc.get(), &box);
        return from_win32(box);
    };

    // A host's context may hold any colour and background mode to begin with.
    SetTextColor(dc.get(), red);
    SetBkMode(dc.get(), OPAQUE);
    graphics surface(dc.get());
    EXPECT_EQ(GetBkMode(dc.get()), TRANSPARENT);
    surface.set_text_color(red);
    SetTextColor(dc.get(), blue);
    surface.set_text_color(black);
    EXPECT_EQ(text_color(), black);

    // A restore brings back the colour of the level that was saved.
    surface.set_text_color(red);
    surface.push_clip({2, 2, 9, 9});
    surface.set_text_color(green);
    surface.pop_clip();
    EXPECT_EQ(text_color(), red);
    // Green was the last color asked for, but the pop has put red back. A surface that still
    // believed in green would skip this call and leave the text red.
    surface.set_text_color(green);
    EXPECT_EQ(text_color(), green);

    // Whoever takes the context may change its colour, background mode and clip.
    EXPECT_EQ(surface.clip_box(), clip());
    const HDC lent = surface.dc();
    SetTextColor(lent, blue);
    SetBkMode(lent, OPAQUE);
    // GDI leaves out the right and bottom edges, so this clip keeps pixels 1 to 5.
    IntersectClipRect(lent, 1, 1, 6, 6);
    // This is the color set before the context was lent, so the surface has to have dropped what
    // it knew, or blue would remain.
    surface.set_text_color(green);
    EXPECT_EQ(text_color(), green);
    EXPECT_EQ(GetBkMode(dc.get()), TRANSPARENT);
    EXPECT_EQ(surface.clip_box(), clip());

    // A clip pushed inside, and the origin, move the box; a pop brings the outer one back.
    const rect outer = surface.clip_box();
    {
        const scoped_clip inner(surface, {2, 2, 3, 3});
        EXPECT_EQ(surface.clip_box(), rect(2, 2, 3, 3));
        surface.offset_origin({1, 1});
        EXPECT_EQ(surface.clip_box(), clip());
    }
    // The pop undoes the inner offset along with the clip. If the offset stayed, the outer box of
    // 1 to 5 would read 0 to 4.
    EXPECT_EQ(surface.clip_box(), outer);
    EXPECT_EQ(surface.clip_box(), clip());
}

TEST(surface, fills_in_as_many_colors_as_it_is_asked) {
    const auto result = painted_on_white({12, 2}, [](graphics& g) {
        // The second round adds 100 to green, so all 24 colors are different, and a surface that
        // keeps only some of its brushes has to replace them on the way. Pixel (0, 1) is then
        // painted over, which is why the loop below skips it.
        for (int round = 0; round < 2; ++round) {
            for (int x = 0; x < 12; ++x)
                g.fill_rect({x, round, x, round}, css::rgb(x * 20, round * 100, 255 - x * 20));
        }
        g.fill_rect({0, 1, 0, 1}, css::system_color(COLOR_HIGHLIGHT));
    });
    EXPECT_EQ(pixel_at(*result, {0, 1}), GetSysColor(COLOR_HIGHLIGHT));
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(pixel_at(*result, {x, 0}), css::rgb(x * 20, 0, 255 - x * 20));
        if (x > 0) {
            EXPECT_EQ(pixel_at(*result, {x, 1}), css::rgb(x * 20, 100, 255 - x * 20));
        }
    }
}

TEST(bitmap_surface, inverts_colors_and_keeps_transparency) {
    // The single value is repeated for both pixels. Only the second is inverted, and its
    // transparency of 100 must not be inverted with the color.
    const auto target = picture_of<argb_bitmap>({2, 1}, {with_alpha(red, 100)});
    bitmap_graphics(*target).invert_rect({1, 0, 1, 0});
    EXPECT_THAT(pixels_of(*target), ElementsAre(with_alpha(red, 100), with_alpha(green | blue, 100)));
}

TEST(scroll_surface, paints_a_device_bitmap_that_is_copied_back) {
    const auto buffer = ddb_bitmap::create_compatible({2, 1});
    {
        // The first image pixel is transparent and lets the red fill through; the second is opaque
        // blue. The block ends the surface before the buffer is used as a source.
        scroll_graphics surface(*buffer);
        surface.fill_rect({0, 0, 1, 0}, red);
        surface.draw_image({0, 0, 1, 0}, picture_of<argb_bitmap>({2, 1}, {transparent_black, blue}));
    }
    const auto result = painted_on_white({3, 1}, [&](graphics& g) { buffer->blit(g, {1, 0}, buffer->bounds()); });
    EXPECT_THAT(pixels_of(*result), ElementsAre(white, red, blue));
}

TEST(print_surface, prints_the_part_of_a_picture_or_a_line_that_lies_on_the_page) {
    // A page prints exactly its rows, so what crosses its edge is whole on no page: each prints its part.
    const auto picture = picture_of<argb_bitmap>({2, 2}, {red});
    const struct {
        span rows;
        bool on_page, below_page;
    } cases[] = {
        {{10, 20}, true, false}, {{90, 110}, true, false}, {{150, 160}, false, false}, {{50, 160}, true, false}};
    for (const auto& [rows, on_page, below_page] : cases) {
        const auto page = painted_on_white({4, 200}, [&](graphics& g) {
            print_graphics printer(g.dc());
            printer.set_page_rect({0, 0, 3, 99});
            printer.set_origin({});
            printer.draw_image(rect::from_spans({0, 3}, rows), picture);
            EXPECT_TRUE(printer.draw_text_run({0, 50}, L" "));
            EXPECT_TRUE(printer.draw_text_run({0, 101}, L" "));
            EXPECT_TRUE(printer.draw_text_run({0, 0}, L" "));
            EXPECT_FALSE(printer.draw_text_run({0, 300}, L" "));
            EXPECT_FALSE(printer.draw_text_run({0, -100}, L" "));
        });
        // Both probes are held to their side of the page's end. Rows 90 to 110 are looked at in
        // row 91 and row 109, while rows 150 to 160, wholly below the page, are probed at 99 and
        // 159.
        EXPECT_EQ(pixel_at(*page, {1, std::min(rows.first + 1, 99)}) != white, on_page) << rows.first;
        EXPECT_EQ(pixel_at(*page, {1, std::max(rows.last - 1, 100)}) != white, below_page) << rows.first;
    }
}

TEST(print_surface, clips_to_the_page_and_restores_the_context) {
    painted_on_white({20, 20}, [](graphics& g) {
        {
            print_graphics printer(g.dc());
            printer.set_page_rect({0, 0, 10, 10});
            printer.set_origin({0, 100});
            // The page's top left corner takes the logical position (0, 100). The page rectangle
            // leaves out its right and bottom edges, so 10 by 10 reads back as 0 to 9 and 100 to
            // 109.
            EXPECT_EQ(printer.clip_box(), rect(0, 100, 9, 109));
        }
        EXPECT_EQ(g.clip_box(), rect(0, 0, 19, 19));
    });
}

TEST(print_surface, prints_pictures_with_alpha_on_a_device_that_cannot_blend_them) {
    // A Windows metafile records no alpha blending, as some printers do none; what shows through is the paper.
    constexpr std::string_view drawing = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                                         "<rect width='2' height='4' fill='#0000FF'/></svg>";
    // Both pictures are opaque blue on the left half and fully transparent on the right. The
    // bitmap's transparent pixel is red underneath, so ignoring its alpha would show.
    const tool::handle<image> pictures[] = {
        sniff_svg({reinterpret_cast<const std::uint8_t*>(drawing.data()), drawing.size()}),
        picture_of<argb_bitmap>({2, 1}, {blue, with_alpha(red, 255)}),
    };
    for (const tool::handle<image>& picture : pictures) {
        const HDC recording = CreateMetaFileW(nullptr);
        {
            // The printer has to be gone before CloseMetaFile, which ends the recording context it
            // draws on.
            print_graphics printer(recording);
            printer.set_page_rect({0, 0, 3, 3});
            printer.draw_image({0, 0, 3, 3}, picture.get());
        }
        const HMETAFILE recorded = CloseMetaFile(recording);
        const auto page = painted_on_white({4, 4}, [&](graphics& g) { PlayMetaFile(g.dc(), recorded); });
        DeleteMetaFile(recorded);
        EXPECT_EQ(row_text(*page, 1, blue), "##..");
        EXPECT_EQ(row_text(*page, 1, white), "..##");
    }
}

} // namespace
} // namespace gfx::testing
