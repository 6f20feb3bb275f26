/*
 * Runs the markup scanner over short inputs and compares all its tokens, joined into one string,
 * with the expected text. The helper calls next until the input ends or an error comes, and reads
 * the name or value that belongs to each token before asking for another.
 */
#include "gfx/svg/markup_scanner.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using token = agg_svg::markup_scanner::token;

/// The tokens with a '|' after each, and "error" if that is how they end.
std::string scanned(std::string_view markup) {
    agg_svg::markup_scanner scanner(markup);
    // A break leaves only the switch, and the loop's step then adds the '|'. The two returns
    // bypass that step, so "error" has none behind it.
    for (std::string out;; out += '|') {
        switch (scanner.next()) {
        case token::end_of_input: return out;
        case token::error: return out + "error";
        case token::tag_start: out.append("<").append(scanner.tag_name()); break;
        case token::end_tag: out.append("</").append(scanner.tag_name()); break;
        case token::head_end: out.append(">"); break;
        case token::empty_element_end: out.append("/>"); break;
        case token::attribute: out.append(scanner.attribute_name()).append("=").append(scanner.value()); break;
        case token::text: out.append("text ").append(scanner.value()); break;
        case token::comment: out.append("comment ").append(scanner.value()); break;
        case token::cdata: out.append("cdata ").append(scanner.value()); break;
        }
    }
}

TEST(svg_markup_scanner, splits_markup_into_tokens) {
    // The strings carry their length because one case holds a zero byte, at which scanning ends. A
    // reference that is unknown, lacks its semicolon or lies past the last Unicode character, such
    // as &#x110000;, stays as written. Tag names are cut at 127 characters. An unclosed comment
    // simply ends the input, whereas an unclosed tag or quoted value is an error.
    const std::pair<std::string, std::string> cases[] = {
        {"<rect width=10/>", "<rect|width=10|/>|"},
        {"<a width = '10' >x</a >", "<a|width=10|>|text x|</a|"},
        {"<a b c=\"<'>\" d>", "<a|b=|c=<'>|d=|>|"},
        {"<a b='a&amp;b &nosuchname; &#65;&#8364;'/>", "<a|b=a&b &nosuchname; A\u20AC|/>|"},
        {"&#233;&#x1F600;&eacute;&#x110000;", "text \u00E9\U0001F600\u00E9&#x110000;|"},
        {"&" + std::string(40, 'x'), "text &" + std::string(40, 'x') + "|"},
        {"<desc>Q & A</desc><rect/>", "<desc|>|text Q & A|</desc|<rect|/>|"},
        {"<a href='x?a=1&b=2' c=d&e/>", "<a|href=x?a=1&b=2|c=d&e|/>|"},
        {"&amp &lt;&; &a&#65;", "text &amp <&; &aA|"},
        {"&" + std::string(20, 'x') + "<a/>", "text &" + std::string(20, 'x') + "|<a|/>|"},
        {"<!-- a > b --><![CDATA[<x>]]>", "comment  a > b |cdata <x>|"},
        {"<?xml version='1.0'?>", "<?xml|version=1.0|?=|>|"},
        {"<" + std::string(200, 'n') + ">", "<" + std::string(127, 'n') + "|>|"},
        {"a\0<b>"s, "text a|"},
        {"<!-- open", ""},
        {"<!DOCTYPE svg [<!ENTITY a 'b'>]>", "<!DOCTYPE|svg=|>|"},
        {"<!DOCTYPE svg PUBLIC 'p' [ <!-- ] > --> <!ENTITY a \"]>\"> ]><a/>", "<!DOCTYPE|svg=|PUBLIC=|'p'=|>|<a|/>|"},
        {"<!DOCTYPE svg [<!ENTITY a 'b'>", "<!DOCTYPE|svg=|"},
        {"<a", "error"},
        {"</a b>", "error"},
        {"<a / >", "<a|error"},
        {"<a b='c", "<a|error"},
    };
    for (const auto& [markup, tokens] : cases)
        EXPECT_EQ(scanned(markup), tokens) << markup;
}

} // namespace
