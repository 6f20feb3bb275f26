/*
 * Checks how CSS and attribute text becomes lengths, numbers, colours, alignments, lists and URLs,
 * and what these turn into as text, pixels or points. The tests walk tables of inputs with their
 * expected results and put the input into the failure message. Text that a parser does not accept
 * is expected to yield a value that says so, such as an unset length or a marker. Points are
 * counted in thousandths, so 12000 is 12pt, and the pixel figures hold at 96 dots per inch, where
 * 12pt is 16px.
 */
#include "css/cascade/list_value.h"
#include "css/parse/media.h"
#include "css/values/color.h"
#include "css/values/keyword_text.h"
#include "css/values/length.h"
#include "css/values/url_attribute.h"
#include "gfx/graphics.h"

#include <gtest/gtest.h>

namespace {

using css::length;
using css::rgb;

// Callers cannot tell rejected text from empty text: "Auto" and "" both give a length that is
// written as an empty string.
length length_of(std::string_view text) {
    length parsed;
    css::parse_length(parsed, text);
    return parsed;
}

// A number without a unit counts as pixels, and pixels drop their fraction, so "12.7" is written
// as 12px. Keywords must match in case. Numbers that are too large stop at a bound instead of
// wrapping: 1e9in comes back as 2147483.647in, which is INT_MAX thousandths.
TEST(lengths, are_read_and_written_back) {
    const struct {
        const char* text;
        const wchar_t* written;
    } cases[] = {
        {"12.7", L"12px"},
        {"12.7px", L"12px"},
        {"1.5em", L"1.500000em"},
        {"-2pt", L"-2pt"},
        {"3pts", L"3pt"},
        {"3#", L"3#"},
        {"2*", L"200%%"},
        {"*", L"100%%"},
        {"50%%", L"50%%"},
        {"50%", L"50%"},
        {"-10%", L"-10%"},
        {"99999%", L"32767%"},
        {"auto", L"auto"},
        {"Auto", L""},
        {"none", L"none"},
        {"smaller", L"smaller"},
        {"1e9in", L"2147483.647000in"},
        {"", L""},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(css::length_to_text(length_of(text)), written) << text;
}

TEST(lengths, become_pixels) {
    // An assertion rather than an expectation, because at another resolution the inch, centimetre
    // and em figures below would all be off.
    ASSERT_EQ(gfx::screen_dpi(), 96);
    const struct {
        const char* text;
        int pixels;
    } cases[] = {
        {"1.5em", 24},
        {"1ex", 8},
        {"1in", 96},
        {"2.54cm", 96},
        {"-10mm", -38},
        {"1pc", 16},
        {"medium", 2},
        {"-10%", -20},
        {"auto", 0},
        {"3*", 0},
        {"100000in", 9600000},
        {"2000000in", css::largest_element_pixels},
        {"-20000000px", -css::largest_element_pixels},
        {"2000000em", css::largest_element_pixels},
    };
    // The font size is 12pt, or 16px, and percentages are taken of 200. So 1.5em is 24, 1ex is
    // half an em or 8, and -10% is -20. -10mm is -37.8 and rounds to -38. Shares and auto have no
    // size before layout and give 0.
    for (const auto& [text, pixels] : cases)
        EXPECT_EQ(css::length_to_pixels(length_of(text), length::pt(12000), 200), pixels) << text;

    // Three times INT_MAX does not fit an int, so the product has to stop at the largest value.
    EXPECT_EQ(length::percent(300).percent_of(INT_MAX), INT_MAX);
    // An em has no size without a font, so the caller's fallback of 7 comes back.
    EXPECT_EQ(length_of("2em").absolute_pixels(7), 7);
    EXPECT_EQ(length_of("system-scrollbar-width").absolute_pixels(), GetSystemMetrics(SM_CXVSCROLL));
}

// Relative sizes start from the parent: 150% of 10pt is 15pt, and 2ex of 10pt is 10pt again.
// "smaller" and "larger" move along a scale with ends, so 7.5pt gets no smaller and 40pt comes
// down to 36pt. An unset size takes the parent's.
TEST(lengths, resolve_as_font_sizes) {
    const struct {
        const char* text;
        int parent, millipoints;
    } cases[] = {
        {"small", 9000, 12000},  {"medium", 9000, 14000},  {"16px", 9000, 12000},     {"150%", 10000, 15000},
        {"2ex", 10000, 10000},   {"inherit", 9000, 9000},  {"smaller", 12000, 10000}, {"larger", 13000, 18000},
        {"smaller", 7500, 7500}, {"larger", 40000, 36000}, {"auto", 9000, 36000},     {"", 9000, 9000},
    };
    for (const auto& [text, parent, millipoints] : cases) {
        length size = length_of(text);
        css::resolve_font_size(size, length::pt(parent));
        EXPECT_EQ(size, length::pt(millipoints)) << text;
    }
}

// Ems are fixed in whole pixels here: 1.1em of 12pt is 13.2pt, or 17.6px, and is cut to 17px.
// Percentages and auto pass through unchanged.
TEST(lengths, resolve_as_line_heights) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.1em", "17px"}, {"150%", "150%"}, {"auto", "auto"}, {"thick", "3px"}, {"larger", "0px"}, {"2#", ""},
    };
    for (const auto& [text, resolved] : cases) {
        length height = length_of(text);
        css::resolve_length_points(height, length::pt(12000));
        EXPECT_EQ(height, length_of(resolved)) << text;
    }
}

// A percentage is stored as its negative, so 50% is -50 and a plain 50 stays positive. Prefixes
// choose the base as in C: 0x10 is 16 and 010 is 8. Any leftover text, even a blank before the
// percent sign, makes the whole value invalid.
TEST(attribute_numbers, mark_percentages_by_their_sign) {
    const std::pair<const wchar_t*, int> cases[] = {
        {L"50%", -50},
        {L"0x10", 16},
        {L"010", 8},
        {L"12px", css::no_int_or_percent},
        {L"5 %", css::no_int_or_percent},
        {L"", css::no_int_or_percent},
    };
    for (const auto& [text, expected] : cases) {
        int number = 0;
        css::parse_int_or_percent_wtext(number, text);
        EXPECT_EQ(number, expected) << text;
    }
}

// Three hex digits are doubled, so 8 becomes 0x88, or 136. Channels outside their range are
// clamped, 50% of 255 is cut to 127, and a hue of 360 is red again. A missing channel or a leading
// blank leaves the colour unset.
TEST(colors, are_read_from_text) {
    const std::pair<const char*, css::color> cases[] = {
        {"#f80", rgb(255, 136, 0)},
        {"#12345", rgb(0x12, 0x34, 5)},
        {"#xyz", rgb(0, 0, 0)},
        {"rgb(50%, 100%,0)", rgb(127, 255, 0)},
        {"rgb(300,-5,0,9)", rgb(255, 0, 0)},
        {"rgb(1,2,)", css::color_unset},
        {"hsl(120,100,25)", rgb(0, 127, 0)},
        {"hsv(360,100,100)", rgb(255, 0, 0)},
        {"hsv(240,50,100)", rgb(127, 127, 255)},
        {"MediumPurple", rgb(147, 112, 216)},
        {"lightgray", css::color_unset},
        {"inactivecaption", 0xFF00001C},
        {"inherit", css::color_inherit},
        {" red", css::color_unset},
    };
    for (const auto& [text, expected] : cases) {
        css::color read = 0;
        css::parse_color_text(read, text);
        EXPECT_EQ(read, expected) << text;
    }
    // The view ends after "#12" although more digits follow in memory, so reading past its end
    // would show up in the other channels.
    EXPECT_EQ(css::parse_color(std::string_view("#123456", 3)), rgb(0x12, 0, 0));
}

TEST(colors, write_markers_as_what_they_mean) {
    EXPECT_EQ(css::color_to_text(rgb(255, 0, 1)), L"#ff0001");
    EXPECT_EQ(css::color_to_text(css::color_unset), L"");
    EXPECT_EQ(css::color_to_text(css::color_transparent), L"transparent");
    // A system colour is looked up when it is written, so its text is that of the current colour
    // and not of the marker.
    EXPECT_EQ(css::color_to_text(css::system_color(COLOR_WINDOW)), css::color_to_text(GetSysColor(COLOR_WINDOW)));
}

TEST(colors, convert_between_models) {
    // The way there and back is not exact: white loses one step in every channel.
    EXPECT_EQ(css::hsv_to_rgb(css::rgb_to_hsv(rgb(255, 255, 255))), rgb(254, 254, 254));
    // The largest and smallest channels add up to 383, and half of that is cut to 191 for the
    // lightness. Their difference, 127, is the numerator of the saturation.
    const css::hsl violet = css::rgb_to_hsl(rgb(255, 128, 255));
    EXPECT_DOUBLE_EQ(violet.hue, 300);
    EXPECT_DOUBLE_EQ(violet.saturation, 127.0 / 129);
    EXPECT_DOUBLE_EQ(violet.lightness, 191.0 / 255);
}

TEST(alignment_attributes, each_know_their_own_words) {
    using enum css::alignment;
    const struct {
        void (*parse)(css::alignment&, std::wstring_view);
        const wchar_t* text;
        css::alignment expected;
    } cases[] = {
        {css::parse_halign_wtext, L"Justify", justify},
        {css::parse_halign_wtext, L"top", unset},
        {css::parse_halign_wtext, L"inherit", inherit},
        {css::parse_alignment_wtext, L"inherit", unset},
        {css::parse_alignment_wtext, L"Text-Bottom", text_bottom},
        {css::parse_valign_wtext, L"center", middle},
        {css::parse_valign_wtext, L"baseline", unset},
    };
    for (const auto& [parse, text, expected] : cases) {
        // Starting from `left` shows that a parser overwrites its target with `unset` for a word
        // it does not know, instead of leaving the old value.
        css::alignment read = left;
        parse(read, text);
        EXPECT_EQ(read, expected) << text;
    }
}

// A "~" at the start of the later list puts it behind the earlier one, and one at its end puts it
// in front. Without a mark a later list replaces the earlier one, unless it is empty. An outer
// mark of the earlier list survives for the next merge: "a ~" and "~ b" give "a b ~".
TEST(behavior_lists, join_at_their_marks) {
    const struct {
        const char *earlier, *later, *joined;
    } cases[] = {
        {"a", "b", "b"},  {"a", "", "a"},   {"a", "~ b", "a b"},     {"a", "b ~", "b a"},
        {"", "~ b", "b"}, {"", "b ~", "b"}, {"a ~", "~ b", "a b ~"}, {"~ a", "b ~", "~ b a"},
    };
    for (const auto& [earlier, later, joined] : cases)
        EXPECT_EQ(css::merge_list_value(earlier, later), joined) << earlier << " + " << later;
}

// Names are compared with regard to case, and one common name is enough. "all" matches a named
// medium but not an empty one.
TEST(media_attributes, match_any_name_exactly) {
    EXPECT_TRUE(css::media_list_matches("screen", "print, screen"));
    EXPECT_TRUE(css::media_list_matches("screen", "all"));
    EXPECT_TRUE(css::media_list_matches("", ""));
    EXPECT_FALSE(css::media_list_matches("screen", "Screen"));
    EXPECT_FALSE(css::media_list_matches("", "all"));
    EXPECT_FALSE(css::media_list_matches("screen, large", "print, tv"));
}

// The resolved address decides, not the base: an http link on a file page keeps its escapes.
// Decoding %3F or %23 there would start a query or a fragment. An empty attribute stays empty and
// does not become the base.
TEST(url_attributes, keep_their_escapes_only_for_servers) {
    const struct {
        const char* base;
        const wchar_t* written;
        const char* resolved;
    } cases[] = {
        {"file:///C:/site/index.htm", L"a%20b.png", "file://C:/site/a b.png"},
        {"file:///C:/site/index.htm", L"#top%21", "#top!"},
        {"file:///C:/site/index.htm", L"http://host/?q=a%26b%0D%0A", "http://host/?q=a%26b%0D%0A"},
        {"http://host/dir/index.htm", L"a%3Fb%23c", "http://host/dir/a%3Fb%23c"},
        {"http://host/dir/index.htm", L"", ""},
    };
    for (const auto& [base, written, resolved] : cases) {
        dom::attribute_list attributes;
        attributes.set(html::attr::href, written);
        EXPECT_EQ(css::resolve_url_attribute(attributes, base, html::attr::href), resolved);
    }
}

} // namespace
