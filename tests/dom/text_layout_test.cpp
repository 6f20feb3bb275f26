/*
 * Checks how the engine divides text and inline boxes into lines and runs, where it places them,
 * and how positions in the text answer steps and points. The tests build pages from markup,
 * replace text through `set_text` where exact blanks or breaks matter, then read a block's `lines`
 * and `runs` or the boxes of its elements. The runs lie in one list of the block, and a line names
 * its first and its last by index. After a change of text, the page is flushed before the block's
 * own lines or runs are read.
 */
#include "boxes.h"

#include "dom/bookmark.h"
#include "dom/text_block.h"

#include <numeric>

namespace {

using namespace test;

// Aligned to the top, an image leaves no extra room for a baseline, so a line of images is exactly
// 40 pixels high and places can be counted in steps of 60 and 40.
constexpr const char* image = "<img style='width:60px;height:40px;vertical-align:top'>";

std::string images(int count) {
    std::string markup;
    for (int i = 0; i < count; ++i)
        markup += image;
    return markup;
}

std::vector<int> lefts_of(box_page& page, std::string_view selector) {
    std::vector<int> lefts;
    for (const gfx::rect& each : page.content_boxes_of(selector))
        lefts.push_back(each.left);
    return lefts;
}

// The selector must match an element that is a text block, since the pointer is followed
// unchecked. The reference is into the page, which has to outlive it.
dom::text_block& text_of(box_page& page, std::string_view selector) {
    return *page[selector].as_text_block();
}

TEST(line_layout, breaks_between_boxes_and_aligns_each_line) {
    const std::string paragraph = "<p id=p style='margin:0;width:150px;text-align:";
    box_page left(paragraph + "left'>" + images(3) + "</p>");
    // Two images take 120 of the 150 pixels and a third would need 180, so it opens a second line
    // at 40.
    EXPECT_EQ(left.corners_of("img"), (std::vector<gfx::point>{{0, 0}, {60, 0}, {0, 40}}));
    EXPECT_EQ(left.content_box_of("#p"), box(0, 0, 150, 80));

    // To the right, the first line moves by its slack of 30 and the lone third image by 90.
    // Centred lines stand one pixel left of half their slack: 30 / 2 gives 14, not 15, and 90 / 2
    // gives 44, not 45.
    const struct {
        const char* alignment;
        std::vector<int> lefts;
    } cases[] = {{"right", {30, 90, 90}}, {"center", {14, 74, 44}}};
    for (const auto& [alignment, lefts] : cases) {
        box_page page(paragraph + alignment + "'>" + images(3) + "</p>");
        EXPECT_EQ(lefts_of(page, "img"), lefts) << alignment;
    }
}

TEST(line_layout, flows_beside_a_float_and_below_it) {
    box_page page("{width:200px;height:200px;overflow:hidden}[{float:left;width:80px;height:50px}"
                  "<p style='margin:0'>" +
                  images(5) + "</p>]");
    // The float leaves 120 pixels, room for two images. The second line starts at 40, still above
    // the float's end at 50, so it is shortened too; the third starts at 80 and has the whole
    // width again.
    EXPECT_EQ(page.corners_of("img"), (std::vector<gfx::point>{{80, 0}, {140, 0}, {80, 40}, {140, 40}, {0, 80}}));
}

TEST(line_layout, gives_unbreakable_text_beside_a_float_one_place) {
    // Words that fit nowhere beside the float go below it, and stay there even where a later piece overflows too.
    for (const char* content :
         {"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", "wwwwwwwwwwwwwwww<b>wwwwwwwwwwwwwwwwwwwww</b>wwwww"}) {
        box_page page(std::string("{width:100px;overflow:hidden}[{float:left;width:30px;height:20px}"
                                  "<p id=p style='margin:0;white-space:nowrap'>") +
                      content + "</p>]");
        const dom::text_block& text = text_of(page, "#p");
        ASSERT_EQ(text.lines.size(), 1u) << content;
        // The float is 20 pixels high, so 20 is the first row below it. A single line also shows
        // that the overflow of a later piece opened no further one.
        EXPECT_EQ(text.lines[0].y, 20) << content;
    }
}

TEST(line_layout, lets_leading_blanks_beside_a_float_make_no_line) {
    // The float leaves no room beside it; blanks that collapse take none, so the words go below it as they would alone.
    for (const char* content : {"and", " and", " and ", "  and", " <b> and</b>"}) {
        box_page page(std::string("{width:30px}[{float:left;width:40px;height:20px}<p id=p style='margin:0'>") +
                      content + "</p>]");
        const dom::text_block& text = text_of(page, "#p");
        ASSERT_EQ(text.lines.size(), 1u) << content;
        EXPECT_EQ(text.lines[0].y, 20) << content;
    }
}

TEST(line_layout, holds_long_text_and_each_unit_in_one_run) {
    // The length is beyond what 16 bits hold, 65535, so offsets, lengths and widths kept in such a
    // type would wrap around here.
    box_page page("{width:200px;overflow:hidden}[<p id=p style='margin:0;white-space:nowrap'>" +
                  std::string(100000, 'x') + "</p>]");
    const dom::text_block& text = text_of(page, "#p");
    ASSERT_FALSE(text.runs.empty());
    // The sum leaves open how many runs the text is divided into; it only asks that their lengths
    // add up to the whole.
    const int units = std::accumulate(text.runs.begin(), text.runs.end(), 0,
                                      [](int sum, const dom::text_run& run) { return sum + run.length; });
    EXPECT_EQ(units, 100000);
    EXPECT_GT(text.runs.back().x + text.runs.back().width, 100000);
}

TEST(line_layout, keeps_every_unit_of_reordered_lines) {
    // A Hebrew word and a full stop, right to left; a word, Hebrew, digits and a stop left to right.
    for (const char* content : {"<p id=p dir=rtl>\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d.</p>",
                                "<p id=p>ab \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 12 \xd7\x90. cd</p>"}) {
        box_page page(content);
        const dom::text_block& text = text_of(page, "#p");
        const int length = static_cast<int>(text.text().size());
        // Counts for each unit the runs that hold it. A 0 is a lost unit and a 2 a doubled one,
        // which a mere sum of lengths would miss if both happened together.
        std::vector<int> covered(length);
        for (const dom::text_run& run : text.runs) {
            for (int i = run.start; i < run.end(); ++i)
                ++covered[i];
        }
        EXPECT_EQ(covered, std::vector<int>(length, 1)) << content;
        // Only the runs are put in the order shown. The text itself stays in the order of the
        // markup, so the first still ends with its stop and the second with "cd".
        EXPECT_EQ(text.text().back() == L'.' || text.text().ends_with(L"cd"), true);
    }
}

TEST(line_layout, breaks_after_a_character_outside_the_basic_plane) {
    // Such a character takes two units of UTF-16 text. The break after it must still give a second
    // line, and two of them in a row must not bring a break of their own.
    box_page page("<p id=p style='margin:0'>\xf0\x9f\x98\x80<br>a</p>");
    EXPECT_EQ(text_of(page, "#p").lines.size(), 2u);
    box_page joined("<p id=p style='margin:0'>\xf0\x9f\x98\x80\xf0\x9f\x98\x80 a</p>");
    EXPECT_EQ(text_of(joined, "#p").lines.size(), 1u);
}

TEST(horizontal_flow, ends_promptly_when_nested_thirty_deep) {
    std::string nested;
    // Each level opens one bracket, and the 30 are closed together below. A layout that measured
    // every level twice would measure the innermost 2^30 times, about a thousand million, and the
    // test would hardly end.
    for (int i = 0; i < 30; ++i)
        nested += "{flow:horizontal}[{width:1*;height:5px} ";
    nested += "a{width:1*;height:5px}";
    nested += std::string(30, ']');
    box_page page(nested);
    EXPECT_EQ(page.content_box_of("#a").height(), 5);
    EXPECT_GT(page.content_box_of("#a").width(), 0);
}

TEST(line_layout, asks_for_no_room_for_blanks_that_the_lines_drop) {
    // A float without a width is as wide as its content asks, so comparing the two widths compares
    // the room asked for.
    box_page page("a{float:left}[x] b{float:left}[x]");
    page["#a"].set_text(L" and ");
    page["#b"].set_text(L"and");
    EXPECT_EQ(page.content_box_of("#a").width(), page.content_box_of("#b").width());
    EXPECT_GT(page.content_box_of("#a").width(), 0);
}

TEST(line_layout, gives_the_line_feed_of_a_cr_lf_break_no_room) {
    // Text that a program broke with CR LF: the CR ends the line, and the LF opens the next as a blank would.
    box_page page("a{float:left}[x] b{float:left}[x]");
    page["#a"].set_text(L"and\r\nor");
    page["#b"].set_text(L"and\ror");
    EXPECT_EQ(page.content_box_of("#a").width(), page.content_box_of("#b").width());

    // This width is just what the lines of "and" and "or" need. If the LF took room at the start
    // of the second line, the second "and" would no longer fit beside it and a third line would
    // appear.
    const int width = page.content_box_of("#b").width();
    box_page narrow("<p id=p style='margin:0;width:" + std::to_string(width) + "px'>x</p>");
    narrow["#p"].set_text(L"and\r\nand");
    narrow.flush();
    EXPECT_EQ(narrow["#p"].as_text_block()->lines.size(), 2u);
}

TEST(line_layout, lets_a_blank_hang_at_the_end_of_a_full_line) {
    // The float asks for no room for the outer blanks, so the word fills its line completely. The
    // blank after it has to hang past the edge instead of opening a second line.
    box_page page("<p id=a style='float:left;margin:0'>x</p>");
    page["#a"].set_text(L" and ");
    page.flush();
    EXPECT_EQ(page["#a"].as_text_block()->lines.size(), 1u);
}

TEST(line_layout, keeps_an_empty_block_one_line_high_only_where_blanks_count) {
    // The last mode is written with capitals to show that the keyword is matched whatever its
    // case; `starts_with` does heed case, hence the two spellings in the test below.
    for (const std::string mode : {"normal", "nowrap", "pre", "prewrap", "Pre-Wrap"}) {
        box_page page("<p id=a style='margin:0;white-space:" + mode + "'></p>");
        const int expected = mode.starts_with("pre") || mode.starts_with("Pre") ? text_of(page, "#a").line_height : 0;
        EXPECT_EQ(page.content_box_of("#a").height(), expected) << mode;
    }
}

TEST(line_layout, breaks_after_closing_and_joining_marks_and_between_ideographs) {
    // At this size four letters take 28 pixels, so eight need 56 and cannot share a line of 40.
    // Two lines mean that a break was found after the mark; one means that there was none and the
    // text overflows.
    const struct {
        const wchar_t* text;
        std::size_t lines;
    } cases[] = {
        {L"aaaa)bbbb", 2},  {L"aaaa-bbbb", 2}, {L"aaaa/bbbb", 2},
        {L"aaaa\\bbbb", 2}, {L"aaaa!bbbb", 2}, {L"aaaa?bbbb", 2},
        {L"aaaa(bbbb", 1},  {L"aaaa,bbbb", 1}, {L"\x4E00\x4E01\x4E02\x4E03\x4E04\x4E05", 2},
    };
    for (const auto& [text, lines] : cases) {
        box_page page("<p id=a style='margin:0;width:40px;font-family:Arial;font-size:12px'>x</p>");
        page["#a"].set_text(text);
        page.flush();
        EXPECT_EQ(text_of(page, "#a").lines.size(), lines) << testing::PrintToString(std::wstring(text));
    }
}

/// The runs of each line, with their offsets, their widths and a bar after each line.
std::wstring lines_of(dom::text_block& block) {
    std::wstring shown;
    for (const dom::line_box& line : block.lines) {
        // `last_run` is the index of the last run itself, not one past it, so the loop includes
        // it.
        for (int i = line.first_run; i <= line.last_run; ++i) {
            const dom::text_run& run = block.runs[i];
            shown +=
                std::wstring(run.text()) + L"@" + std::to_wstring(run.x) + L"+" + std::to_wstring(run.width) + L" ";
        }
        shown += L"|";
    }
    return shown;
}

TEST(line_layout, breaks_where_the_white_space_and_clear_of_each_stretch_let_it) {
    // Each inline stretch decides for its own runs whether a line may end after them, and its `clear` holds from the
    // first of its runs on, however many lines the stretch takes.
    const struct {
        const char* markup;
        // A run reads text@x+width: "aaa@0+21" is followed by a blank at 21, 3 wide, then "bbb" at
        // 24. A blank where the line breaks has width 0, as at 45. The nowrap stretch runs on to
        // 66 although the box is 60 wide. In the second case the first line reaches 46, more than
        // the 40 pixels beside the float, because `clear` took the whole line below it.
        const wchar_t* lines;
    } cases[] = {
        {"<p id=a>aaa bbb <span style='white-space:nowrap'>ccc ddd eee</span> fff ggg "
         "<span style='white-space:pre'>hh  ii</span> jj<b> kk</b>ll mm</p>",
         L"aaa@0+21  @21+3 bbb@24+21  @45+0 |ccc@0+18  @18+3 ddd@21+21  @42+3 eee@45+21  @66+0 |fff@0+9  @9+3 "
         L"ggg@12+21  @33+3 hh@36+14  @50+3 ii@53+6  @59+0 |jj@0+6  @6+3 kk@9+14 ll@23+6  @29+3 mm@32+20 |"},
        {"{float:left;width:20px;height:30px}<p id=a>aa <span style='clear:left'>bb cc dd</span>"
         " ee <i>ff</i> <span style='clear:left'>gg</span> hh</p>",
         L"aa@0+14  @14+3 bb@17+14  @31+3 cc@34+12  @46+0 |dd@0+14  @14+3 ee@17+14  @31+3 ff@34+6  @40+3 "
         L"gg@43+14  @57+0 |hh@0+14 |"},
    };
    for (const auto& [markup, lines] : cases) {
        box_page page(std::string("{width:60px;overflow:hidden;font-family:Arial;font-size:12px}[") + markup + "]",
                      "p{margin:0} span,b,i{margin:0;padding:0}");
        EXPECT_EQ(lines_of(text_of(page, "#a")), lines) << markup;
    }
}

TEST(line_layout, gives_narrow_spaces_their_share_of_the_line_height) {
    box_page page("<p id=a style='margin:0;font-size:11px;line-height:18px'>x</p>");
    // The literal is split because a \x escape takes every hexadecimal digit that follows: in one
    // piece, the "b" after \x2004 would become part of the number.
    page["#a"].set_text(L"a\x2004"
                        L"b\x2005"
                        L"c\x2009"
                        L"d\x200B"
                        L"e");
    page.flush();
    const dom::text_block& text = text_of(page, "#a");
    ASSERT_EQ(text.line_height, 18);
    std::vector<int> widths;
    for (const dom::text_run& run : text.runs) {
        // Picks the runs that are a single special space; the letters have far lower codes. A
        // space joined to a letter's run would be left out, and the comparison would fail.
        if (run.text().size() == 1 && run.text().front() > 0x2000)
            widths.push_back(run.width);
    }
    EXPECT_EQ(widths, (std::vector{5, 4, 1, 0}));
}

TEST(line_layout, lowers_the_baseline_by_half_of_a_taller_line_height) {
    box_page plain("<p id=a style='margin:0'>abc</p>"), tall("<p id=a style='margin:0;line-height:40px'>abc</p>");
    const dom::text_block &low = text_of(plain, "#a"), &high = text_of(tall, "#a");
    EXPECT_EQ(high.line_height, 40);
    // If the text's own line height were 18, the taller line would add 22, and the baseline would
    // stand 11 lower.
    EXPECT_EQ(high.lines.front().baseline, low.lines.front().baseline + (40 - low.line_height) / 2);
    // A line height below the text's own has no effect: the block keeps the height it has without
    // one.
    box_page short_lines("<p id=a style='margin:0;line-height:2px'>abc</p>");
    EXPECT_EQ(text_of(short_lines, "#a").line_height, low.line_height);
}

TEST(line_layout, justifies_by_widening_the_blanks_one_pixel_a_pass) {
    box_page page("<p id=a style='margin:0;width:100px;text-align:justify'>aa bb cc dd ee ff gg hh ii jj kk</p>");
    const dom::text_block& text = text_of(page, "#a");
    ASSERT_EQ(text.lines.size(), 2u);
    for (std::size_t number = 0; number < text.lines.size(); ++number) {
        const dom::line_box& line = text.lines[number];
        int widened = 0, least = INT_MAX, most = 0;
        // Stops before the last run, which is checked on its own by where it ends.
        for (int i = line.first_run; i < line.last_run; ++i) {
            const dom::text_run& run = text.runs[i];
            const int added = run.width - run.natural_width;
            if (!run.text().ends_with(L' ')) {
                EXPECT_EQ(added, 0);
                continue;
            }
            widened += added;
            least = std::min(least, added);
            most = std::max(most, added);
        }
        // The last line keeps its natural blanks; the others share the slack evenly, the first ones taking more.
        if (number + 1 == text.lines.size()) {
            EXPECT_EQ(widened, 0);
        } else {
            EXPECT_GT(widened, 0);
            // Seven pixels over three blanks would be shared as 3, 2 and 2, so the shares never
            // differ by more than one.
            EXPECT_LE(most - least, 1);
            const dom::text_run& last = text.runs[line.last_run];
            EXPECT_EQ(last.x + last.width, 100);
        }
    }
}

TEST(text_positions, step_through_the_runs_and_answer_points_in_the_order_shown) {
    box_page page("<p id=a style='margin:0;width:120px'>abc <b>def</b> ghi jkl mno pqr stu</p>"
                  "<p id=r style='margin:0;direction:rtl'>x</p><p id=e style='margin:0'></p>");
    dom::text_block& text = text_of(page, "#a");
    ASSERT_EQ(text.lines.size(), 2u);
    dom::element& bold = page["b"];

    // Over the end of a run the step goes on at the start of the next; past the last it stays at the end.
    std::vector<dom::bookmark> steps{{&text, 2}};
    for (int i = 0; i < 4; ++i) {
        dom::bookmark place = steps.back();
        EXPECT_TRUE(text.step_forward(place));
        steps.push_back(place);
    }
    // After the blank at offset 3 comes the start of the bold element, not offset 4 of the block:
    // a bookmark names the element as well, and inside it the offsets begin again at 0.
    EXPECT_EQ(steps, (std::vector<dom::bookmark>{{&text, 2}, {&text, 3}, {&bold, 0}, {&bold, 1}, {&bold, 2}}));
    dom::bookmark end;
    text.to_last_position(end);
    EXPECT_EQ(end, (dom::bookmark{&text, static_cast<int>(text.text().size())}));
    dom::bookmark past = end;
    EXPECT_FALSE(text.step_forward(past));
    EXPECT_EQ(past, end);

    // Left of a line is its start; right of a line that wraps is before its break, right of the last the very end.
    const dom::line_box& first = text.lines.front();
    const dom::text_run& broken = text.runs[first.last_run];
    EXPECT_EQ(text.find_positioned_at(page.view(), {-5, 2}), (dom::bookmark{&text, 0}));
    // The run's last unit is the blank at which the line breaks, so the place before it is `end()
    // - 1`. Column 119 is the last of the 120.
    EXPECT_EQ(text.find_positioned_at(page.view(), {119, 2}), (dom::bookmark{&text, broken.end() - 1}));
    EXPECT_EQ(text.find_positioned_at(page.view(), {119, text.lines.back().y + 2}), end);

    // In a right-to-left run a step forward lowers the offset, and the ends of its range are exchanged.
    dom::text_block& mirrored = text_of(page, "#r");
    mirrored.set_text(L"\x05D0\x05D1\x05D2");
    page.flush();
    dom::bookmark inside{&mirrored, 1};
    EXPECT_TRUE(mirrored.step_forward(inside));
    EXPECT_EQ(inside.offset, 0);
    // The run of three letters covers offsets 0 to 3, so exchanged it starts at 3 and ends at 0.
    const std::optional<dom::bookmark_range> range = mirrored.run_range_at(1);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->start.offset, 3);
    EXPECT_EQ(range->end.offset, 0);

    dom::text_block& empty = text_of(page, "#e");
    // An empty block still gives a caret one line high. The rectangle counts from the block's own
    // corner: two paragraphs stand above this one, yet it begins at 0, 0.
    EXPECT_EQ(empty.caret_rect(page.view(), {&empty, 0}), gfx::rect({0, 0}, {2, empty.line_height}));
}

} // namespace
