#pragma once

// The flat value functions: how the object layer and the product behaviours touch values. A function that fails
// changes nothing.

#include "tool/value.h"

#include <cstdint>

namespace api {

enum class value_result : int { ok = 0, null_argument = 1, wrong_type = 2 };

enum class value_text_mode : int {
    plain = 0,      ///< `tool::value::to_text`.
    value_text = 1, ///< The value text format.
    map_body = 2,   ///< The same, but a map is written without its braces.
};

/// Makes raw memory an undefined value; releases nothing.
value_result value_init(tool::value* target);
value_result value_clear(tool::value* target);
value_result value_copy(tool::value* target, const tool::value* source);

/// The characters of a string, or of a named map's name. They belong to the value. `length` may be null.
value_result value_get_string(const tool::value* source, const wchar_t** characters, unsigned* length);
/// The number of a bool or an int.
value_result value_get_int(const tool::value* source, int* number);

value_result value_set_string(tool::value* target, const wchar_t* characters, unsigned count, std::uint32_t unit);
/// `type` is bool, int or length.
value_result value_set_int(tool::value* target, int number, tool::value_type type, std::uint32_t unit);

value_result value_element_count(const tool::value* source, int* count);
/// The sign of `index` is ignored. Past the end, the item is undefined.
value_result value_nth_element(const tool::value* source, int index, tool::value* item);

/// Replaces the value by its text; an unknown mode gives the empty string.
value_result value_to_string(tool::value* target, value_text_mode mode);

} // namespace api
