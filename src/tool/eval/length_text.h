#pragma once

#include "tool/value.h"

namespace tool::eval {

/// The unit of "2#", a count of grid tracks, and that of a bare number, which holds thousandths.
constexpr auto count_unit = static_cast<length_unit>(13);
constexpr auto no_unit = static_cast<length_unit>(0);

/// The length that the whole of `text` spells, or undefined.
value script_parse_length(wrange text);

} // namespace tool::eval
