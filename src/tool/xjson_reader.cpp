/*
 * Parses the value text format by recursive descent. The lexer cuts the source into tokens, the
 * reader builds values from them, and parse turns a thrown parse_error into a result with an
 * offset. The reader gets a token's kind from next_token and its characters from text(), which it
 * must use before asking for the next token, since that clears the shared buffer. The nesting
 * depth is handed down through the calls and checked where a container's entries begin.
 */
#include "tool/xjson.h"

#include "tool/date_time.h"
#include "tool/numbers.h"

#include <cwctype>

namespace tool::xjson {

namespace {

/// A code below `number` is a character that stands for itself.
enum token : int {
    end_of_text = 0,
    // Structural tokens equal their own character codes, so next_token can return such a character
    // by a plain cast.
    open_array = '[',
    close_array = ']',
    open_map = '{',
    close_map = '}',
    comma = ',',
    semicolon = ';',
    colon = ':',
    // These lie above every 16-bit unit, so that no stray character passes for one of them.
    number = 0x10000,
    currency,
    date,
    color,
    quoted,
    name,
};

// Thrown by reader::fail and caught in parse, so it does not reach the caller.
struct parse_error {
    int offset;
};

// Walks forward through a source it does not own; the characters behind the view must outlive the
// lexer.
class lexer {
public:
    explicit lexer(wrange source) : source_(source) {}

    token next_token() {
        skip_space_and_comments();
        text_.clear();
        const int first = peek();
        if (at_end())
            return end_of_text;
        // A sign starts a number only when a digit follows. Otherwise it comes out as a single
        // character, as does the '.' of ".5", and read_value rejects it.
        if (is_digit(first) || ((first == '+' || first == '-') && is_digit(peek(1))))
            return read_number();
        if (std::iswalpha(first) || first == '_' || first == '!') {
            copy();
            copy_while([](int c) { return std::iswalnum(c) || c == '_'; });
            return name;
        }
        // The first character is passed here, so the readers below start after the quote,
        // parenthesis or '#', and text() does not contain it.
        ++at_;
        switch (first) {
        case '"':
        case '\'': return read_quoted(first);
        case '(': return read_parenthesised();
        case '#': copy_while(is_hex_digit); return color;
        default: return static_cast<token>(first);
        }
    }

    /// Of the last token.
    wrange text() const { return text_.view(); }
    // The position just after the last token, so an error is reported at the end of the token that
    // caused it.
    int offset() const { return static_cast<int>(at_); }

private:
    bool at_end() const { return at_ == source_.size(); }
    // Gives 0 past the end, which lets callers look ahead without a bounds check. take has no such
    // guard and needs a character to be there.
    int peek(std::size_t ahead = 0) const { return at_ + ahead < source_.size() ? source_[at_ + ahead] : 0; }
    wchar_t take() { return source_[at_++]; }
    void copy() { text_.push(take()); }

    template <class Predicate>
    void copy_while(Predicate belongs) {
        while (!at_end() && belongs(peek()))
            copy();
    }

    /// When `opening` comes next, passes everything up to and including `closing`.
    bool skip_comment(wrange opening, wrange closing) {
        if (!source_.substr(at_).starts_with(opening))
            return false;
        const std::size_t end = source_.find(closing, at_ + opening.size());
        at_ = end == wrange::npos ? source_.size() : end + closing.size();
        return true;
    }

    void skip_space() {
        while (is_space(peek()))
            ++at_;
    }

    // Repeats because a comment can be followed by more space or another comment.
    void skip_space_and_comments() {
        do
            skip_space();
        while (skip_comment(L"//", L"\n") || skip_comment(L"/*", L"*/"));
    }

    token read_number() {
        if (!is_digit(peek()))
            copy();
        // A prefix counts only after a leading 0 and before a fitting digit; "0x" alone gives the
        // number 0 and then the name x.
        const int marker = peek() == '0' ? ascii_lower(peek(1)) : 0;
        if (marker == 'x' && is_hex_digit(peek(2))) {
            copy();
            copy();
            copy_while(is_hex_digit);
            return number;
        }
        if (marker == 'd' && is_digit(peek(2))) {
            // Drops the "0d", so that make_date gets just the date: 0d2008-03-04 leaves
            // 2008-03-04.
            at_ += 2;
            copy_while([](wchar_t c) { return is_digit(c) || wrange(L"-+TZtz:").find(c) != wrange::npos; });
            return date;
        }

        copy_while(is_digit);
        // Decided before the '$' is copied, while it is still the next character.
        const token kind = peek() == '$' ? currency : number;
        if (peek() == '.' || peek() == '$') {
            copy();
            copy_while(is_digit);
        }
        // An 'e' belongs to the number only if a digit follows, directly or after a sign. So 1e+5
        // is one token, while 1em is the number 1 and the name em.
        if (ascii_lower(peek()) == 'e' && is_digit(peek(peek(1) == '+' || peek(1) == '-' ? 2 : 1))) {
            copy();
            // Takes the sign or the first digit of the exponent; the loop below takes the rest.
            copy();
            copy_while(is_digit);
        }
        return kind;
    }

    // Only the quote that opened the string closes it, and an escaped one does not. Without a
    // closing quote the string runs to the end of the text.
    token read_quoted(int quote) {
        while (!at_end()) {
            const wchar_t c = take();
            if (c == quote)
                break;
            text_.push(c == '\\' ? read_escape() : c);
        }
        return quoted;
    }

    token read_parenthesised() {
        skip_space();
        for (int depth = 1; !at_end();) {
            const wchar_t c = take();
            // Inner pairs are kept and counted, so (a(b)c) gives a(b)c. Escaped parentheses are
            // taken by read_escape and do not change the depth.
            depth += (c == '(') - (c == ')');
            if (depth == 0)
                break;
            text_.push(c == '\\' ? read_escape() : c);
        }
        while (!text_.empty() && is_space(text_.back()))
            text_.pop();
        return quoted;
    }

    /// After the backslash. One that ends the text stands for itself.
    wchar_t read_escape() {
        if (at_end())
            return '\\';
        switch (const wchar_t c = take()) {
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'u': return read_unit_code().value_or(c);
        default: return c;
        }
    }

    std::optional<wchar_t> read_unit_code() {
        constexpr std::size_t length = 4;
        const wrange digits = source_.substr(at_, length);
        if (digits.size() < length || !std::ranges::all_of(digits, is_hex_digit))
            return std::nullopt;
        at_ += length;
        return static_cast<wchar_t>(read_uint(digits, 16).value);
    }

    wrange source_;
    std::size_t at_ = 0;
    wchar_array text_;
};

/// The sign covers the whole amount. One that does not fit is undefined.
value make_currency(wrange text) {
    const std::size_t mark = text.find('$');
    const auto whole = read_int64(text.substr(0, mark));
    std::int64_t fraction = 0;
    // The first digit after '$' is worth a tenth of the scale, so 12$5 is twelve and a half units.
    // Once `place` has been divided down to 0, further digits add nothing.
    std::int64_t place = currency_scale / 10;
    for (std::size_t at = mark + 1; at < text.size() && is_digit(text[at]); ++at, place /= 10)
        fraction += digit_value(text[at]) * place;

    std::int64_t amount = 0;
    // The fraction takes its sign from the text, not from the whole part, because -0$5 has a whole
    // part of 0 and would lose the minus.
    if (__builtin_mul_overflow(whole.value, currency_scale, &amount) ||
        __builtin_add_overflow(amount, text.starts_with('-') ? -fraction : fraction, &amount))
        return {};
    return value::make_currency(amount);
}

value make_date(wrange text) {
    const iso_date read = date_time::parse_iso(text);
    return value::make_date_time(read.time.ticks(), read.precision);
}

/// RGB, RGBA, RRGGBB or RRGGBBAA.
value make_color(wrange digits) {
    const std::size_t width = digits.size() <= 4 ? 1 : 2;
    // Leaves 3, 4, 6 or 8 digits; any other count, including none, gives an undefined value.
    if (digits.size() != 3 * width && digits.size() != 4 * width)
        return {};
    std::uint32_t channels = 0;
    for (std::size_t channel = 0; channel * width < digits.size(); ++channel) {
        const std::uint32_t level = read_uint(digits.substr(channel * width, width), 16).value;
        // A single digit is doubled, f becoming ff, and the first channel goes to the lowest byte:
        // f80 gives 0x88ff. Without an alpha channel the top byte stays 0.
        channels |= (width == 1 ? level * 0x11 : level) << 8 * channel;
    }
    return {channels, value_unit::color};
}

// The words are matched with case, so True is an ordinary name, kept as text with the name unit.
value make_name_value(wrange text) {
    if (text == L"true" || text == L"false")
        return text == L"true";
    if (text == L"null")
        return value::make_null();
    return text == L"undefined" ? value() : value(text, value_unit::name);
}

class reader {
public:
    explicit reader(wrange source) : lexer_(source) {}

    // A body counts as depth 1, as if its opening brace had been read already; a plain value
    // starts with no container around it.
    value read_text(bool body) { return body ? read_map(1, true) : read_value(lexer_.next_token(), 0); }

private:
    [[noreturn]] void fail() const { throw parse_error{lexer_.offset()}; }

    /// `depth` is the number of containers around the value.
    value read_value(token first, int depth) {
        switch (first) {
        case open_array: return read_array(depth + 1);
        case open_map: return read_map(depth + 1, false);
        case number: return value::from_number_text(lexer_.text());
        case currency: return make_currency(lexer_.text());
        case date: return make_date(lexer_.text());
        case color: return make_color(lexer_.text());
        case quoted: return lexer_.text();
        case name: return make_name_value(lexer_.text());
        // Stray characters, misplaced separators or closing brackets, and the end of the text all
        // land here.
        default: fail();
        }
    }

    value read_array(int depth) {
        value items = value::make_array();
        read_entries(depth, close_array, false, [&](token first) { items.push(read_value(first, depth)); });
        return items;
    }

    value read_map(int depth, bool is_body) {
        value map = value::make_map();
        read_entries(depth, close_map, is_body, [&](token first) {
            // The key goes through read_value like any other entry, so it may be a number, a name
            // or even a container.
            value key = read_value(first, depth);
            if (lexer_.next_token() != colon)
                fail();
            map.set_item(std::move(key), read_value(lexer_.next_token(), depth));
        });
        return map;
    }

    /// The text may end where an entry could start; right after an entry, only a body may end with it.
    template <class EntryReader>
    void read_entries(int depth, token closing, bool is_body, EntryReader read_entry) {
        // Checked before any entry is read, which bounds the recursion on deeply nested text.
        if (depth > max_value_depth)
            fail();
        token next = lexer_.next_token();
        while (next != closing && next != end_of_text) {
            read_entry(next);
            next = lexer_.next_token();
            // At most one separator is passed: [1 2] and [1,] are accepted, but in [1,,2] the
            // second comma reaches read_value and fails. A currency amount needs a separator
            // before it, so [1 2$5] is an error.
            if (next == comma || next == semicolon)
                next = lexer_.next_token();
            else if (next == currency || (next == end_of_text && !is_body))
                fail();
        }
    }

    lexer lexer_;
};

} // namespace

// On an error, the containers built so far are destroyed as the exception unwinds, so no partial
// value is returned.
parse_result parse(wrange text, bool body) {
    try {
        return {reader(text).read_text(body), std::nullopt};
    } catch (const parse_error& error) {
        return {value(), error.offset};
    }
}

} // namespace tool::xjson
