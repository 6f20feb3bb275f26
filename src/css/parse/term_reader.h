#pragma once

#include <optional>
#include <vector>

#include "css/parse/lexer.h"
#include "css/values/terms.h"

namespace css {

class style_sheet;

struct declared_value {
    std::vector<tool::value> terms;
    bool important = false;
};

/// Reads what follows the colon of a declaration. Each reader consumes the ';' that ends the value and leaves a '}'
/// unread, whether or not it could read the value. The lexer's source name is the base of url() terms.
class term_reader {
public:
    /// `constants` is the sheet in which "@name" is looked up.
    term_reader(lexer& source, const style_sheet& constants) : source_(source), constants_(constants) {}

    std::optional<declared_value> read_value_terms(name_reading names = name_reading::colors_and_lengths);

    /// The script of an event property, compiled into one term. A script that does not compile is reported.
    std::optional<tool::value> read_script();

    /// The value of a declaration whose name begins with '-': one token, as text.
    std::optional<tool::ustring> read_attribute_value();

private:
    std::optional<tool::value> read_term(token first, name_reading names);
    std::optional<tool::value> read_string_list();
    std::optional<tool::value> read_function();
    std::optional<tool::value> read_function_argument(token first);
    std::optional<tool::value> compile_script(std::wstring_view text, const wchar_t** end);
    term_list constant_of_token() const;
    std::optional<length> length_of_token() const;
    std::optional<tool::value> color_of_token() const;
    tool::ustring url_of_token() const;
    std::nullopt_t give_up();
    void skip_value();

    lexer& source_;
    const style_sheet& constants_;
};

/// Moves past the next value-level ';' or '}', or to the end, and answers which it was.
token skip_statement(lexer& source);

} // namespace css
