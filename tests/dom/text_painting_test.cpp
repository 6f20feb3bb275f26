/*
 * Checks painted text pixel by pixel: decorations, soft hyphens, dots where a line is cut off,
 * borders of inline elements and repainted strips. Most tests paint a second page that shows the
 * expected result by plainer means and compare the pictures, or search one picture for ink of a
 * given colour. Both work only while the pages share the same font, size and margins, which the
 * common sheet sets.
 */
#include "boxes.h"

namespace {

using namespace test;

constexpr std::string_view text_sheet = "p { margin: 0; font-family: Arial; font-size: 16px; color: black; }";

/// The rows in which every pixel of `columns` has the colour.
std::vector<int> full_rows(const picture& shown, gfx::span columns, gfx::span rows, css::color color) {
    std::vector<int> found;
    for (int y = rows.first; y <= rows.last; ++y) {
        bool is_full = true;
        for (int x = columns.first; x <= columns.last && is_full; ++x)
            is_full = shown.at({x, y}) == color;
        if (is_full)
            found.push_back(y);
    }
    return found;
}

TEST(text_painting, draws_the_decorations_of_the_element_and_of_its_ancestors) {
    box_page page(
        "<p style='text-decoration:line-through'>mmmm <span style='text-decoration:underline'>mmmm</span></p>",
        text_sheet);
    const picture shown = page.paint();
    const gfx::rect line = page.content_box_of("p");
    const gfx::rect span = page.content_box_of("span");
    // Letters leave gaps between them, so only a drawn line fills a row from end to end. The
    // columns stop short of the span to keep its underline out.
    const std::vector<int> struck = full_rows(shown, {line.left + 1, span.left - 4}, line.rows(), black);
    const std::vector<int> both = full_rows(shown, {span.left + 1, span.right - 1}, line.rows(), black);
    ASSERT_EQ(struck.size(), 1u);
    ASSERT_EQ(both.size(), 2u);
    // Rows are found from the top down, so the front one is the ancestor's line, running on
    // through the span at the same height, and the back one is the underline.
    EXPECT_EQ(both.front(), struck.front());
    EXPECT_GT(both.back(), struck.front());
}

TEST(text_painting, shows_a_soft_hyphen_only_at_the_end_of_a_line) {
    const picture joined = box_page("<p>mmmm&shy;mmmm</p>", text_sheet).paint();
    EXPECT_EQ(joined, box_page("<p>mmmmmmmm</p>", text_sheet).paint());

    box_page broken("<p style='width:60px'>mmmm&shy;mmmm</p>", text_sheet);
    box_page plain("<p style='width:60px'>mmmm<br>mmmm</p>", text_sheet);
    // Equal boxes show that the soft hyphen broke the text into two lines as <br> does. Without
    // that, comparing the ink of the first lines would mean nothing.
    ASSERT_EQ(broken.content_box_of("p"), plain.content_box_of("p"));
    // Rows are counted inclusively, hence the 1 taken off: a box 36 high would give rows 0 to 17.
    const gfx::rect first_line{0, 0, 399, plain.content_box_of("p").height() / 2 - 1};
    const auto ink_right = [&](box_page& page) {
        const picture shown = page.paint();
        // Stays -1 if the line shows no ink.
        int right = -1;
        for (int y = first_line.top; y <= first_line.bottom; ++y)
            for (int x = 0; x < 100; ++x)
                if (shown.at({x, y}) != white)
                    right = std::max(right, x);
        return right;
    };
    EXPECT_GT(ink_right(broken), ink_right(plain));
}

TEST(text_painting, ends_a_line_that_passes_the_box_with_dots_inside_it) {
    constexpr std::string_view words = "mmmm nnnn oooo pppp qqqq";
    const std::string cut_off = "width:100px;white-space:nowrap;text-overflow:ellipsis;overflow:hidden";
    const picture cut = box_page("<p style='" + cut_off + "'>" + std::string(words) + "</p>", text_sheet).paint();
    EXPECT_LE(cut.bounds_of(black).right, 99);

    // The line shows the start of the text, and three dots right after it.
    bool shows_start_and_dots = false;
    // Where the cut falls depends on the widths of the glyphs, so each length of the start is
    // tried until one gives the same picture.
    for (std::size_t kept = 0; kept <= words.size() && !shows_start_and_dots; ++kept) {
        std::string shown;
        // A no-break space neither collapses nor lets a line end, so the expected text shows every
        // unit that was kept.
        for (const char unit : words.substr(0, kept))
            shown += unit == ' ' ? std::string("&nbsp;") : std::string(1, unit);
        shows_start_and_dots =
            box_page("<p style='white-space:nowrap'>" + shown + "...</p>", text_sheet).paint() == cut;
    }
    EXPECT_TRUE(shows_start_and_dots);

    // Right to left, the block stands at the right, and the dots at its left end.
    const picture mirrored =
        box_page("<p style='direction:rtl;" + cut_off + "'>" + std::string(words) + "</p>", text_sheet).paint();
    const gfx::rect ink = mirrored.bounds_of(black);
    // The block of 100 pixels ends at the right edge of a page 400 wide, so it begins at 300.
    EXPECT_GE(ink.left, 300);
    const picture dots = box_page("<p>...</p>", text_sheet).paint();
    const gfx::rect dot_ink = dots.bounds_of(black);
    for (int x = dot_ink.left; x <= dot_ink.right; ++x) {
        // Lines up the left edges of both inks: if the dots alone began at 1 and the cut line at
        // 301, column 1 would be compared with column 301.
        for (int y = dot_ink.top; y <= dot_ink.bottom; ++y)
            ASSERT_EQ(mirrored.at({ink.left + x - dot_ink.left, y}), dots.at({x, y})) << x << ", " << y;
    }
}

TEST(text_painting, cuts_a_run_against_the_direction_of_its_block_where_it_overflows) {
    // A file name in a right-to-left block overflows at the left: the dots stand there, and what follows them is the
    // end of the name as it stands, in its order.
    constexpr std::string_view name = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::string cut_off = "width:100px;white-space:nowrap;text-overflow:ellipsis;overflow:hidden";
    const picture cut =
        box_page("<p style='direction:rtl;" + cut_off + "'>" + std::string(name) + "</p>", text_sheet).paint();
    ASSERT_GE(cut.bounds_of(black).left, 300);

    std::optional<std::size_t> kept;
    // The expected line is ordinary left-to-right text, set to the right in the same columns 300
    // to 399. A match therefore proves both the dots' place and the order of the letters.
    for (std::size_t count = 1; count < name.size() && !kept; ++count) {
        const std::string shown = "..." + std::string(name.substr(name.size() - count));
        const std::string aligned = "margin-left:300px;width:100px;white-space:nowrap;text-align:right";
        if (box_page("<p style='" + aligned + "'>" + shown + "</p>", text_sheet).paint() == cut)
            kept = count;
    }
    EXPECT_TRUE(kept.has_value()) << "the line shows dots, then the end of the name";
    // With no match, 0 stands in and this check fails as well.
    EXPECT_GE(kept.value_or(0), 5u) << "as many as the room holds";

    // The mirror: a right-to-left word in a left-to-right block keeps the letters that stand at its left, its last.
    const std::wstring word = L"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u05D8\u05D9\u05DB\u05DC\u05DE"
                              L"\u05E0\u05E1\u05E2\u05E4\u05E6\u05E7\u05E8\u05E9\u05EA";
    // Writes each unit as a decimal reference, so U+05D0 becomes &#1488; and the markup stays
    // plain ASCII. This suits characters of a single unit, as these are.
    const auto entities = [](std::wstring_view text) {
        std::string markup;
        for (const wchar_t unit : text)
            markup += "&#" + std::to_string(static_cast<int>(unit)) + ";";
        return markup;
    };
    const picture mirrored = box_page("<p style='" + cut_off + "'>" + entities(word) + "</p>", text_sheet).paint();
    ASSERT_GT(mirrored.count_of(black), 0);
    // Left of the dots stand the very pixels that the whole word shows there.
    const picture whole = box_page("<p style='white-space:nowrap'>" + entities(word) + "</p>", text_sheet).paint();
    const gfx::rect dot_ink = box_page("<p>...</p>", text_sheet).paint().bounds_of(black);
    // The dots come last, so the distance between the right edges of both inks is how far they
    // were moved. If they ended at 11 alone and at 97 here, they would start at 86.
    const int dots_start = mirrored.bounds_of(black).right - dot_ink.right;
    EXPECT_GT(dots_start, 50);
    EXPECT_LE(mirrored.bounds_of(black).right, 99);
    for (int x = 0; x < dots_start; ++x) {
        for (int y = 0; y < 30; ++y)
            ASSERT_EQ(mirrored.at({x, y}), whole.at({x, y})) << x << ", " << y;
    }
}

TEST(text_painting, borders_an_inline_element_at_its_first_and_its_last_fragment_only) {
    box_page page("<p style='width:50px'><span style='border-left:3px solid red;border-right:3px solid blue'>"
                  "mm mm mm</span></p>",
                  text_sheet);
    const picture shown = page.paint();
    // The box is too narrow for two of the words side by side, so the span takes three lines.
    const int line_height = page.content_box_of("p").height() / 3;
    ASSERT_GT(line_height, 10);
    const gfx::rect left = shown.bounds_of(red), right = shown.bounds_of(blue);
    EXPECT_EQ(left.width(), 3);
    EXPECT_EQ(right.width(), 3);
    EXPECT_LT(left.bottom, line_height);
    EXPECT_GE(right.top, 2 * line_height);
}

TEST(text_painting, paints_each_strip_as_a_whole_paint_does) {
    // Lines of three heights, and marks that reach below their line; a block out of sight above and below.
    const std::string body = "<div style='height:40px;background-color:red'></div>"
                             "<p style='margin:0;width:150px;font-size:12px'>one two <u>three four</u> five six "
                             "<span style='font-size:30px'>Seven</span> eight nine <i>ten eleven</i> twelve "
                             "<span style='font-size:20px;text-decoration:underline'>thirteen</span> fourteen fifteen "
                             "sixteen seventeen</p><div style='height:40px;background-color:blue'></div>";
    page text("p{color:black}", body);
    // Lime occurs nowhere in the text page, so a pixel that a repaint leaves untouched shows up as
    // a difference.
    page empty("html{background-color:lime}", "");
    const picture whole = text.paint();
    const int bottom = text.box_of("p").bottom + 40;
    // The heights divide the lines at ever different rows, so strips begin and end in the middle
    // of glyphs and underlines.
    for (const int height : {1, 3, 17}) {
        for (int y = 30; y <= bottom; y += height) {
            // Each strip starts from a fresh picture, so nothing painted by the one before can
            // hide a gap.
            picture strip = empty.paint();
            text.repaint(strip, gfx::rect({0, y}, gfx::size{200, height}));
            for (int row = y; row < y + height; ++row) {
                for (int x = 0; x < 200; ++x)
                    ASSERT_EQ(strip.at({x, row}), whole.at({x, row}))
                        << x << ", " << row << " of " << y << "+" << height;
            }
        }
    }
}

} // namespace
