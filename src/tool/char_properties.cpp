/*
 * Answers which properties a code point has, from sorted range lists and a table of masks for the
 * code points below 0x100. That table is filled from the same lists, so both ways agree. Above it,
 * a mask query is split into single queries, each a binary search.
 */
#include "tool/char_properties.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>

namespace tool {

namespace {

// Both ends belong to the range.
struct code_point_range {
    char32_t first;
    char32_t last;
};

#include "tool/char_property_ranges.inc"

// A property's number is its index in the lists and its bit in a mask, so the counts must match.
static_assert(std::size(property_ranges) == char_property_count);

constexpr bool in_ranges(char32_t code_point, std::span<const code_point_range> ranges) {
    // Finds the first range that ends at or after the code point, which needs ranges in ascending
    // order without overlap.
    const auto found = std::ranges::lower_bound(ranges, code_point, {}, &code_point_range::last);
    return found != ranges.end() && found->first <= code_point;
}

/// Text is mostly Latin-1, whose every property is looked up once, while compiling.
constexpr char32_t latin_1_end = 0x100;

constexpr std::array<char_property_mask, latin_1_end> latin_1_properties = [] {
    std::array<char_property_mask, latin_1_end> table{};
    for (char32_t code_point = 0; code_point < latin_1_end; ++code_point)
        for (std::size_t index = 0; index < std::size(property_ranges); ++index)
            if (in_ranges(code_point, property_ranges[index]))
                table[code_point] |= char_property_mask{1} << index;
    return table;
}();

} // namespace

bool char_property_contains(char32_t code_point, char_property property) noexcept {
    const auto index = static_cast<std::size_t>(property);
    if (index >= std::size(property_ranges))
        return false;
    if (code_point < latin_1_end)
        return (latin_1_properties[code_point] >> index) & 1;
    return in_ranges(code_point, property_ranges[index]);
}

char_property_mask char_properties(char32_t code_point, char_property_mask asked) noexcept {
    if (code_point < latin_1_end)
        return latin_1_properties[code_point] & asked;
    char_property_mask found = 0;
    // Each round clears the lowest set bit: 0b10100 asks for property 2, then 4.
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
