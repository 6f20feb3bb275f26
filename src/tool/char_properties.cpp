#include "tool/char_properties.h"

#include <algorithm>
#include <bit>
#include <span>

namespace tool {

namespace {

struct code_point_range {
    char32_t first;
    char32_t last;
};

#include "tool/char_property_ranges.inc"

static_assert(std::size(property_ranges) == char_property_count);

} // namespace

bool char_property_contains(char32_t code_point, char_property property) noexcept {
    const auto index = static_cast<std::size_t>(property);
    if (index >= std::size(property_ranges))
        return false;
    const auto ranges = property_ranges[index];
    const auto found = std::ranges::lower_bound(ranges, code_point, {}, &code_point_range::last);
    return found != ranges.end() && found->first <= code_point;
}

char_property_mask char_properties(char32_t code_point, char_property_mask asked) noexcept {
    char_property_mask found = 0;
    for (; asked != 0; asked &= asked - 1) {
        const auto property = static_cast<char_property>(std::countr_zero(asked));
        if (char_property_contains(code_point, property))
            found |= mask_of(property);
    }
    return found;
}

bool char_has_property(char32_t code_point, char_property_mask asked) noexcept {
    return char_properties(code_point, asked) != 0;
}

} // namespace tool
