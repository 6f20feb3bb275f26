/*
 * Runs the scanner over byte strings and compares the tokens, written as one string, with the
 * expected ones. The tokens_of overload for bytes builds a scanner and passes it to the one that
 * drains it up to token::end. Tests that need a setting first, such as the character set or kept
 * white space, build the scanner themselves and set it before reading. The last test covers
 * source_text, which turns UTF-16 input into UTF-8.
 */
#include "view/html/scanner.h"

#include "view/html/source_text.h"

#include <gtest/gtest.h>

namespace html {
namespace {

using namespace std::string_view_literals;

/// The tokens, separated by bars; white space is written with dots and a line break as '$'.
tool::ustring tokens_of(scanner& source) {
    tool::ustring all;
    while (source.next_token() != token::end) {
        all += all.empty() ? L"" : L"|";
        if (source.kind() == token::text) {
            all += source.text();
        } else if (source.kind() == token::line_break) {
            all += L'$';
        } else if (source.kind() == token::white_space) {
            // Only blanks become dots; a tab stays visible as itself.
            tool::ustring blanks(source.text());
            blanks.replace_char(L' ', L'.');
            all += blanks;
        } else {
            all += (source.kind() == token::end_tag ? L"</" : L"<") + tool::ustring::from_ansi(tag_name(source.tag()));
            // End tags print no attributes, so the list is read for start tags alone.
            for (const auto& [atom, text] : source.is_start_tag() ? source.attributes() : dom::attribute_list())
                all += L" " + tool::ustring::from_ansi(attribute_name(atom)) + L"=" + text;
            all += source.kind() == token::empty_tag ? L"/>" : L">";
        }
    }
    return all;
}

tool::ustring tokens_of(std::string_view bytes, bool is_utf8 = true) {
    scanner source(bytes, is_utf8);
    return tokens_of(source);
}

// A mixed run of blanks and breaks shrinks to one blank, while a single \r\n stays a line break
// and a lone \r only separates words. A < with no name after it is text. A comment ends at --> and
// not at the first >; an unclosed comment or tag swallows the rest. A repeated attribute keeps its
// place but takes the later value. Private-use characters turn into ?, direction marks disappear,
// and each malformed UTF-8 byte becomes \x02.
TEST(scanner, splits_markup_into_tokens) {
    const struct {
        std::string_view markup;
        const wchar_t* tokens;
    } cases[] = {
        {"a  \n\n  b", L"a|.|b"},
        {"a\r\nb\rc\r", L"a|$|b|c"},
        {"a < b<", L"a|.|<|.|b|<"},
        {"<!DOCTYPE x><?pi?>a<!-- > -->b<!-- open", L"a|b"},
        {"<P></p junk><br/><hr / >", L"<p>|</p>|<br/>|<hr>"},
        {"<div#Main.note.wide>", L"<div id=main class=note wide>"},
        {"<input value=x checked title='a\"b' VALUE = y>", L"<input value=y checked= title=a\"b>"},
        {"<a href=a/b.c#d&amp;e>", L"<a href=a/b.c#d&e>"},
        {"a<p title='open>", L"a"},
        {"a</p", L"a"},
        {"&amp;&#x41;&#xE001;&foo &bar;&", L"&A?&foo|.|&bar;&"},
        {"&#x1F600;\xF0\x9F\x98\x80", L"\U0001F600\U0001F600"},
        {"a\xE2\x80\x8E"
         "b\xEE\x80\x85",
         L"ab?"},
        {"\x80\xC0\xAF\xE2<b>\xE2\x82", L"\x02\x02\x02\x02|<b>|\x02\x02"},
        {"word&amp;word\xC3\xA9word\x0C"
         "x\x01y<b>long\xE2\x80\x8Fword&#x41;z",
         L"word&word\u00E9word|.|x\x01y|<b>|longwordAz"},
    };
    for (const auto& [markup, tokens] : cases)
        EXPECT_EQ(tokens_of(markup), tokens) << markup;
}

TEST(scanner, keeps_white_space_when_asked) {
    // Here blanks still group into one token, but the tab, \n and \r each give their own.
    scanner source("a  \t\n\rb", true);
    source.keep_white_space(true);
    EXPECT_EQ(tokens_of(source), L"a|..|\t|$|$|b");
}

TEST(scanner, keeps_the_later_value_among_very_many_attributes) {
    // Each of the 50 names comes twice, so many0 goes from 0 to 50 and many49 from 49 to 99, in
    // the order of first appearance. The second tag shows that nothing carries over from the
    // first.
    std::string markup = "<p";
    for (int i = 0; i < 100; ++i)
        markup += " many" + std::to_string(i % 50) + "=" + std::to_string(i);
    markup += "><p many49=x>";
    scanner source(markup, true);
    source.next_token();
    ASSERT_EQ(source.attributes().size(), 50);
    EXPECT_EQ(source.attributes()[0].text, L"50");
    EXPECT_EQ(source.attributes()[49].text, L"99");
    EXPECT_EQ(tokens_of(source), L"<p many49=x>");
}

TEST(scanner, reads_raw_text_up_to_the_exact_end_tag) {
    // The blank in </style > keeps it from matching. The real end tag matches in any case and is
    // consumed, so no token remains.
    scanner closed("a<b>&amp;\n</style ></STYLE>", true);
    EXPECT_EQ(closed.read_raw_text(tag::style), L"a<b>&amp;\n</style >");
    EXPECT_EQ(closed.line(), 2);
    EXPECT_EQ(closed.next_token(), token::end);

    // Without an end tag the raw text stops early and normal scanning resumes. The 5 characters
    // equal the positions where the 9 bytes of </script> could still fit into 13: 13 - 9 + 1.
    scanner open("0123456789<b>", true);
    EXPECT_EQ(open.read_raw_text(tag::script), L"01234");
    EXPECT_EQ(tokens_of(open), L"56789|<b>");
}

TEST(scanner, decodes_the_named_character_set_unless_the_input_is_utf8) {
    // The second bytes in the shift_jis case are also the codes of a backslash and a bar, so they
    // must not be read on their own. A UTF-8 mark at the start outweighs the named set, as the
    // last case shows.
    const struct {
        const char* charset;
        std::string_view bytes;
        const wchar_t* text;
    } cases[] = {
        {"Windows-1251", "\xCF\xF0\xE8", L"\u041F\u0440\u0438"},
        {"iso-8859-1", "\x80", L"\u20AC"},
        {"shift_jis",
         "\x83\x5C"
         "a\x83\x7C",
         L"\u30BDa\u30DD"},
        {"euc-jp", "\xA4\xA2", L"\u3042"},
        {"utf-8", "\xD0\x9F", L"\u041F"},
        {"no-such-set", "abc", L"abc"},
        {"x-iscii-de", "abc", L"abc"},
        {"windows-1251", "\xEF\xBB\xBF\xD0\x9F", L"\u041F"},
    };
    for (const auto& [charset, bytes, text] : cases) {
        scanner source(bytes, false);
        source.set_charset(charset);
        EXPECT_EQ(tokens_of(source), text) << charset;
    }
}

TEST(scanner, never_stalls_or_overruns_in_a_broken_multi_byte_text) {
    for (const char* charset : {"shift_jis", "gb2312", "utf-7", "iso-2022-jp"}) {
        // The vector has no closing zero, unlike a literal, so the scanner must stop by length.
        // The bound of 14 is twice the 7 input bytes and leaves room for the bars.
        const std::vector<char> bytes = {'+', '\x1B', '$', '\xFF', '\x81', '\x20', '\x81'};
        scanner source({bytes.data(), bytes.size()}, false);
        source.set_charset(charset);
        EXPECT_LE(tokens_of(source).length(), 14) << charset;
    }
}

TEST(source_text, recognises_utf16_by_its_mark_or_its_zeros) {
    // The sv suffix keeps the embedded zeros; a plain literal would end at the first one. Without
    // a mark, the side on which the zeros fall gives the byte order. Three bytes cannot be whole
    // UTF-16 units, so the last case stays unchanged despite its mark.
    const struct {
        std::string_view bytes;
        bool is_utf8;
        std::string_view text;
    } cases[] = {
        {"\xFF\xFE\x1F\x04"sv, true, "\xD0\x9F"},
        {"\xFE\xFF\x04\x1F"sv, true, "\xD0\x9F"},
        {"<\0p\0>\0"sv, true, "<p>"},
        {"\0<\0p\0>"sv, true, "<p>"},
        {"\xEF\xBB\xBFx"sv, true, "x"},
        {"this app can break"sv, false, "this app can break"},
        {"\xFF\xFEx"sv, false, "\xFF\xFEx"},
    };
    for (const auto& [bytes, is_utf8, text] : cases) {
        const source_text source(bytes);
        EXPECT_EQ(source.is_utf8(), is_utf8) << text;
        EXPECT_EQ(source.bytes(), text);
    }
}

} // namespace
} // namespace html
