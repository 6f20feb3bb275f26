/*
 * Exercises fonts and text on Windows GDI: choosing a face from a list, sharing handles,
 * measuring, hit testing and drawing. Fonts mostly come from `font_cache::get_font`, are selected
 * into a `graphics` and are checked through the GDI handle or the measured widths. The cache and
 * the font option outlive a single test, so handle counts are compared with a count taken at the
 * start, and the option is set back after use.
 */
#include "pictures.h"
#include "platform/options.h"

namespace gfx::testing {
namespace {

LOGFONTA description_of(font* face) {
    // Zeroed first, so a failed `GetObjectA` leaves an empty description and not stray memory.
    LOGFONTA description{};
    GetObjectA(face->handle(), sizeof description, &description);
    return description;
}

// Sizes are in tenths of a point, so the default of 120 is 12 points.
font* plain_font(const char* faces, int size = 120) {
    return font_cache::get_font(faces, size, false, false);
}

TEST(fonts, take_the_first_installed_family_of_the_list) {
    // If no name is installed, the last one is kept. The blank in " Tahoma" belongs to the name,
    // so that entry matches nothing. A generic name in any case of letters ends the search and
    // leaves the face empty.
    const std::pair<const char*, const char*> cases[] = {
        {"NoSuchFace,Tahoma", "Tahoma"},         {"Tahoma,NoSuchFace", "Tahoma"},
        {"NoSuchFace,NorThisOne", "NorThisOne"}, {"NoSuchFace, Tahoma,Last", "Last"},
        {"NoSuchFace,SANS-SERIF,Tahoma", ""},
    };
    for (const auto& [list, face] : cases)
        EXPECT_EQ(font_face_name(*plain_font(list)), face) << list;
    EXPECT_EQ(description_of(plain_font("Courier")).lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    // The height is negative because GDI then takes it as the height of the characters and not of
    // the cell. At 96 dpi a size of 100 gives -13.
    EXPECT_EQ(description_of(plain_font("Tahoma", 100)).lfHeight, -MulDiv(100, screen_dpi(), 720));
    EXPECT_EQ(plain_font("system")->handle(), GetStockObject(DEFAULT_GUI_FONT));
}

TEST(fonts, are_shared_by_description) {
    EXPECT_EQ(plain_font("Tahoma"), plain_font("Tahoma"));
    // Names that differ only in case are different fonts to the cache, even where GDI finds the
    // same face.
    EXPECT_NE(plain_font("Tahoma"), plain_font("tahoma"));
    EXPECT_NE(plain_font("Tahoma")->handle(), font_cache::get_font("Tahoma", 120, false, false, 900)->handle());

    font* unnamed = plain_font("", 1);
    // A size this small is raised, and asking for it again must still find the same font.
    EXPECT_GT(unnamed->size(), 1);
    EXPECT_EQ(plain_font("", 1), unnamed);
}

TEST(fonts, of_one_pixel_height_share_a_handle) {
    const int before = live_font_count();
    for (int size = 1000; size < 1100; ++size)
        EXPECT_EQ(plain_font("Tahoma", size)->size(), size);
    // Many sizes round to one pixel height. At 96 dpi the sizes 1000 to 1099 give heights of 133
    // to 147, which is 15 handles, and the limit is 13 + 2. Each font still reports the size it
    // was asked for.
    EXPECT_LE(live_font_count() - before, 100 * screen_dpi() / 720 + 2);
}

TEST(fonts, that_gdi_realizes_alike_share_a_handle) {
    const int before = live_font_count();
    for (int family = 0; family < 200; ++family) {
        const std::string list = "Missing" + std::to_string(family);
        font* made = plain_font(list.c_str(), 130);
        // The fonts remain separate, each with its own name; only the handle behind them is
        // shared.
        EXPECT_EQ(font_face_name(*made), list);
        EXPECT_EQ(made->handle(), plain_font("Missing", 130)->handle()) << list;
    }
    // One handle serves all 200 names, or none is added if an earlier test already made it.
    EXPECT_LE(live_font_count() - before, 1);
    EXPECT_NE(plain_font("Tahoma,Missing", 130)->handle(), font_cache::get_font("Tahoma", 130, true, false)->handle());
}

TEST(fonts, outside_the_cache_own_their_handle_and_follow_the_quality_option) {
    const int before = live_font_count();
    // 99 is not a value of the enumeration and must act as the default quality.
    for (const auto& [option, quality] : {std::pair{1, NONANTIALIASED_QUALITY}, {99, DEFAULT_QUALITY}}) {
        platform::options.fonts = static_cast<platform::font_quality>(option);
        // The option must be set before this line, as the quality is read from the finished
        // handle. The font dies at the end of each round, so the count is one above `before` both
        // times.
        font own("Tahoma", 80, true, false);
        EXPECT_EQ(font_face_name(own), "system");
        EXPECT_EQ(description_of(&own).lfQuality, quality);
        EXPECT_EQ(live_font_count(), before + 1);
    }
    // The option is global and would otherwise change the fonts made by later tests.
    platform::options.fonts = platform::font_quality::system_default;
    EXPECT_EQ(live_font_count(), before);
}

TEST(fonts, of_the_system_are_found_by_keyword) {
    const auto menu = system_font("system-menu");
    // Stops the test here, as the next lines read through the result.
    ASSERT_TRUE(menu);
    EXPECT_GT(menu->height, 0);
    EXPECT_FALSE(menu->face.empty());
    EXPECT_FALSE(system_font("System"));
}

TEST(text, is_measured_in_the_font_that_the_context_holds) {
    graphics screen;
    screen.select_font(plain_font("Tahoma", 100));
    const int small = screen.text_width(L"word");
    const int small_height = screen.text_metrics().height;
    // A line break is measured as a blank.
    EXPECT_EQ(screen.text_width(L"\n"), screen.text_width(L" "));
    EXPECT_EQ(screen.text_extent_narrow("word").width, small);
    {
        // The end of the block brings back the font selected before it, and the widths and metrics
        // measured afterwards must follow.
        const scoped_clip clip(screen, {0, 0, 9, 9});
        screen.select_font(plain_font("Tahoma", 300));
        EXPECT_GT(screen.text_width(L"word"), 2 * small);
    }
    EXPECT_EQ(screen.text_width(L"word"), small);
    EXPECT_EQ(screen.text_metrics().height, small_height);
    screen.select_font(plain_font("Tahoma", 300));
    EXPECT_GT(screen.text_width(L"another word"), 4 * small);
}

TEST(text, puts_its_font_into_the_context_before_anything_uses_it_there) {
    graphics screen;
    font* small = plain_font("Tahoma", 100);
    font* large = plain_font("Tahoma", 300);
    // Asks GDI itself which font the context holds, so it can disagree with what `graphics` has
    // recorded.
    const auto held_font = [&] { return GetCurrentObject(screen.dc(), OBJ_FONT); };
    screen.select_font(small);
    const int width = screen.text_width(L"word");
    screen.select_font(large);
    EXPECT_GT(screen.text_width(L"word"), 2 * width);
    screen.select_font(small);
    EXPECT_EQ(screen.text_width(L"word"), width);
    EXPECT_EQ(held_font(), small->handle());

    // A host may have drawn on the context with a font of its own.
    SelectObject(screen.dc(), GetStockObject(SYSTEM_FONT));
    // This font was already the selected one, so comparing with the recorded selection is not
    // enough: the context holds another by now.
    screen.select_font(small);
    EXPECT_EQ(held_font(), small->handle());

    screen.select_font(large);
    {
        const scoped_clip clip(screen, {0, 0, 9, 9});
        screen.select_font(small);
        EXPECT_EQ(held_font(), small->handle());
    }
    // Leaving the clip has to restore both the record and the context; either alone would let the
    // next text use the wrong font.
    EXPECT_EQ(screen.selected_font(), large);
    EXPECT_EQ(held_font(), large->handle());
}

TEST(text, hits_turn_at_the_middle_of_each_character) {
    graphics screen;
    screen.select_font(plain_font("Tahoma"));
    const std::wstring_view text = L"Wide ill";
    const auto hit = [&](int x) {
        const text_hit found = screen.char_at_x(text, x);
        return std::pair(found.index, found.trailing);
    };
    for (int index = 0; index < std::ssize(text); ++index) {
        // The widths of the text before and up to the character give its left edge and the edge of
        // the next one.
        const int left = screen.text_width(text.substr(0, index));
        const int right = screen.text_width(text.substr(0, index + 1));
        // For a character from 10 up to 18, pixel 14 already counts as the place after it and 13
        // still as the character itself. Its span is 10 to 17, as a span includes its last pixel.
        EXPECT_EQ(hit((left + right) / 2), std::pair(index + 1, true));
        EXPECT_EQ(hit((left + right) / 2 - 1), std::pair(index, false));
        EXPECT_EQ(screen.char_x_range(text, index), (span{left, right - 1}));
    }
    const int width = screen.text_width(text);
    EXPECT_EQ(hit(-1).first, 0);
    // The text has 8 characters, so a point past its end gives the index behind the last.
    EXPECT_EQ(hit(width).first, 8);
    // The index behind the last character has no width of its own and gets the last pixel column.
    EXPECT_EQ(screen.char_x_range(text, 8), (span{width - 1, width - 1}));
}

TEST(text, from_right_to_left_is_hit_in_visual_order) {
    graphics screen;
    screen.select_font(plain_font("Arial"));
    const std::wstring_view text = L"\x05D0\x05D1\x05D2";
    const span first = screen.char_x_range(text, 0, true);
    // The first letter in memory stands furthest right.
    EXPECT_GT(first.first, screen.char_x_range(text, 2, true).first);
    EXPECT_EQ(screen.char_at_x(text, first.first - 1, true).index, 0);
    // The left edge is the end of the text, so the index is the one behind the third letter.
    EXPECT_EQ(screen.char_at_x(text, 1, true).index, 3);
}

TEST(text, lands_at_its_logical_point) {
    const auto drawn = [](auto paint) {
        return pixels_of(*painted_on_white({60, 40}, [&](graphics& g) {
            g.select_font(plain_font("Tahoma"));
            g.set_text_color(black);
            // Everything is drawn at the logical origin, so a call that ignored the offset would
            // differ from the others.
            g.offset_origin({10, 5});
            // The first three calls place text by its baseline and the last two by its top left
            // corner. A baseline at the ascent puts the top at 0, so the results can be equal.
            paint(g, g.text_metrics().ascent);
        }));
    };
    const auto run = drawn([](graphics& g, int ascent) { g.draw_text_run({0, ascent}, L"a&b"); });
    // Without this check, calls that all draw nothing would pass as equal.
    EXPECT_THAT(run, ::testing::Not(Each(white)));
    EXPECT_EQ(drawn([](graphics& g, int ascent) { g.text_out({0, ascent}, L"a&b"); }), run);
    EXPECT_EQ(drawn([](graphics& g, int ascent) { g.text_out_narrow({0, ascent}, "a&b"); }), run);
    // The tiny rectangle must not clip the text, and the ampersand must appear as itself and not
    // as an underline.
    EXPECT_EQ(drawn([](graphics& g, int) { g.draw_text({0, 0, 1, 1}, 0, L"a&b"); }), run);
    EXPECT_EQ(drawn([](graphics& g, int) { g.draw_text_selected({}, L"a&b", 0, -1); }), run);
    EXPECT_THAT(drawn([](graphics& g, int ascent) { g.text_out({0, ascent}, L" a"); }), Each(white));
}

TEST(text, highlights_the_selected_characters) {
    span expected;
    const auto result = painted_on_white({80, 30}, [&](graphics& g) {
        g.select_font(plain_font("Tahoma"));
        // The selection from 1 up to 3 covers the two blanks, which have no strokes to hide the
        // highlight colour. It starts where "a" ends and stops one pixel before the "b".
        expected = {g.text_width(L"a"), g.text_width(L"a  ") - 1};
        g.draw_text_selected({}, L"a  b", 1, 3);
    });
    EXPECT_EQ(bounds_of(*result, GetSysColor(COLOR_HIGHLIGHT)).columns(), expected);
}

} // namespace
} // namespace gfx::testing
