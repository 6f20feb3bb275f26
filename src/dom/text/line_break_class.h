#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace view {

/// The part that a UTF-16 unit plays in line breaking and in selection by words.
enum class break_class : std::uint8_t {
    space = 0, ///< Also the control characters other than CR and LF.
    letter = 1,
    digit = 2,
    bracket = 3, ///< Brackets of every shape, and the double quote.
    punctuation = 4,
    carriage_return = 5,
    line_feed = 6,
    soft_hyphen = 7,
    ideograph = 8,
    right_to_left = 9, ///< Hebrew, Arabic and their neighbours.
    breaking_space = 10,
    no_break_space = 11,
    left_to_right_mark = 12,
    right_to_left_mark = 13,
    hangul = 14,
    surrogate = 15,
};

namespace detail {

inline constexpr auto ascii_break_classes = [] {
    std::array<break_class, 128> classes{};
    for (std::size_t unit = '!'; unit < classes.size(); ++unit)
        classes[unit] = break_class::letter;
    const auto assign = [&](std::string_view units, break_class kind) {
        for (const char unit : units)
            classes[static_cast<std::size_t>(unit)] = kind;
    };
    assign("0123456789", break_class::digit);
    assign("\"()[]{}", break_class::bracket);
    assign("!#$%&'*+,-./:;<=>?\\^|", break_class::punctuation);
    assign("\r", break_class::carriage_return);
    assign("\n", break_class::line_feed);
    return classes;
}();

struct break_range {
    wchar_t first, last;
    break_class kind;
};

/// In ascending order. A unit in none of these is a letter.
inline constexpr break_range break_ranges[] = {
    {0x00A0, 0x00A0, break_class::no_break_space},
    {0x00AD, 0x00AD, break_class::soft_hyphen},
    {0x0590, 0x07FF, break_class::right_to_left},
    {0x1100, 0x11FF, break_class::hangul},
    {0x2004, 0x2006, break_class::breaking_space},
    {0x2009, 0x2009, break_class::breaking_space},
    {0x200B, 0x200B, break_class::breaking_space},
    {0x200E, 0x200E, break_class::left_to_right_mark},
    {0x200F, 0x200F, break_class::right_to_left_mark},
    {0x3000, 0xABFF, break_class::ideograph},
    {0xAC00, 0xD7AF, break_class::hangul},
    {0xD7B0, 0xD7FF, break_class::ideograph},
    {0xD800, 0xDFFF, break_class::surrogate},
    {0xE000, 0xFF0F, break_class::ideograph},
    {0xFF10, 0xFF19, break_class::digit},
    {0xFF1A, 0xFF20, break_class::ideograph},
    {0xFF3B, 0xFFFF, break_class::ideograph}, // The full-width capitals before it are letters.
};

} // namespace detail

constexpr break_class line_break_class(wchar_t unit) {
    if (unit < detail::ascii_break_classes.size())
        return detail::ascii_break_classes[unit];
    for (const auto& range : detail::break_ranges) {
        if (unit <= range.last)
            return unit >= range.first ? range.kind : break_class::letter;
    }
    return break_class::letter;
}

/// Whether the unit belongs to a word when text is selected by words.
constexpr bool is_word_char(wchar_t unit) {
    const break_class kind = line_break_class(unit);
    return kind == break_class::letter || kind == break_class::digit || unit == L'\'';
}

} // namespace view
