#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tool/string.h"

namespace css {

/// A token of style-sheet text. Punctuation has its character's code.
enum class token : int {
    bad = -1, ///< A character that starts no token; it has been skipped.
    end = 0,
    space = ' ',
    dollar = '$',
    percent = '%',
    open_paren = '(',
    close_paren = ')',
    star = '*',
    plus = '+',
    comma = ',',
    minus = '-',
    slash = '/',
    colon = ':',
    semicolon = ';',
    less = '<',
    equals = '=',
    greater = '>',
    at = '@',
    open_bracket = '[',
    close_bracket = ']',
    caret = '^',
    open_brace = '{',
    bar = '|',
    close_brace = '}',
    tilde = '~',

    name = 256,
    hash_name = 257, ///< This and the next three: the text is the name without its mark.
    colon_name = 258,
    dot_name = 259,
    at_name = 260,
    string = 261,
    integer = 262,
    length = 263,
    fraction = 264,
    tilde_equals = 265,
    percent_equals = 266,
    bar_equals = 267,
    caret_equals = 268,
    dollar_equals = 269,
    star_equals = 270,
    double_equals = 271,
    url = 272,      ///< The text between the parentheses, without double quotes. See `unquoted_url`.
    calc = 273,     ///< The text between the parentheses.
    function = 274, ///< The text is the name; the position is after the '('.
    color = 275,    ///< '#' with its digits, or a whole "rgb(...)".
    selector = 276, ///< The text between the parentheses.
    important = 277,
};

/// Cuts style-sheet text into tokens. There is a reader for each level of the grammar; they share one position, so a
/// parser may change levels between any two tokens. The text must outlive the lexer.
class lexer {
public:
    explicit lexer(std::wstring_view text, tool::string source_name = {}, int first_line = 1);

    /// Selectors and at-rule keywords. With `letters_only` a name is a run of letters, so "n-1" is three tokens.
    token next_token(bool skip_white_space, bool letters_only = false);

    /// Declaration names, at-rule heads, and whatever is skipped after an error.
    token next_statement_token();

    /// Declaration values and function arguments. Comments are not recognised here.
    token next_value_token();

    /// Moves to the next character that is no white space and answers it; 0 at the end.
    wchar_t skip_space();

    /// The text of the last token that had one. The next read overwrites it.
    std::wstring_view token_text() const { return token_text_; }

    /// Positions are offsets into the text.
    std::size_t position() const { return position_; }
    std::size_t token_start() const { return token_start_; }
    void set_position(std::size_t position);
    void put_back() { position_ = token_start_; }

    std::wstring_view text_since(std::size_t start) const { return text_.substr(start, position_ - start); }
    std::wstring_view rest() const { return text_.substr(position_); }

    const tool::string& source_name() const { return source_name_; }

    /// Where the text came from when that is not the document that reads it (`view::foreign_source`); the scripts
    /// compiled from it keep it.
    const tool::string& code_source() const { return code_source_; }
    void set_code_source(tool::string source) { code_source_ = std::move(source); }

    /// The number of the line that holds the position.
    int line() const;

private:
    using character_test = bool (*)(wchar_t);

    bool at_end() const { return position_ >= text_.size(); }
    wchar_t peek(std::size_t ahead = 0) const;
    bool skip_text(std::wstring_view expected);
    token skip_bad_character();
    token read_punctuation();

    bool skip_comment();
    void read_run(character_test belongs);
    bool read_identifier();
    bool read_name();
    token read_string();
    token read_at_name();
    token read_selector_token(bool letters_only);
    token read_hex_color();
    token read_number_with_unit();
    token read_name_or_function();
    std::wstring_view read_to_close_paren(bool nested);
    std::wstring_view read_url_argument();

    std::wstring_view text_;
    tool::string source_name_;
    tool::string code_source_;
    std::size_t position_ = 0;
    std::size_t token_start_ = 0;
    std::wstring token_text_;

    // Lines are counted when somebody asks, from the position that was asked about last.
    mutable std::size_t counted_position_ = 0;
    mutable int counted_line_;
};

/// The text of a url token without the single quotes that may surround it.
std::wstring_view unquoted_url(std::wstring_view token_text);

} // namespace css
