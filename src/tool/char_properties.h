#pragma once

// Character properties of Unicode 5.1. Surrogates, U+FFFE and U+FFFF have none.

#include <cstdint>

namespace tool {

enum class char_property {
    // General categories.
    nonspacing_mark = 0,
    spacing_mark,
    enclosing_mark,
    decimal_digit,
    letter_number,
    other_number,
    space_separator,
    line_separator,
    paragraph_separator,
    control,
    format,
    supplementary, ///< Every code point above U+FFFF.
    private_use,
    unassigned, ///< Holds for nothing; ask for `assigned`.
    upper_case_letter,
    lower_case_letter,
    title_case_letter,
    modifier_letter,
    other_letter,
    connector_punctuation,
    dash_punctuation,
    open_punctuation,
    close_punctuation,
    other_punctuation,
    math_symbol,
    currency_symbol,
    modifier_symbol,
    other_symbol,
    // Bidirectional classes.
    bidi_l = 28,
    bidi_r,
    bidi_en,
    bidi_es,
    bidi_et,
    bidi_an,
    bidi_cs,
    bidi_b,
    bidi_s,
    bidi_ws,
    bidi_on, ///< Also the nonspacing marks and the boundary neutrals.
    // Others.
    decomposable = 39, ///< Has a canonical decomposition; Hangul syllables are left out.
    assigned = 46,
    initial_quote,
    final_quote,
    bidi_al,
    cased, ///< A letter that changes under case mapping.
};
constexpr int char_property_count = 51;

/// A set of properties: bit n stands for property n.
using char_property_mask = std::uint64_t;

template <class... Properties>
constexpr char_property_mask mask_of(char_property first, Properties... others) noexcept {
    return ((char_property_mask{1} << static_cast<int>(first)) | ... | mask_of(others));
}

bool char_property_contains(char32_t code_point, char_property property) noexcept;

/// Those of the `asked` properties that the code point has.
char_property_mask char_properties(char32_t code_point, char_property_mask asked) noexcept;

/// Whether it has any of them.
bool char_has_property(char32_t code_point, char_property_mask asked) noexcept;

} // namespace tool
