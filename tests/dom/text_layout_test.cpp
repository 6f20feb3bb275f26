#include "boxes.h"

#include "dom/text_block.h"

#include <numeric>

namespace {

using namespace test;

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

dom::text_block& text_of(box_page& page, std::string_view selector) {
    return *page[selector].as_text_block();
}

TEST(line_layout, breaks_between_boxes_and_aligns_each_line) {
    const std::string paragraph = "<p id=p style='margin:0;width:150px;text-align:";
    box_page left(paragraph + "left'>" + images(3) + "</p>");
    EXPECT_EQ(left.corners_of("img"), (std::vector<gfx::point>{{0, 0}, {60, 0}, {0, 40}}));
    EXPECT_EQ(left.content_box_of("#p"), box(0, 0, 150, 80));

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
    box_page page("{width:200px;overflow:hidden}[<p id=p style='margin:0;white-space:nowrap'>" +
                  std::string(100000, 'x') + "</p>]");
    const dom::text_block& text = text_of(page, "#p");
    ASSERT_FALSE(text.runs.empty());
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
        std::vector<int> covered(length);
        for (const dom::text_run& run : text.runs) {
            for (int i = run.start; i < run.end(); ++i)
                ++covered[i];
        }
        EXPECT_EQ(covered, std::vector<int>(length, 1)) << content;
        EXPECT_EQ(text.text().back() == L'.' || text.text().ends_with(L"cd"), true);
    }
}

TEST(line_layout, breaks_after_a_character_outside_the_basic_plane) {
    box_page page("<p id=p style='margin:0'>\xf0\x9f\x98\x80<br>a</p>");
    EXPECT_EQ(text_of(page, "#p").lines.size(), 2u);
    box_page joined("<p id=p style='margin:0'>\xf0\x9f\x98\x80\xf0\x9f\x98\x80 a</p>");
    EXPECT_EQ(text_of(joined, "#p").lines.size(), 1u);
}

TEST(horizontal_flow, ends_promptly_when_nested_thirty_deep) {
    std::string nested;
    for (int i = 0; i < 30; ++i)
        nested += "{flow:horizontal}[{width:1*;height:5px} ";
    nested += "a{width:1*;height:5px}";
    nested += std::string(30, ']');
    box_page page(nested);
    EXPECT_EQ(page.content_box_of("#a").height(), 5);
    EXPECT_GT(page.content_box_of("#a").width(), 0);
}

TEST(line_layout, asks_for_no_room_for_blanks_that_the_lines_drop) {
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

    const int width = page.content_box_of("#b").width();
    box_page narrow("<p id=p style='margin:0;width:" + std::to_string(width) + "px'>x</p>");
    narrow["#p"].set_text(L"and\r\nand");
    narrow.flush();
    EXPECT_EQ(narrow["#p"].as_text_block()->lines.size(), 2u);
}

TEST(line_layout, lets_a_blank_hang_at_the_end_of_a_full_line) {
    box_page page("<p id=a style='float:left;margin:0'>x</p>");
    page["#a"].set_text(L" and ");
    page.flush();
    EXPECT_EQ(page["#a"].as_text_block()->lines.size(), 1u);
}

TEST(text_painting, paints_each_strip_as_a_whole_paint_does) {
    // Lines of three heights, and marks that reach below their line; a block out of sight above and below.
    const std::string body = "<div style='height:40px;background-color:red'></div>"
                             "<p style='margin:0;width:150px;font-size:12px'>one two <u>three four</u> five six "
                             "<span style='font-size:30px'>Seven</span> eight nine <i>ten eleven</i> twelve "
                             "<span style='font-size:20px;text-decoration:underline'>thirteen</span> fourteen fifteen "
                             "sixteen seventeen</p><div style='height:40px;background-color:blue'></div>";
    page text("p{color:black}", body);
    page empty("html{background-color:lime}", "");
    const picture whole = text.paint();
    const int bottom = text.box_of("p").bottom + 40;
    for (const int height : {1, 3, 17}) {
        for (int y = 30; y <= bottom; y += height) {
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
