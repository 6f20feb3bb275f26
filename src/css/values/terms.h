#pragma once

// The value of a declaration is a list of terms, each a `tool::value`:
//   a number          an int without unit, or a float
//   a length          an int whose unit is the `length_unit`; keywords such as none and inherit are among them
//   a colour          an int with the colour unit
//   a name or string  a string
//   url()             a string with the URL unit
//   a function call   a named map
//   a script          an object that holds the compiled program

#include <span>
#include <string_view>

#include "css/values/length.h"
#include "tool/value.h"

namespace css {

using term_list = std::span<const tool::value>;

/// What the bare names in a value become. None and inherit are keywords in every value.
enum class name_reading {
    colors_and_lengths,
    lengths, ///< The value holds no colour, so "olive" is a string.
    text,    ///< It holds no length either, so "small" is a string too.
};

tool::value make_length_term(const length& source);
tool::value make_url_term(std::wstring_view url);

bool is_keyword_term(const tool::value& term, length_keyword keyword);
bool is_none_value(const tool::value& term);
bool is_inherit_value(const tool::value& term);
bool is_url_term(const tool::value& term);
bool is_color_term(const tool::value& term);

/// The text of any term, in the ANSI code page.
tool::string narrow_text(const tool::value& term);

/// The compiled program of a script term, else null.
tool::eval::program* program_of(const tool::value& term);

} // namespace css
