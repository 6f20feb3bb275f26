#pragma once

#include "tool/hash_map.h"

namespace tool {

/// Stores the declarations of a list such as `color: red; font: 'a b'`, whose values are single words or quoted.
/// False when anything else turns up; what was stored before it stays.
bool parse_declarations(wrange text, text_map& declarations);

} // namespace tool
