#include "dom/text_block.h"
#include "product_behaviors/kinsoku_shori.h"
#include "product_behaviors/product_page.h"
#include "product_behaviors/small_behaviors.h"
#include "view/host/clipboard.h"

#include <gtest/gtest.h>

namespace product {
namespace {

/// Ten pixels to a unit; line ends take none.
int unit_widths(std::wstring_view text) {
    return static_cast<int>(std::ranges::count_if(text, [](wchar_t unit) { return unit != L'\r' && unit != L'\n'; })) *
           10;
}

TEST(kinsoku, breaks_where_the_rules_allow_and_a_line_fits) {
    const struct {
        const wchar_t* text;
        int width;
        const wchar_t* broken;
    } cases[] = {
        {L"abcd", 40, L"abcd"},
        {L"abcdefgh", 40, L"abcd\r\nefgh"},
        {L"abc\x3002"
         L"efgh",
         30,
         L"ab\r\nc\x3002"
         L"e\r\nfgh"}, // No line begins with a full stop.
        {L"ab\x300C"
         L"cdef",
         30,
         L"ab\r\n\x300C"
         L"cd\r\nef"}, // None ends with an opening bracket.
        {L"a\x6F22\x304B"
         L"bc",
         20, L"a\r\n\x6F22\x304B\r\nbc"},                               // A kanji keeps its kana.
        {L"\x300C\x300C\x300C\x300C", 20, L"\x300C\x300C\x300C\x300C"}, // No break is allowed at all.
        {L"a\xD83D\xDE00"
         L"b",
         20, L"a\r\n\xD83D\xDE00\r\nb"},    // Never inside a pair.
        {L"ab\ncdef", 20, L"ab\ncd\r\nef"}, // Lines that fit stay.
    };
    for (const auto& [text, width, broken] : cases)
        EXPECT_EQ(kinsoku_break_lines(text, width, unit_widths), broken) << testing::PrintToString(std::wstring(text));
}

TEST(kinsoku, wraps_at_the_first_paint_in_the_element_font) {
    test::product_page page("#k { behavior: kinsoku-shori; width: 80px; font: 16px Arial }",
                            "<p id=\"k\">one two three four five six seven</p>");
    EXPECT_EQ(std::wstring(test::attribute_of(page["#k"], "updated")), L"1");
    page.paint();
    page.paint();
    EXPECT_EQ(test::attribute_of(page["#k"], "updated"), nullptr);
    std::wstring text(page["#k"].inner_text().view());
    EXPECT_NE(text.find(L"\r\n"), std::wstring::npos);
    std::erase(text, L'\r');
    std::erase(text, L'\n');
    EXPECT_EQ(text, L"one two three four five six seven");
}

TEST(kinsoku, lays_out_the_lines_that_it_chose) {
    test::product_page page("#k { behavior: kinsoku-shori; width: 170px; font: 9pt \"WenQuanYi Micro Hei\" }",
                            "<p id=\"k\">&#x543E;&#x8F29;&#x306F;&#x732B;&#x3067;&#x3042;&#x308B;&#x3002;&#x540D;"
                            "&#x524D;&#x306F;&#x307E;&#x3060;&#x7121;&#x3044;&#x3002;&#x3069;&#x3053;&#x3067;&#x751F;"
                            "&#x308C;&#x305F;&#x304B;&#x3068;&#x3093;&#x3068;&#x898B;&#x5F53;&#x304C;&#x3064;&#x304B;"
                            "&#x306C;&#x3002;</p>");
    page.paint();
    page.paint();
    const std::wstring text(page["#k"].inner_text().view());
    const auto breaks = static_cast<std::size_t>(std::ranges::count(text, L'\r'));
    EXPECT_GT(breaks, 0u);
    page.flush();
    EXPECT_EQ(page["#k"].as_text_block()->lines.size(), breaks + 1);
}

TEST(link_kovd, copies_the_text_of_the_element_that_it_names) {
    test::product_page page(".copy { behavior: link-kovd }", R"(<span id="source" linkto='say "hi"'>Hello</span>
        <span id="copy" class="copy" fillfrom='say "hi"'>old</span><span id="lost" class="copy" fillfrom="x">old</span>)");
    EXPECT_EQ(page.text_of("#copy"), "Hello");
    EXPECT_EQ(page.text_of("#lost"), "old");
}

TEST(serialize, summarises_the_shown_items_without_passwords) {
    test::product_page page("#list { behavior: serialize } .hidden { display: none }", R"(<title>Report</title>
        <div id="list"><p><b>one</b></p><p>text only</p><p class="hidden"><b>gone</b></p>
        <p><input type="password" value="secret"></p><p id="last" tabindex="0"><b>two</b></p></div>)");
    const std::wstring line(41, L'=');
    const std::wstring expected = line + L"\r\nReport\r\n" + line + L"\r\none\r\ntwo\r\n";
    EXPECT_EQ(behavior_serialize::summary_of(&page["#list"]), expected);

    view::clipboard::empty();
    page.focus("#last");
    page.press('C', api::key_state::control);
    EXPECT_EQ(view::clipboard::get_text().value_or(L"(nothing)"), expected);
}

TEST(mocktext, paints_the_title_in_place_of_the_content) {
    const auto dark_pixels = [](std::string_view body) {
        test::product_page page("p { behavior: mocktext; width: 200px; height: 40px; font: 16px Arial }", body);
        return page.paint().count_of(css::rgb(0, 0, 0));
    };
    EXPECT_EQ(dark_pixels("<p>content</p>"), 0);
    EXPECT_GT(dark_pixels("<p title=\"  abc  \">content</p>"), 0);
    EXPECT_GT(dark_pixels("<p title=\" \" specialcharacter=\"\">content</p>"), 0) << "an empty character is a square";
}

TEST(shell_icon, paints_the_icon_of_a_file_that_need_not_exist) {
    const auto painted_pixels = [](std::string_view body) {
        test::product_page page("div { behavior: shell-icon; width: 48px; height: 48px }", body);
        const test::picture picture = page.paint();
        const gfx::size size = picture.bitmap().size();
        return size.width * size.height - picture.count_of(css::rgb(255, 255, 255));
    };
    EXPECT_EQ(painted_pixels("<div></div>"), 0);
    const int small = painted_pixels("<div filename=\"missing.txt\"></div>");
    EXPECT_GT(small, 0);
    EXPECT_GT(painted_pixels("<div filename=\"missing.txt\" large></div>"), small);
}

} // namespace
} // namespace product
