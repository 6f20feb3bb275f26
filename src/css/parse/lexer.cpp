/*
 * Cuts style sheet text into tokens. There are three entry points, because the same characters
 * mean different things in different places: next_token for selectors, next_statement_token for
 * the names and punctuation of declarations, and next_value_token for values. Each records where
 * the token starts, looks at the first character and passes on to a read function, which moves the
 * position and, for tokens with content, leaves that content in token_text_. The next read
 * overwrites this text, so a caller must take it before going on. Anything unreadable becomes
 * token::bad.
 */
#include "css/parse/lexer.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace css {

namespace {

constexpr wchar_t escape = L'\\';

bool is_letter(wchar_t c) {
    // ASCII is decided by range, so the C locale affects just the characters above it.
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c > 0x7F && std::iswalpha(c));
}

bool is_digit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool is_hex_digit(wchar_t c) {
    return is_digit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

bool is_name_character(wchar_t c) {
    return is_letter(c) || is_digit(c) || c == L'-' || c == L'_';
}

// Narrower than is_name_character in that a digit cannot start a name, and wider in that an escape
// can.
bool starts_name(wchar_t c) {
    return is_letter(c) || c == L'-' || c == L'_' || c == escape;
}

bool is_one_of(wchar_t c, std::wstring_view characters) {
    return characters.find(c) != std::wstring_view::npos;
}

wchar_t ascii_lower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// The characters that form an operator with a following '='. They are also punctuation by
// themselves, so this table has to be tried first.
constexpr std::pair<wchar_t, token> attribute_operators[] = {
    {L'~', token::tilde_equals},  {L'%', token::percent_equals}, {L'|', token::bar_equals},
    {L'^', token::caret_equals},  {L'$', token::dollar_equals},  {L'*', token::star_equals},
    {L'=', token::double_equals},
};

// "%%" stands before "%", which it begins with.
constexpr std::wstring_view units[] = {L"#", L"%%", L"%", L"*", L"cm", L"em", L"ex", L"in", L"mm", L"px", L"pt", L"pc"};

} // namespace

// Counting starts at first_line, so that text taken from inside a larger document can report that
// document's line numbers.
lexer::lexer(std::wstring_view text, tool::string source_name, int first_line)
    : text_(text), source_name_(std::move(source_name)), counted_line_(first_line) {}

// The limit lets callers pass the result of a failed find directly: npos becomes the end of the
// text.
void lexer::set_position(std::size_t position) {
    position_ = std::min(position, text_.size());
}

// Counts on from the last position asked for, forwards or backwards, so repeated calls pay just
// for the text in between. A "\r\n" pair counts once, at its '\n', and a lone '\r' counts by
// itself. Both loops test the same characters when crossing a stretch, so going back undoes
// exactly what going forward added.
int lexer::line() const {
    const auto ends_line = [this](std::size_t at) {
        return text_[at] == L'\n' || (text_[at] == L'\r' && text_.substr(at + 1, 1) != L"\n");
    };
    while (counted_position_ < position_)
        counted_line_ += ends_line(counted_position_++);
    while (counted_position_ > position_)
        counted_line_ -= ends_line(--counted_position_);
    return counted_line_;
}

wchar_t lexer::skip_space() {
    while (!at_end() && std::iswspace(peek()))
        ++position_;
    return peek();
}

token lexer::next_token(bool skip_white_space, bool letters_only) {
    // letters_only holds for the first pass: once a comment or an HTML comment mark has been
    // skipped, the next token is read as an ordinary one. token_start_ is set anew in each pass
    // and so points at the token, not at the comment before it.
    for (;; letters_only = false) {
        if (skip_white_space)
            skip_space();
        token_start_ = position_;
        if (skip_text(L"<!--") || skip_text(L"-->"))
            continue;
        if (peek() != L'/')
            return read_selector_token(letters_only);
        if (!skip_comment())
            return token::slash;
    }
}

token lexer::read_selector_token(bool letters_only) {
    const wchar_t first = peek();
    if (first == 0)
        return token::end;
    if (is_one_of(first, L" \t\n\f\r")) {
        skip_space();
        return token::space;
    }
    if (is_one_of(first, L"\"'"))
        return read_string();
    if (is_one_of(first, L"#.")) {
        ++position_;
        // No check of the first character here, so these names may start with a digit, as in
        // "#1a", and may even be empty.
        read_run(is_name_character);
        return first == L'#' ? token::hash_name : token::dot_name;
    }
    if (skip_text(L":"))
        return read_identifier() ? token::colon_name : skip_bad_character();
    if (first == L'@')
        return read_at_name();
    if (is_digit(first)) {
        while (is_digit(peek()))
            ++position_;
        token_text_ = text_since(token_start_);
        return token::integer;
    }
    // Were punctuation read first, "~=" would fall apart into '~' and '='.
    for (const auto& [mark, operator_token] : attribute_operators) {
        if (first == mark && peek(1) == L'=') {
            position_ += 2;
            return operator_token;
        }
    }
    if (is_one_of(first, L"$%*=^|~-<()+,>[]{}"))
        return read_punctuation();
    // The name ends at the first character that is no letter: "a-b" gives "a" and leaves "-b" for
    // the next call.
    if (letters_only) {
        read_run(is_letter);
        return token::name;
    }
    return read_identifier() ? token::name : skip_bad_character();
}

token lexer::next_statement_token() {
    for (;;) {
        const wchar_t first = skip_space();
        token_start_ = position_;
        if (first == 0)
            return token::end;
        if (is_one_of(first, L",:;{}"))
            return read_punctuation();
        if (first != L'/')
            return read_name() ? token::name : skip_bad_character();
        if (!skip_comment())
            return token::slash;
    }
}

// Comments are not skipped here: a '/' comes back as punctuation. The test for numbers stands
// before the one for names because '-' can start both.
token lexer::next_value_token() {
    const wchar_t first = skip_space();
    token_start_ = position_;
    if (first == 0)
        return token::end;
    // The word has to follow the '!' directly and in lower case; "! important" gives token::bad.
    if (skip_text(L"!"))
        return read_identifier() && token_text_ == L"important" ? token::important : skip_bad_character();
    if (is_one_of(first, L"\"'"))
        return read_string();
    if (first == L'#')
        return read_hex_color();
    if (is_one_of(first, L"),/;{}"))
        return read_punctuation();
    if (is_one_of(first, L"*+-.") || is_digit(first))
        return read_number_with_unit();
    if (first == L'@')
        return read_at_name();
    if (skip_text(L"~")) {
        token_text_ = L"~";
        return token::name;
    }
    return read_name_or_function();
}

// Gives 0 past the end, so callers can look ahead without checking the length. A null character in
// the text therefore looks like the end as well.
wchar_t lexer::peek(std::size_t ahead) const {
    return position_ + ahead < text_.size() ? text_[position_ + ahead] : L'\0';
}

bool lexer::skip_text(std::wstring_view expected) {
    if (!rest().starts_with(expected))
        return false;
    position_ += expected.size();
    return true;
}

// Moves on by one character unless at the end, so that a loop over tokens makes progress on bad
// text.
token lexer::skip_bad_character() {
    set_position(position_ + 1);
    return token::bad;
}

// The character's code is itself the token's value, so the punctuation enumerators must equal
// their characters. Callers have made sure that there is such a character.
token lexer::read_punctuation() {
    return static_cast<token>(text_[position_++]);
}

/// At a '/'. When no comment starts there, the '/' is consumed, and with an unclosed comment the rest of the text.
bool lexer::skip_comment() {
    if (skip_text(L"//")) {
        // The line break stays unread, and without one the comment runs to the end of the text.
        set_position(text_.find(L'\n', position_));
        return true;
    }
    if (skip_text(L"/*")) {
        set_position(text_.find(L"*/", position_));
        return skip_text(L"*/");
    }
    ++position_;
    return false;
}

/// Reads characters that belong and escapes, each of which stands for the character after it.
void lexer::read_run(character_test belongs) {
    token_text_.clear();
    while (!at_end()) {
        const bool escaped = peek() == escape;
        // For an escape, the test steps over the backslash and fails only when nothing follows it.
        // The next character is then taken literally: "a\:b" gives "a:b", and "\41" gives "41",
        // not a character code.
        if (escaped ? ++position_ == text_.size() : !belongs(peek()))
            return;
        token_text_ += text_[position_++];
    }
}

bool lexer::read_identifier() {
    if (!starts_name(peek()))
        return false;
    read_run(is_name_character);
    return true;
}

/// An identifier that may also hold '!', as the names of event properties do.
bool lexer::read_name() {
    if (!starts_name(peek()))
        return false;
    read_run([](wchar_t c) { return is_name_character(c) || c == L'!'; });
    return true;
}

token lexer::read_string() {
    const bool is_double = text_[position_++] == L'"';
    // The unary plus turns both lambdas into plain function pointers, which gives the conditional
    // a common type. An escaped quote does not end the string, and an unclosed one runs to the end
    // of the text and is bad.
    read_run(is_double ? +[](wchar_t c) { return c != L'"'; } : +[](wchar_t c) { return c != L'\''; });
    return skip_text(is_double ? L"\"" : L"'") ? token::string : token::bad;
}

token lexer::read_at_name() {
    ++position_;
    return read_identifier() ? token::at_name : token::at;
}

token lexer::read_hex_color() {
    constexpr std::size_t fewest_digits = 3, most_digits = 8;
    do
        ++position_;
    while (is_hex_digit(peek()));
    token_text_ = text_since(token_start_);
    // The token text includes the '#', hence the subtraction. Lengths of 3 to 8 digits pass here,
    // 5 and 7 among them; a run of another length is consumed whole and is bad.
    const std::size_t digits = token_text_.size() - 1;
    return digits >= fewest_digits && digits <= most_digits ? token::color : token::bad;
}

token lexer::read_number_with_unit() {
    // The first character, be it a sign, a point, a digit or '*', is taken unseen, since
    // next_value_token has checked it. A '*' is a complete length by itself.
    token_text_ = text_[position_++];
    if (token_text_ == L"*")
        return token::length;

    bool has_point = token_text_ == L".";
    for (; is_digit(peek()) || peek() == L'.'; token_text_ += text_[position_++]) {
        // A second point ends the number: "1.2.3" gives the fraction "1.2" and leaves ".3" for the
        // next token.
        if (peek() == L'.' && std::exchange(has_point, true))
            return token::fraction;
    }
    if (token_text_ == L".")
        return token::bad;

    // Two characters are enough because no unit is longer. The unit is added from the table, so
    // "12PX" becomes the length "12px".
    const wchar_t next[] = {ascii_lower(peek()), ascii_lower(peek(1))};
    for (const std::wstring_view unit : units) {
        if (unit == std::wstring_view(next, unit.size())) {
            position_ += unit.size();
            token_text_ += unit;
            return token::length;
        }
    }
    return has_point ? token::fraction : token::integer;
}

// For url, calc, selector and rgb the whole argument list goes into one token. With another name
// just the '(' is consumed, and the caller reads the arguments as tokens of their own. Names are
// compared as written, so "URL(" is an ordinary function.
token lexer::read_name_or_function() {
    constexpr std::size_t shortest_argument_list = 3; // "(x)"
    if (!read_identifier())
        return skip_bad_character();
    if (rest().size() < shortest_argument_list || !skip_text(L"("))
        return token::name;

    if (token_text_ == L"url") {
        token_text_ = read_url_argument();
        std::erase(token_text_, L'"');
        return token::url;
    }
    if (token_text_ == L"calc") {
        // calc needs the balancing ')': "calc((a+b)*c)" gives "(a+b)*c". selector below ends at
        // the first one.
        token_text_ = read_to_close_paren(true);
        return token::calc;
    }
    if (token_text_ == L"selector") {
        token_text_ = read_to_close_paren(false);
        return token::selector;
    }
    if (token_text_ == L"rgb") {
        const std::size_t arguments = position_;
        // Called for its effect on the position. The text is then put together again from the
        // name, "(" and what was passed over, so "rgb(1,2,3)" comes out complete.
        read_to_close_paren(false);
        token_text_.append(L"(").append(text_since(arguments));
        return token::color;
    }
    return token::function;
}

/// The text up to the first ')', or with `nested` up to the balancing one, which is consumed.
std::wstring_view lexer::read_to_close_paren(bool nested) {
    // The depth starts at 1 for the '(' already consumed. Without a closing parenthesis the result
    // is the rest of the text.
    const std::size_t start = position_;
    for (int depth = 1; !at_end(); ++position_) {
        if (nested && peek() == L'(')
            ++depth;
        else if (peek() == L')' && --depth == 0)
            break;
    }
    const std::wstring_view inside = text_since(start);
    skip_text(L")");
    return inside;
}

/// The text up to the first ')', which is consumed; a quoted argument may hold ')' before its closing quote.
std::wstring_view lexer::read_url_argument() {
    // Leading space and quotes stay in the result: read_name_or_function removes double quotes and
    // unquoted_url the rest. In url("a)b") the search for ')' starts after the closing quote, so
    // the inner one is kept.
    const std::size_t start = position_;
    const wchar_t quote = skip_space();
    if (quote == L'"' || quote == L'\'') {
        std::size_t at = position_ + 1;
        // An escape at the end of the text can carry `at` beyond it; the length checks that follow
        // then treat the argument as unquoted.
        while (at < text_.size() && text_[at] != quote)
            at += text_[at] == escape ? 2 : 1;
        // The argument is quoted only where the ')' follows its closing quote. Otherwise the quote is an ordinary
        // character, so that a quote left open does not run on to the quotes of later rules.
        std::size_t after = at + 1;
        while (after < text_.size() && std::iswspace(text_[after]))
            ++after;
        if (after < text_.size() && text_[after] == L')')
            position_ = at + 1;
    }
    set_position(text_.find(L')', position_));
    const std::wstring_view inside = text_since(start);
    skip_text(L")");
    return inside;
}

// Takes the text of a url token, which has lost its double quotes already: " 'a.png' " gives
// "a.png". The result is a view into the argument and lasts no longer than that text.
std::wstring_view unquoted_url(std::wstring_view token_text) {
    const auto is_space = [](wchar_t c) { return std::iswspace(c) != 0; };
    while (!token_text.empty() && is_space(token_text.front()))
        token_text.remove_prefix(1);
    while (!token_text.empty() && is_space(token_text.back()))
        token_text.remove_suffix(1);
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (token_text.size() >= 2 && token_text.front() == L'\'' && token_text.back() == L'\'')
        return token_text.substr(1, token_text.size() - 2);
    return token_text;
}

} // namespace css
