/*
 * Splits markup into tokens by consuming rest_ from the front. Outside a start tag, scan_text
 * chooses between text, a tag and a section. A start tag sets in_start_tag_, and scan_attribute
 * then delivers its attributes until the closing bracket clears the flag. Names and values are
 * left in members that later tokens overwrite. Character references are decoded in text and
 * attribute values, but not in comments and CDATA.
 */
#include "gfx/svg/markup_scanner.h"

#include "tool/entities.h"
#include "tool/utf8.h"

#include <algorithm>

namespace agg_svg {
namespace {

using token = markup_scanner::token;

constexpr std::string_view markup_space = " \t\n\r\f";
constexpr std::string_view word_terminators = " \t\n\r\f/>";
constexpr std::string_view attribute_name_terminators = " \t\n\r\f=<>";

constexpr std::size_t max_name_length = 127;
constexpr std::size_t max_entity_length = 31;

} // namespace

std::string_view markup_scanner::take_name(std::string_view terminators) {
    const std::string_view name = rest_.substr(0, rest_.find_first_of(terminators));
    // The whole name is consumed but at most 127 bytes are returned, so the tail of a 130-byte
    // name is not mistaken for the next token.
    rest_.remove_prefix(name.size());
    return name.substr(0, max_name_length);
}

void markup_scanner::skip_space() {
    // When only space is left the search gives npos, which the minimum turns into the full length.
    rest_.remove_prefix(std::min(rest_.find_first_not_of(markup_space), rest_.size()));
}

token markup_scanner::scan_text() {
    value_.clear();
    if (rest_.empty())
        return token::end_of_input;
    if (take("<"))
        return scan_tag();
    scan_value_until("<");
    return token::text;
}

token markup_scanner::scan_tag() {
    const bool is_end_tag = take("/");
    // Comment and CDATA openers must be tested before take_name, which would otherwise read them
    // as a tag name.
    if (take("!--"))
        return scan_section("-->", token::comment);
    if (take("![CDATA["))
        return scan_section("]]>", token::cdata);

    tag_name_ = take_name(word_terminators);
    skip_space();
    if (rest_.empty())
        return token::error;
    if (is_end_tag)
        return take(">") ? token::end_tag : token::error;
    in_start_tag_ = true;
    return token::tag_start;
}

token markup_scanner::scan_section(std::string_view closer, token kind) {
    // Without a closer the value is everything that is left; take() then fails on the empty rest,
    // and the result is end_of_input.
    value_ = rest_.substr(0, rest_.find(closer));
    rest_.remove_prefix(value_.size());
    return take(closer) ? kind : token::end_of_input;
}

token markup_scanner::scan_attribute() {
    skip_space();
    if (take(">")) {
        in_start_tag_ = false;
        return token::head_end;
    }
    if (take("/>")) {
        in_start_tag_ = false;
        return token::empty_element_end;
    }
    if (take("/"))
        return token::error;
    // In a document type declaration, a root name such as svg comes out as an attribute without a
    // value. The bracketed part after it is skipped, and the scan goes on to the closing bracket
    // of the tag.
    if (tag_name_.starts_with('!') && take("["))
        return skip_internal_subset() ? scan_attribute() : token::end_of_input;

    value_.clear();
    attribute_name_ = take_name(attribute_name_terminators);
    if (rest_.empty())
        return token::end_of_input;
    if (take("<"))
        return token::error;
    skip_space();
    return take("=") ? scan_attribute_value() : token::attribute;
}

// A document type declaration's internal subset declares entities and the like, which this scanner does not use. It
// ends at the first ']' outside quoted literals and comments, which may themselves hold ']' and '>'.
bool markup_scanner::skip_internal_subset() {
    while (!rest_.empty()) {
        if (take("]"))
            return true;
        // Comments are tested before quotes, so an apostrophe inside one does not open a literal.
        if (take("<!--")) {
            const std::size_t end = rest_.find("-->");
            if (end == std::string_view::npos)
                break;
            rest_.remove_prefix(end + 3);
            continue;
        }
        const char byte = rest_.front();
        rest_.remove_prefix(1);
        if (byte == '"' || byte == '\'') {
            const std::size_t end = rest_.find(byte);
            if (end == std::string_view::npos)
                break;
            rest_.remove_prefix(end + 1);
        }
    }
    rest_ = {};
    return false;
}

token markup_scanner::scan_attribute_value() {
    skip_space();
    for (const std::string_view quote : {"\"", "'"}) {
        if (take(quote)) {
            scan_value_until(quote);
            return take(quote) ? token::attribute : token::error;
        }
    }
    // An unquoted value also ends at a slash, so width=10 directly before the end of an empty
    // element gives 10.
    scan_value_until(word_terminators);
    return rest_.empty() ? token::error : token::attribute;
}

void markup_scanner::scan_value_until(std::string_view terminators) {
    while (!rest_.empty() && terminators.find(rest_.front()) == std::string_view::npos) {
        const char byte = rest_.front();
        rest_.remove_prefix(1);
        // A decoded character goes straight into value_ and is not compared with the terminators,
        // so a reference to a quote does not end a quoted value.
        if (byte == '&')
            scan_entity();
        else
            value_ += byte;
    }
}

/// After a '&'. A reference is a name of letters, digits and '#' closed by ';'; any other '&' is a character, and what
/// follows it is read as if it stood alone.
void markup_scanner::scan_entity() {
    const auto is_name_byte = [](char byte) {
        return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
               byte == '#';
    };
    const std::string_view window = rest_.substr(0, max_entity_length);
    const std::string_view name = window.substr(0, std::ranges::find_if_not(window, is_name_byte) - window.begin());
    // The semicolon is looked up in rest_, not in the window, so a name of exactly 31 bytes still
    // counts, while one of 32 leaves a plain ampersand.
    if (name.empty() || rest_.substr(name.size(), 1) != ";") {
        value_ += '&';
        return;
    }

    // Values are bytes of an ASCII-compatible encoding: the character goes in whole, as its UTF-8 bytes.
    if (const char32_t code = tool::html_entity_code_point(name)) {
        // Name and semicolon are consumed only when the lookup gives a code point. Otherwise just
        // the ampersand is added, and the name follows as ordinary characters.
        rest_.remove_prefix(name.size() + 1);
        tool::byte_array bytes;
        tool::utf8_put(code, bytes);
        value_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    } else
        value_ += '&';
}

} // namespace agg_svg
