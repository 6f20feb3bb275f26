#include "tool/char_properties.h"
#include "tool/declarations.h"
#include "tool/entities.h"
#include "tool/numbers.h"
#include "tool/text_sink.h"
#include "tool/token_splitter.h"
#include "tool/utf8.h"
#include "tool/wildcard.h"

#include <gmock/gmock.h>

namespace tool {
namespace {

using testing::ElementsAre;

TEST(utf8, round_trips_every_length_of_sequence) {
    const ustring text = L"\x7F\u0080\u07FF\u0800\uFFFD\U0001F600\xD800!";
    const string bytes = "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD\xF0\x9F\x98\x80\xED\xA0\x80!";
    EXPECT_EQ(text.to_utf8(), bytes);
    EXPECT_EQ(ustring::from_utf8(bytes), text);
}

TEST(utf8, skips_what_is_malformed) {
    const struct {
        const char* bytes;
        const wchar_t* text;
    } cases[] = {
        {"\xEF\xBB\xBFx\xEF\xBB\xBF", L"x\uFEFF"},   {"\x80x\xFF", L"x"},       {"\xE2\"<", L"\"<"},
        {"\xC0\xBC\xC0\x80\xE0\x80\xBC", L""},       {"\xF4\x90\x80\x80", L""}, {"x\xF0\x9F\x98", L"x"},
        {"\xED\xA0\xBD\xED\xB8\x80", L"\U0001F600"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ustring::from_utf8(bytes), text) << bytes;
}

TEST(utf8, sink_joins_a_pair_only_when_nothing_comes_between) {
    byte_array bytes;
    utf8_sink sink(bytes);
    sink.write_units(L"a\xD83D");
    sink.write_units(L"\xDE00\xD83D");
    sink.write_bytes("<");
    sink.write_units(L"\xDE00");
    EXPECT_EQ(as_text(bytes), "a\xF0\x9F\x98\x80\xED\xA0\xBD<\xED\xB8\x80");
}

TEST(entities, are_named_or_numeric) {
    const std::pair<range, int> cases[] = {
        {"amp", 38}, {"euro", 0x20AC}, {"apos", 39},     {"phiv", 981}, {"AElig", 198},  {"zwnj", 8204},
        {"Amp", 0},  {"bogus", 0},     {"#145", 0x2018}, {"#128", 0},   {"#159", 0x178}, {"#x41", 0x41},
        {"#X41", 0}, {"#65z", 0},      {"#65596", 0},    {"#-5", 0},    {"#x", 0},       {"#", '?'},
    };
    for (const auto& [body, code] : cases)
        EXPECT_EQ(html_entity_code(body), code) << body;
    EXPECT_EQ(html_entity_code_point("#x1F600"), U'\U0001F600');
    EXPECT_EQ(html_entity_code_point("#4294967356"), U'\0');
    EXPECT_EQ(xml_escape(L"<a b=\"'&\">"), L"&lt;a b=&quot;&apos;&amp;&quot;&gt;");
}

TEST(wildcard, matches_the_whole_subject) {
    const struct {
        range subject, pattern;
        bool matches;
    } cases[] = {
        {"file.txt", "*.txt", true},
        {"file.txt", "*.TXT", false},
        {"a.t.txt", "*.t?t", true},
        {"a1", "a#", true},
        {"a#", "a#", false},
        {"ab", "a[^a-c]", false},
        {"a-", "a[-x]", true},
        {"ab", "a[a-c", true},
        {"\xE9", "[a-\xFF]", true},
        {"ab", "ab**", true},
        {"ab", "a", false},
        {"ab", "*b?", false},
        {"", "*", false},
        {"a", "", false},
        {{"a\0b", 3}, "a", true},
    };
    for (const auto& [subject, pattern, matches] : cases)
        EXPECT_EQ(wildcard_match(subject, pattern), matches ? 0 : -1) << subject << ' ' << pattern;
    EXPECT_TRUE(wildcard_match_view(L"x\u0436", L"*[\u0430-\u044F]"));
}

TEST(token_splitter, gives_empty_pieces_except_at_the_end) {
    const auto pieces = [](range text) {
        array<range> all;
        for (const range piece : token_splitter(text, ",;"))
            all.push(piece);
        return all;
    };
    EXPECT_THAT(pieces(",a;,b"), ElementsAre("", "a", "", "b"));
    EXPECT_THAT(pieces("a,"), ElementsAre("a"));
    EXPECT_THAT(pieces(""), ElementsAre());
}

TEST(numbers, integers_are_read_from_the_start) {
    const struct {
        range text;
        int value, length;
    } cases[] = {
        {" -12px", -12, 4},
        {"0x1F", 31, 4},
        {"010", 8, 3},
        {"08", 0, 1},
        {"0xg", 0, 1},
        {"+", 0, 0},
        {"-2147483648", INT_MIN, 11},
        {"99999999999999999999999", INT_MAX, 23},
    };
    for (const auto& [text, value, length] : cases) {
        const auto read = read_int(text, automatic_radix);
        EXPECT_EQ(std::pair(read.value, read.length), std::pair(value, length)) << text;
    }
    EXPECT_EQ(read_uint(L"0xFFFFFFFF", 16).value, 0xFFFFFFFF);
    EXPECT_EQ(to_int(L"\u0131"), 0);
}

TEST(numbers, reals_are_decimal) {
    const std::pair<wrange, double> cases[] = {
        {L" -1.5e2x", -150},  {L".5", 0.5},         {L"2.", 2},     {L"1em", 1},
        {L"0x10", 0},         {L"1e999", HUGE_VAL}, {L"1e-999", 0}, {L"inf", missing_real},
        {L".", missing_real}, {L"", missing_real},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(text_to_real(text), value) << ustring(text);
    EXPECT_EQ(real_to_text(0.1) + L' ' + real_to_text(1234567.0), L"0.1 1.23457e+06");
}

TEST(numbers, integers_and_numerals_as_text) {
    EXPECT_EQ(int_to_text(-5, 10, 4), L"-0005");
    EXPECT_EQ(int_to_text(255, 16), L"ff");
    EXPECT_EQ(int_to_text(INT64_MIN, 2).length(), 65);
    EXPECT_EQ(int_to_text(1, 1), L"");
    for (const auto& [number, numeral] :
         {std::pair{1994, "MCMXCIV"}, {4000, "MV_"}, {3'800'007, "M_M_M_D_C_C_C_VII"}, {4'000'000, "???"}, {0, ""}})
        EXPECT_EQ(roman_numeral(number, true), numeral);
    for (const auto& [number, numeral] : {std::pair{1, "a"}, {26, "z"}, {27, "aa"}, {52, "az"}, {53, "ba"}})
        EXPECT_EQ(alpha_numeral(number, false), numeral);
}

TEST(declarations, keep_what_was_read_before_an_error) {
    const struct {
        wrange text;
        bool complete;
        wrange stored;
    } cases[] = {
        {L";color: red;; font: 'a b;' ", true, L"color=red font=a b; "},
        {L"a:1; a:\"\u20B9\"", true, L"a=\u20B9 "},
        {L"a: b c", false, L"a=b "},
        {L"a:1; b", false, L"a=1 "},
        {L"a:;", false, L""},
        {L"{a:1}", false, L""},
    };
    for (const auto& [text, complete, stored] : cases) {
        text_map declarations;
        EXPECT_EQ(parse_declarations(text, declarations), complete) << ustring(text);
        ustring listed;
        for (const auto& [name, value] : declarations)
            listed += ustring::format(L"%S=%s ", name, value);
        EXPECT_EQ(listed, stored);
    }
}

TEST(char_properties, are_those_of_unicode_5_1) {
    using enum char_property;
    const std::pair<char32_t, char_property_mask> cases[] = {
        {'A', mask_of(upper_case_letter, bidi_l, assigned, cased)},
        {'1', mask_of(decimal_digit, bidi_en, assigned)},
        {')', mask_of(close_punctuation, bidi_on, assigned)},
        {0x00E9, mask_of(lower_case_letter, bidi_l, decomposable, assigned, cased)},
        {0x036F, mask_of(nonspacing_mark, bidi_on, assigned)},
        {0x05D0, mask_of(other_letter, bidi_r, assigned)},
        {0x0600, mask_of(format, bidi_an, assigned)},
        {0x0627, mask_of(other_letter, bidi_al, assigned)},
        {0x0661, mask_of(decimal_digit, bidi_an, assigned)},
        {0x180E, mask_of(space_separator, bidi_ws, assigned)},
        {0xAC00, mask_of(other_letter, bidi_l, assigned)},
        {0xE000, mask_of(private_use, bidi_l, assigned)},
        {0xFEFF, mask_of(format, bidi_on, assigned)},
        {0x20B9, 0},
        {0xD800, 0},
        {0xFFFF, 0},
        {0x1F600, mask_of(supplementary)},
    };
    for (const auto& [code_point, properties] : cases)
        EXPECT_EQ(char_properties(code_point, ~char_property_mask()), properties) << std::hex << +code_point;
    EXPECT_FALSE(char_has_property('A', 0));
}

} // namespace
} // namespace tool
