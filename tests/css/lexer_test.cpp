/*
 * Runs css::lexer over short texts and compares the tokens it reads with an expected list.
 * tokens_of turns a whole run of tokens into one string, and the caller passes the reading method,
 * because selectors, values and statements split the same characters differently. The expected
 * strings hold the numeric codes of css::token, so a change in the order of that enumeration
 * changes them too.
 */
#include "css/parse/lexer.h"

#include <gtest/gtest.h>

namespace {

using css::token;

/// The tokens between bars: punctuation as itself, and the others as their code with the text, if they have one.
std::wstring tokens_of(std::wstring_view text, const std::function<token(css::lexer&)>& read) {
    css::lexer source(text);
    std::wstring result;
    for (token next; (next = read(source)) != token::end;) {
        const int code = static_cast<int>(next);
        result += result.empty() ? L"" : L"|";
        // A code between 0 and token::name is the character itself. Others are written as numbers,
        // which takes in -1, the code for what can't be read.
        result += code > 0 && next < token::name ? std::wstring(1, static_cast<wchar_t>(code)) : std::to_wstring(code);
        // The operators from tilde_equals to double_equals lie above token::name but have no text,
        // so ~= is written as a bare 265 and a name as 256:x.
        if (next >= token::name && (next < token::tilde_equals || next > token::double_equals))
            result.append(L":").append(source.token_text());
    }
    return result;
}

struct lexer_case {
    const wchar_t *text, *tokens;
};

TEST(lexer, reads_selectors) {
    const lexer_case cases[] = {
        {L"a > b", L"256:a| |>| |256:b"},
        {L"<!--a/* c */{}-->// rest", L"256:a|{|}"},
        {L"x~=y~z==w", L"256:x|265|256:y|~|256:z|271|256:w"},
        {L"#1.b:c@d@", L"257:1|259:b|258:c|260:d|@"},
        {L"a\\:b \\31 x\\", L"256:a:b| |256:31| |256:x"},
        {L"hover-on!", L"256:hover-on|-1"},
        {L"'a\"\\'b'12", L"261:a\"'b|262:12"},
        {L"::x \"open", L"-1|256:x| |-1"},
        {L"a/* open }", L"256:a|/"},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(tokens_of(text, [](css::lexer& source) { return source.next_token(false); }), tokens);
}

TEST(lexer, reads_values) {
    // Units are turned to lower case, as in 12px. A second point starts a new number, so 1.2.3
    // gives 1.2 and .3, and a colour of two or nine digits gives -1.
    const lexer_case cases[] = {
        {L"12PX 1.5em 50% 100%% 2* * 3#", L"263:12px|263:1.5em|263:50%|263:100%%|263:2*|263:*|263:3#"},
        {L"-12 1.2.3 10s - .", L"262:-12|264:1.2|264:.3|262:10|256:s|262:-|-1"},
        {L"#fff #ffffffff #ff #fffffffff", L"275:#fff|275:#ffffffff|-1|-1"},
        {L"url(\"a b\") url('c') url(open", L"272:a b|272:'c'|272:open"},
        {L"url(\"pic (1).png\") url( 'tile (2).svg' ) url(\"a\\\")\")",
         L"272:pic (1).png|272: 'tile (2).svg' |272:a\\)"},
        {L"url(it's(1).png) url(\"open (a) b", L"272:it's(1|-1|256:png|)|272:open (a|256:b"},
        {L"url(\"open (1).png) x url(\"b (2).png\")", L"272:open (1|-1|256:png|)|256:x|272:b (2).png"},
        {L"calc(1px + (2 * 3px)) selector(a > b)", L"273:1px + (2 * 3px)|276:a > b"},
        {L"rgb(1,2,3) rgba(1) f()", L"275:rgb(1,2,3)|274:rgba|262:1|)|256:f|-1|)"},
        {L"!important ! important", L"277:important|-1|256:important"},
        {L"~ @c/*;", L"256:~|260:c|/|263:*|;"},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(tokens_of(text, &css::lexer::next_value_token), tokens);
}

TEST(lexer, reads_statements) {
    // A name may end in an exclamation mark here, so hover-on! is one token, where the selector
    // reader gives hover-on and -1. Blanks and comments are dropped.
    EXPECT_EQ(tokens_of(L" hover-on! /* } */ : -x, 1;}", &css::lexer::next_statement_token),
              L"256:hover-on!|:|256:-x|,|-1|;|}");
}

TEST(lexer, counts_each_kind_of_line_break_once_and_back_again) {
    css::lexer source(L"a\r\nb\nc\r'd\n'");
    for (const int line : {1, 2, 3, 5}) {
        source.next_token(true);
        EXPECT_EQ(source.line(), line);
    }
    source.put_back();
    EXPECT_EQ(source.line(), 4);
}

} // namespace
