#pragma once

// Wildcard patterns: '*' is any run, '?' any character, '#' a decimal digit, "[a-z]" and "[^a-z]" are classes. Case
// matters and the whole subject has to match. An empty subject matches nothing, not even "*".

#include "tool/chars.h"

namespace tool {

/// 0 for a match, else -1.
int wildcard_match(range subject, range pattern) noexcept;
int wildcard_match(wrange subject, wrange pattern) noexcept;

inline bool wildcard_match_view(wrange subject, wrange pattern) noexcept {
    return wildcard_match(subject, pattern) >= 0;
}

} // namespace tool
