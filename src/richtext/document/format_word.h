#pragma once

namespace richtext {

/// The format of one character. Each field is a 1-based index into a table of the document, or 0 for none.
struct format_word {
    int format_a = 0; ///< The inner format entry: B, I, SUB and their like. It wins over `format_b`.
    int format_b = 0; ///< The outer format entry: a link, CODE and their like.
    int object = 0;   ///< The embedded object that the character stands for.

    bool is_object() const { return object != 0; }
    format_word without_object() const { return {format_a, format_b}; }

    bool operator==(const format_word&) const = default;
};

/// The unit that stands in the text for every embedded object, so that no object is mistaken for a control character.
inline constexpr wchar_t object_char = 0xFFFC;

/// The unit of a forced line break inside a paragraph.
inline constexpr wchar_t line_break_char = L'\r';

/// Preformatted text keeps its tabs, which reach to the next of the stops that stand this many spaces apart.
inline constexpr wchar_t tab_char = L'\t';
inline constexpr int spaces_per_tab_stop = 8;

} // namespace richtext
