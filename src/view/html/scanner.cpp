/*
 * Reads bytes through one cursor and cuts them into tokens. next_token() repeats read_token()
 * until something other than a comment or declaration turns up, and at the end of an include goes
 * on with the input around it. Text and attribute values pass through read_char(), which decodes
 * and filters, while names and skips work on the bytes directly. The kind, tag, attributes and
 * text of a token live in members that later tokens overwrite, so a caller has to use or copy them
 * before reading on. Only the character last read can be unread.
 */
#include "view/html/scanner.h"

#include "dom/element.h"
#include "tool/entities.h"
#include "tool/utf8.h"
#include "view/html/source_text.h"

#include <algorithm>

namespace html {
namespace {

// Bounds the search for the ';' of a reference, so that a lone '&' does not cost a scan of all
// that follows.
constexpr std::size_t longest_reference_body = 63;
// Up to this many attributes a plain search will do. Beyond it attribute_slot() keeps an index, as
// searching for each of thousands would take quadratic time.
constexpr int searchable_attribute_count = 32;

constexpr std::string_view spaces = "\t\n\f\r ";
// '#' and '.' end the name, so that div#main.note leaves "#main" and ".note" to be read as
// attributes.
constexpr std::string_view tag_name_ends = "\t\n\f\r #.>/";
constexpr std::string_view attribute_name_ends = "\t\n\f\r #.>/=";

constexpr bool is_space(char32_t character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\f' || character == '\r';
}

constexpr bool is_direction_mark(char32_t character) {
    return character == U'\u200E' || character == U'\u200F';
}

/// Text elements mark their children with the private-use range.
constexpr char32_t without_private_use(char32_t character) {
    // The range is checked before the cast: in a 16-bit wchar_t, U+1E001 would be cut to U+E001
    // and be taken for a placeholder.
    return character <= 0xFFFF && dom::is_placeholder(static_cast<wchar_t>(character)) ? '?' : character;
}

bool has_byte_order_mark(std::string_view bytes) {
    return bytes.size() > utf8_byte_order_mark.size() && bytes.starts_with(utf8_byte_order_mark);
}

tool::string cyclic_include_markup(const tool::string& url) {
    // The message is parsed like any included document, so the URL must be escaped to show as
    // text.
    return "<p style='color:red'>ERROR: cyclic INCLUDE of url " + escape_for_markup(url) + "</p>";
}

} // namespace

scanner::scanner(std::string_view bytes, bool is_utf8, tool::string url)
    : url_(std::move(url)), input_{bytes.data(), bytes.data() + bytes.size(),
                                   char_decoder(is_utf8 || has_byte_order_mark(bytes) ? utf8_code_page
                                                                                      : ansi_code_page)},
      counted_to_(bytes.data()) {
    // The mark is stepped over, or it would become the first character of the text.
    if (has_byte_order_mark(bytes))
        input_.cursor += utf8_byte_order_mark.size();
}

int scanner::line() {
    // Counts only the bytes passed since the last call, so that asking often stays cheap. Both
    // pointers must lie in the same buffer, which switch_input() sees to.
    line_ += static_cast<int>(std::count(counted_to_, input_.cursor, '\n'));
    counted_to_ = input_.cursor;
    return line_;
}

void scanner::set_charset(std::string_view name) {
    // Input known to be UTF-8 ignores a META tag that names something else.
    if (!input_.decoder.is_utf8())
        input_.decoder = char_decoder(charset_code_page(name));
}

void scanner::take_meta_charset() {
    constexpr std::string_view charset_prefix = "charset=";
    if (!tool::equals_ignore_case(attributes_.get(attribute_atom("http-equiv")).view(), L"content-type"))
        return;
    // `name` is a view into this string, which must therefore live until set_charset() returns.
    // "text/html; charset=KOI8-R" gives "koi8-r"; a content type without a charset gives "system".
    const tool::string content = attributes_.get_narrow(attribute_atom("content")).to_lower();
    const int place = content.find(charset_prefix);
    const std::string_view name = place < 0 ? "" : tool::trim(content.view().substr(place + charset_prefix.size()));
    set_charset(name.empty() ? "system" : name);
}

// ---- The input ----

bool scanner::skip_byte(char byte) {
    if (at_end() || *input_.cursor != byte)
        return false;
    ++input_.cursor;
    return true;
}

bool scanner::skip_past(std::string_view text) {
    const std::size_t found = rest().find(text);
    // Without a match all the rest of the input is consumed.
    input_.cursor = found == text.npos ? input_.end : input_.cursor + found + text.size();
    return found != text.npos;
}

bool scanner::skip_spaces() {
    // When only spaces are left the search gives npos, which the minimum turns into the distance
    // to the end.
    input_.cursor += std::min(rest().find_first_not_of(spaces), rest().size());
    return !at_end();
}

void scanner::switch_input(const input& next) {
    // The lines of the old input are counted before its cursor is lost, and counting then starts
    // at the new cursor. On the way back, the outer cursor stands where it had been counted to.
    line();
    input_ = next;
    counted_to_ = input_.cursor;
}

void scanner::push_include(const tool::string& url, tool::string bytes) {
    // Only the document and the includes still open are compared, so one URL may be included twice
    // in a row. With 32 open, the next is refused whatever its URL. A refused include is still
    // pushed, with the error message as its content.
    const bool is_cyclic = url == url_ || includes_.size() >= max_include_depth ||
                           std::ranges::find(includes_, url, &include_frame::url) != includes_.end();
    includes_.push_back({url, is_cyclic ? cyclic_include_markup(url) : std::move(bytes), input_});

    // Viewed in the frame, which owns the bytes while they are read; the parameter may have been
    // moved from.
    std::string_view included = includes_.back().bytes;
    if (included.starts_with(utf8_byte_order_mark))
        included.remove_prefix(utf8_byte_order_mark.size());
    switch_input({included.data(), included.data() + included.size(), input_.decoder, input_.keeps_white_space});
}

bool scanner::leave_include() {
    if (includes_.empty())
        return false;
    // The frame must outlast this call, which still counts lines in its bytes and copies the outer
    // input from it. The decoder comes back too, so a character set named inside the include ends
    // with it.
    switch_input(includes_.back().outer);
    includes_.pop_back();
    return true;
}

// ---- Characters ----

char32_t scanner::read_char() {
    while (!at_end()) {
        // Set anew after each skipped direction mark, so that unread_char() returns to the
        // character given, not to the marks before it.
        char_start_ = input_.cursor;
        const char32_t character = input_.decoder.read(input_.cursor, input_.end);
        if (!is_direction_mark(character))
            return without_private_use(character);
    }
    // Makes unread_char() at the end of the input do nothing.
    char_start_ = input_.cursor;
    return no_char;
}

/// After an '&', which stands for itself unless a known reference follows.
char32_t scanner::read_reference() {
    const std::string_view ahead = rest().substr(0, longest_reference_body + 1);
    const std::size_t length = ahead.find(';');
    // For "amp;" the length is 3 and the cursor moves by 4. If there is no ';' in reach or the
    // name is unknown, nothing is consumed and the name reads on as text.
    const char32_t character = length == ahead.npos ? 0 : tool::html_entity_code_point(ahead.substr(0, length));
    if (character == 0)
        return '&';
    input_.cursor += length + 1;
    return without_private_use(character);
}

void scanner::append_resolved(char32_t character, tool::ustring& text) {
    // A resolved character goes straight into the text, so the '<' from "&lt;" never starts a tag.
    tool::utf16_put(character == '&' ? read_reference() : character, text);
}

/// Takes the ASCII characters of a byte each that follow, up to one that ends a word or starts a reference, in one
/// go: none of them is a direction mark or a placeholder, so `read_char` would give each as it stands.
void scanner::append_plain_characters(tool::ustring& text) {
    // `char_start_` is not updated here, so unread_char() may follow only after another
    // read_char(), as in read_run().
    const char* const start = input_.cursor;
    const char* cursor = start;
    for (; cursor != input_.end; ++cursor) {
        const wchar_t unit = input_.decoder.single_byte(*cursor);
        if (unit >= 0x80 || unit == '<' || unit == '&' || is_space(unit))
            break;
    }
    if (cursor == start)
        return;
    const int length = text.length();
    wchar_t* units = text.set_length(length + static_cast<int>(cursor - start)) + length;
    for (const char* byte = start; byte != cursor; ++byte)
        *units++ = input_.decoder.single_byte(*byte);
    input_.cursor = cursor;
}

tool::ustring scanner::read_raw_text(html::tag element) {
    // Case is ignored, but the tag must have no space: "</SCRIPT>" ends a script and "</script >"
    // does not. References are not resolved in raw text, so "&lt;" stays four characters.
    const tool::string end_tag = "</" + tool::string(tag_name(element)) + ">";
    tool::ustring text;
    while (rest().size() >= end_tag.view().size()) {
        if (tool::starts_with_ignore_case(rest(), end_tag)) {
            input_.cursor += end_tag.length();
            break;
        }
        // Not `read_char`: in skipping a direction mark it could pass the '<' of the end tag.
        const char32_t character = input_.decoder.read(input_.cursor, input_.end);
        if (!is_direction_mark(character))
            tool::utf16_put(without_private_use(character), text);
    }
    return text;
}

// ---- Tokens ----

token scanner::next_token() {
    if (std::exchange(pushed_back_, false))
        return kind_;
    while (!at_end() || leave_include()) {
        if (const std::optional<token> read = read_token())
            return kind_ = *read;
    }
    return kind_ = token::end;
}

void scanner::skip_element(html::tag element) {
    // Starts inside the element, at depth 0. For "<include></include></include>" the depth goes 1,
    // 0, -1 and the loop ends. Empty tags and text add nothing, even though `tag_` may still hold
    // the name from an earlier tag.
    for (int depth = 0; depth >= 0 && next_token() != token::end;) {
        if (tag_ == element)
            depth += (kind_ == token::start_tag) - (kind_ == token::end_tag);
    }
}

std::optional<token> scanner::read_token() {
    switch (const char32_t first = read_char()) {
    case no_char: return {};
    case '<': return read_markup();
    case '\n': return single_char_token(token::line_break, L' ');
    case '\r':
        // "\r\n" is one line break. A lone '\r' counts as one only while white space is kept, and
        // otherwise vanishes.
        if (skip_byte('\n') || input_.keeps_white_space)
            return single_char_token(token::line_break, L' ');
        return {};
    case '\t': return input_.keeps_white_space ? single_char_token(token::white_space, L'\t') : read_run(first);
    default: return read_run(first);
    }
}

token scanner::single_char_token(token kind, wchar_t unit) {
    *text_.set_length(1) = unit;
    return kind;
}

token scanner::read_run(char32_t first) {
    // A run is either all blank or has no blank in it. Unless white space is kept, a blank run may
    // take in line ends and becomes one space: "a \n b" gives "a", " " and "b".
    const bool is_blank = is_space(first);
    const auto belongs = [&](char32_t character) {
        if (character == no_char || character == '<' || is_space(character) != is_blank)
            return false;
        return !input_.keeps_white_space || (character != '\n' && character != '\r' && character != '\t');
    };

    text_.set_length(0);
    for (char32_t character = first; belongs(character); character = read_char()) {
        if (!is_blank) {
            append_resolved(character, text_);
            append_plain_characters(text_);
        } else if (text_.empty() || input_.keeps_white_space)
            text_ += L' ';
    }
    // The character that ended the run has been read already, and belongs to the next token.
    unread_char();
    return is_blank ? token::white_space : token::text;
}

/// After a '<'.
std::optional<token> scanner::read_markup() {
    if (skip_byte('!') || skip_byte('?')) {
        // A comment may contain '>', so only "-->" ends it; a declaration ends at the first '>'.
        skip_past(rest().starts_with('-') ? "-->" : ">");
        return {};
    }
    if (skip_byte('/')) {
        read_tag_name();
        // Anything between the name and the '>' of an end tag is ignored.
        return skip_past(">") ? token::end_tag : token::end;
    }
    // A '<' before anything but a letter is text, as in "a < b".
    if (at_end() || !tool::is_alpha(*input_.cursor))
        return single_char_token(token::text, L'<');
    read_tag_name();
    return read_attributes();
}

void scanner::read_tag_name() {
    const std::string_view name = rest().substr(0, rest().find_first_of(tag_name_ends));
    input_.cursor += name.size();
    tag_ = tag_id(name);
}

// ---- Attributes ----

token scanner::read_attributes() {
    attributes_.clear();
    // The index holds places in the list just cleared, so it must go as well.
    if (!attribute_places_.empty())
        attribute_places_ = {};
    while (skip_spaces()) {
        if (skip_byte('>'))
            return token::start_tag;
        if (skip_byte('/')) {
            if (skip_byte('>'))
                return token::empty_tag;
        } else if (!read_attribute()) {
            break;
        }
    }
    return token::end;
}

/// False when the input ends first.
bool scanner::read_attribute() {
    // The search starts at the second character, so the name has at least one and the caller's
    // loop always advances. For "#main.note" it gives "#main" first and ".note" on the next call.
    const tool::string name = tool::string(rest().substr(0, rest().find_first_of(attribute_name_ends, 1))).to_lower();
    input_.cursor += name.length();
    if (at_end())
        return false;

    // The shorthands of div#main.note.wide.
    if (name.length() > 1 && (name[0] == '#' || name[0] == '.')) {
        const auto word = tool::ustring::from_ansi(name.view().substr(1));
        tool::ustring& slot = attribute_slot(name[0] == '#' ? attr::id : attr::class_);
        // A later '#' replaces the id, while classes add up: #main.note.wide gives the id "main"
        // and the class "note wide".
        if (name[0] == '#' || slot.empty())
            slot = word;
        else
            slot.append(L' ').append(word);
        return true;
    }

    tool::ustring value;
    // Without a '=' the value stays empty, as for <input checked>. The slot is only filled once
    // the value is complete, and a repeated attribute takes the last value.
    if (!skip_spaces() || (skip_byte('=') && !read_attribute_value(value)))
        return false;
    attribute_slot(attribute_atom(name)) = std::move(value);
    return true;
}

bool scanner::read_attribute_value(tool::ustring& value) {
    if (!skip_spaces())
        return false;
    const char32_t quote = skip_byte('"') ? '"' : skip_byte('\'') ? '\'' : no_char;
    for (;;) {
        const char32_t character = read_char();
        // Must come before the comparison with `quote`, which is no_char as well when the value
        // has no quotes.
        if (character == no_char)
            return false;
        if (character == quote)
            return true;
        // A '/' does not end an unquoted value: <img src=a/> has the source "a/" and counts as a
        // start tag, not an empty one. The '>' is put back for read_attributes() to see.
        if (quote == no_char && (character == '>' || is_space(character))) {
            unread_char();
            return true;
        }
        append_resolved(character, value);
    }
}

tool::ustring& scanner::attribute_slot(attr atom) {
    if (attributes_.size() < searchable_attribute_count)
        return attributes_.find_or_add(atom);
    // Indexes only what was added since the last call. The map's size serves as the next place,
    // which holds because each atom is in the list once: at 32 attributes places 0 to 31 go in,
    // and after an append the next call adds just place 32.
    for (int place = static_cast<int>(attribute_places_.size()); place < attributes_.size(); ++place)
        attribute_places_.emplace(attributes_[place].atom, place);
    const auto known = attribute_places_.find(atom);
    return known == attribute_places_.end() ? attributes_.append(atom) : attributes_.text_at(known->second);
}

} // namespace html
