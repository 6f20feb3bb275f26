#pragma once

#include "tool/string.h"

#include <optional>

namespace tool::eval {

/// Codes 1 to 255 are single characters.
enum class token {
    end = 0,
    number = 256,
    length,
    string,
    character,
    constant,
    name,
    keyword_true,
    keyword_false,
    keyword_null,
    keyword_cancel,
    keyword_self,
    keyword_return,
    arrow,
    less_or_equal,
    greater_or_equal,
    equal,
    not_equal,
    function_start,
    logical_and,
    logical_or,
    double_colon,
};

constexpr token symbol(char c) {
    return static_cast<token>(c);
}

/// What error messages call the token.
ustring token_name(token);

/// Cuts a script into tokens. Throws `parse_error`.
class tokenizer {
public:
    explicit tokenizer(wrange source) : rest_(source) {}

    token next_token();
    /// Has the next `next_token` answer `read` again, with its text.
    void push_back(token read) { pushed_back_ = read; }
    /// Takes the next token if it is `wanted`.
    bool accept(token wanted);

    /// Reads raw text, up to an embedded '<' or the ')' that closes the call, and pushes it back as a string token.
    /// `depth` counts the open parentheses, the call's own included.
    void read_selector_text(int& depth);
    /// Reads text with backslash escapes into `text()`, and passes over `closer`.
    void read_text_until(wchar_t closer);

    /// The characters of the last name, number, length, string, character or constant.
    const ustring& text() const { return text_; }
    /// Counts only the line feeds between tokens.
    int line() const { return line_; }
    const wchar_t* position() const { return rest_.data(); }

private:
    void skip_blanks_and_comments();
    void skip_past(wrange closer);
    wchar_t take();
    void take_text_character();
    void take_name();
    token read_number();
    token read_name();

    wrange rest_;
    ustring text_;
    std::optional<token> pushed_back_;
    int line_ = 0;
};

/// The number that a character token stands for: a character, a virtual-key code ('UP') or a Control key ('^S').
int key_code(wrange text);

} // namespace tool::eval
