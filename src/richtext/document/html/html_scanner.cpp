/*
 * Cuts HTML bytes into tokens on demand, decoding characters as it goes. One cursor moves through
 * the input, and the text, tag and attributes of the latest token stay in members until another
 * scan replaces them. The scan mode decides whether white space is collapsed and whether '<' opens
 * a tag. Marks are reported between tokens, when the caller has dealt with all that stands before
 * them, and a text run is split at a mark for that reason.
 */
#include "richtext/document/html/html_scanner.h"

#include "tool/entities.h"
#include "tool/numbers.h"
#include "tool/utf8.h"

#include <algorithm>

namespace richtext {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::size_t max_reference_length = 11;
constexpr std::string_view html_spaces = " \t\n\f\r";

bool is_html_space(char32_t c) {
    // The range test has to come before the cast, which keeps only the low byte: U+0120 would
    // otherwise pass for a blank.
    return c <= U' ' && html_spaces.find(static_cast<char>(c)) != npos;
}

/// The character of what stands between '&' and ';', or 0.
char32_t entity_value(std::string_view name) {
    // Also makes sure that `name[1]` exists below. An empty or one-character name counts as a
    // known reference and gives a question mark.
    if (name.size() < 2)
        return U'?';
    if (name[0] != '#')
        return tool::html_entity_lookup(name);
    const bool is_hex = name[1] == 'x';
    const std::string_view digits = name.substr(is_hex ? 2 : 1);
    const auto number = tool::read_int(digits, is_hex ? 16 : 10);
    const auto code = static_cast<char32_t>(number.value);
    // All digits must have been used and the code must be in range. For `#x41` the digits are
    // `41`, read as hexadecimal 65, an A.
    return number.covers(digits) && code <= tool::max_code_point ? code : 0;
}

} // namespace

// Input that merely proves valid as UTF-8 is decoded as such, but its META may still name another
// character set; only the caller's word makes the choice final.
html_scanner::html_scanner(std::string_view input, bool is_utf8)
    : input_(input),
      decoder_(is_utf8 || tool::is_valid_utf8(tool::as_bytes(input)) ? html::utf8_code_page : html::ansi_code_page),
      charset_is_final_(is_utf8) {}

void html_scanner::set_charset(std::string_view name) {
    if (charset_is_final_)
        return;
    decoder_ = html::char_decoder(html::charset_code_page(name));
    charset_is_final_ = decoder_.is_utf8();
}

// Sorted by falling offset, so the next mark due is at the back: 90, 40. Marks with equal offsets
// are reported in the order in which they were set.
void html_scanner::set_mark(std::size_t offset, std::function<void()> reached) {
    const auto place = std::ranges::lower_bound(marks_, offset, std::greater(), &mark::offset);
    marks_.insert(place, {offset, std::move(reached)});
}

// A mark inside a tag is reported once the whole tag has been passed. The callback runs while its
// mark is still in the list, so it must not set another.
void html_scanner::report_marks() {
    for (; !marks_.empty() && marks_.back().offset <= cursor_; marks_.pop_back())
        marks_.back().reached();
}

// Bytes and characters

char32_t html_scanner::read_char() {
    const char* cursor = input_.data() + cursor_;
    const char32_t c = decoder_.read(cursor, input_.data() + input_.size());
    cursor_ = cursor - input_.data();
    return c;
}

/// After a '&', which stands for itself unless a known reference follows.
char32_t html_scanner::read_reference() {
    // One byte more than the longest name, to leave room for the ';'. For `amp;` the length is 3
    // and the cursor moves by 4; without a match it stays put, and the name is read as text.
    const std::string_view ahead = input_.substr(cursor_, max_reference_length + 1);
    const std::size_t length = ahead.find(';');
    const char32_t c = length != npos ? entity_value(ahead.substr(0, length)) : 0;
    if (c == 0)
        return U'&';
    cursor_ += length + 1;
    return c;
}

/// False at the end of the input.
bool html_scanner::skip_spaces() {
    cursor_ = std::min(input_.find_first_not_of(html_spaces, cursor_), input_.size());
    return !at_end();
}

/// False, at the end of the input, when the text doesn't occur.
bool html_scanner::skip_past(std::string_view text) {
    const std::size_t found = input_.find(text, cursor_);
    cursor_ = found != npos ? found + text.size() : input_.size();
    return found != npos;
}

/// Up to white space or one of `stops`.
std::string_view html_scanner::read_name(std::string_view stops) {
    const std::size_t start = cursor_;
    while (!at_end() && !is_html_space(static_cast<unsigned char>(input_[cursor_])) &&
           stops.find(input_[cursor_]) == npos)
        ++cursor_;
    return input_.substr(start, cursor_ - start);
}

// `missing` remembers a failed search. The cursor only moves forward, so a later search would fail
// too, and many unclosed elements don't each cost a walk to the end of the input.
std::size_t html_scanner::find_end_tag(std::string_view text, bool& missing) const {
    std::size_t at = missing ? npos : input_.find("</", cursor_);
    while (at != npos && !tool::starts_with_ignore_case(input_.substr(at), text))
        at = input_.find("</", at + 1);
    missing = at == npos;
    return at;
}

std::string_view html_scanner::read_script_body() {
    constexpr std::string_view end_tag = "</script>";
    const std::size_t end = find_end_tag(end_tag, no_script_end_);
    if (end == npos)
        return {};
    const std::size_t start = std::exchange(cursor_, end + end_tag.size());
    return input_.substr(start, end - start);
}

void html_scanner::skip_style() {
    // Whatever byte follows the name counts as the tag's '>'.
    constexpr std::string_view end_tag = "</style";
    if (const std::size_t end = find_end_tag(end_tag, no_style_end_); end != npos)
        cursor_ = std::min(end + end_tag.size() + 1, input_.size());
}

// Tokens

html_token html_scanner::next_token() {
    // After a push-back nothing is scanned, so tag, text and attributes still fit the repeated
    // token. Only the latest token can be repeated.
    if (!std::exchange(pushed_back_, false))
        last_token_ = scan();
    return last_token_;
}

html_token html_scanner::scan() {
    for (;;) {
        report_marks();
        if (at_end() || input_[cursor_] == '\0')
            return html_token::end;

        const std::size_t start = cursor_;
        const char32_t first = read_char();
        if (first == U'\n' && mode_ != scan_mode::normal)
            return html_token::newline;
        if (first != U'<' || mode_ == scan_mode::raw) {
            cursor_ = start;
            return scan_run(is_html_space(first));
        }
        const std::string_view rest = input_.substr(cursor_);
        if (!rest.starts_with('!'))
            return scan_tag();
        // The search starts at the '!', so the two dashes of the opening may also belong to the
        // closing.
        skip_past(rest.starts_with("!-") ? "-->" : ">");
    }
}

html_token html_scanner::scan_run(bool of_spaces) {
    const std::size_t start = cursor_;
    // Stops at the next mark: with one in the middle of `hello` after two letters, the runs are
    // `he` and `llo`. Marks up to the cursor have just been reported, so the limit lies ahead and
    // at least one character is read.
    const std::size_t limit = marks_.empty() ? input_.size() : std::min(marks_.back().offset, input_.size());
    const bool keeps_spaces = mode_ != scan_mode::normal;
    text_ = of_spaces && !keeps_spaces ? L" " : L"";

    while (cursor_ < limit) {
        const std::size_t before = cursor_;
        const char32_t c = read_char();
        // A zero byte that ends the input is its terminator.
        const bool stops =
            is_html_space(c) != of_spaces || c == U'<' || (c == U'\n' && keeps_spaces) || (c == 0 && at_end());
        // The first character is taken in any case, which lets a run in raw mode begin with '<'.
        if (stops && before != start) {
            cursor_ = before;
            break;
        }
        // A tab that a reference brings stays in the text, also outside preformatted text, where it is laid out as a
        // blank; a tab written as it is parts words there as any blank does.
        if (!of_spaces)
            tool::utf16_put(c == U'&' && mode_ != scan_mode::raw ? read_reference() : c, text_);
        else if (keeps_spaces && c != U'\r')
            text_ += c == U'\t' ? L'\t' : L' ';
    }
    return of_spaces ? html_token::space : html_token::text;
}

html_token html_scanner::scan_tag() {
    const bool is_end_tag = input_.substr(cursor_).starts_with('/');
    cursor_ += is_end_tag ? 1 : 0;
    tag_ = tag_id(read_name(">/"));
    if (is_end_tag)
        return skip_past(">") ? html_token::end_tag : html_token::end;
    return scan_attributes();
}

html_token html_scanner::scan_attributes() {
    attributes_.clear();
    while (skip_spaces()) {
        const std::string_view rest = input_.substr(cursor_);
        if (rest.starts_with('>') || rest.starts_with("/>")) {
            skip_past(">");
            return rest.starts_with('>') ? html_token::start_tag : html_token::empty_tag;
        }
        // A '/' that doesn't close the tag is stepped over; read_name stops at it, so the loop
        // would never get past it.
        cursor_ += rest.starts_with('/') ? 1 : 0;

        const tool::string name = tool::string(read_name("=/>")).lower_cased();
        tool::ustring value;
        const bool has_value = skip_spaces() && input_[cursor_] == '=';
        if (has_value && !scan_attribute_value(value))
            break;
        if (!name.empty() && !(has_value && name == "style"))
            attributes_.set(dom::attribute_name_atom(name), std::move(value));
    }
    return html_token::end;
}

/// From the '=' on. False when the input ends first.
bool html_scanner::scan_attribute_value(tool::ustring& value) {
    ++cursor_;
    if (!skip_spaces())
        return false;
    const char32_t quote = input_[cursor_] == '"' || input_[cursor_] == '\'' ? input_[cursor_++] : 0;
    while (!at_end()) {
        const std::size_t before = cursor_;
        const char32_t c = read_char();
        if (quote != 0 && c == quote)
            return true;
        // The blank or '>' is left for scan_attributes. A '/' does not end an unquoted value, so
        // `a/b` stays whole. Quotes and stops are tested before references are resolved, so a
        // quote written as a reference doesn't end the value.
        if (quote == 0 && (is_html_space(c) || c == U'>')) {
            cursor_ = before;
            return true;
        }
        tool::utf16_put(c == U'&' ? read_reference() : c, value);
    }
    return false;
}

} // namespace richtext
