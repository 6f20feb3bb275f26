#pragma once

// Script methods of elements, values as text, new elements and wide formatting, as product behaviours use them.

#include "product_behaviors/element.h"
#include "tool/value.h"
#include "tool/value_api.h"

#include <initializer_list>
#include <string>

namespace product {

/// Calls a script method of the element's behaviours with the arguments up to the first undefined one; undefined when
/// the element is null or no behaviour answered.
tool::value call_script_method(const element& target, const char* name, std::initializer_list<tool::value> arguments);

/// A string's own characters in mode 0; anything else as the text of `api::value_to_string` in `mode`.
std::wstring value_to_wide(const tool::value& value, api::value_text_mode mode = api::value_text_mode::plain);

/// A new, detached element, which holds the one reference.
element create_element(const char* tag, const wchar_t* text);

/// Printf-style formatting (`tool::format_wide`), whole, however long.
std::wstring format_wide(const wchar_t* format, ...);

} // namespace product
