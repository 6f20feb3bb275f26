/*
 * Converts lengths between their text and the pair of unit and value, and reads plain integers out
 * of attribute texts. `parse_length` looks for a number first and lets the suffix choose the unit;
 * a text without a number goes to the word table. `length_to_text` searches the same two tables in
 * the other direction, so a new unit or word needs one entry to work both ways. The wide readers
 * narrow their text and call the narrow ones, except `parse_int_or_percent_wtext`, which follows
 * stricter rules of its own.
 */
#include "css/values/length.h"

#include <algorithm>

#include "tool/numbers.h"

namespace css {

namespace {

// The scale of the fractional units: "1.5em" is stored as 1500.
constexpr int thousandths = 1000;

// Each name has exactly two characters, because `parse_length` compares it with a suffix cut to
// two; a longer name would never match.
constexpr struct {
    const char* name;
    length_unit unit;
} fractional_units[] = {
    {"pt", length_unit::pt}, {"em", length_unit::em}, {"ex", length_unit::ex}, {"in", length_unit::in},
    {"cm", length_unit::cm}, {"mm", length_unit::mm}, {"pc", length_unit::pc},
};

// The type of the second argument picks the unit: a `length_keyword` makes a keyword, a plain int
// a step. The scoped enum does not convert to int, so the two constructors cannot be confused.
struct length_word {
    constexpr length_word(std::string_view text, length_keyword keyword)
        : text(text), unit(length_unit::keyword), value(static_cast<int>(keyword)) {}
    constexpr length_word(std::string_view text, int step) : text(text), unit(length_unit::step), value(step) {}

    std::string_view text;
    length_unit unit;
    int value;
};

// No pair of unit and value occurs twice, which keeps the way back to text unambiguous. "none"
// yields a keyword length here, which counts as set, unlike a default-made one.
constexpr length_word length_words[] = {
    {"none", length_keyword::none},
    {"auto", length_keyword::auto_},
    {"inherit", length_keyword::inherit},
    {"xx-small", length_keyword::xx_small},
    {"x-small", length_keyword::x_small},
    {"small", length_keyword::small_},
    {"medium", length_keyword::medium},
    {"large", length_keyword::large},
    {"x-large", length_keyword::x_large},
    {"xx-large", length_keyword::xx_large},
    {"thin", length_keyword::thin},
    {"thick", length_keyword::thick},
    {"min-intrinsic", length_keyword::min_intrinsic},
    {"max-intrinsic", length_keyword::max_intrinsic},
    {"system-scrollbar-height", length_keyword::system_scrollbar_height},
    {"system-scrollbar-width", length_keyword::system_scrollbar_width},
    {"system-small-icon-height", length_keyword::system_small_icon_height},
    {"system-small-icon-width", length_keyword::system_small_icon_width},
    {"system-border-width", length_keyword::system_border_width},
    {"system-3d-border-width", length_keyword::system_3d_border_width},
    {"smaller", -1},
    {"larger", +1},
};

// The comparison is exact, so "Auto" gives an unset length. A lone "*" has no number to carry a
// weight and stands for "1*".
length parse_word(std::string_view text) {
    if (text == "*")
        return length::share();
    const auto word = std::ranges::find(length_words, text, &length_word::text);
    return word == std::end(length_words) ? length() : length(word->unit, word->value);
}

tool::ustring word_to_text(const length& source) {
    // Both fields must match, since "larger" and "xx-small" both store 1 and differ in the unit
    // alone. An unset length matches no entry and ends as the empty text.
    for (const length_word& word : length_words) {
        if (word.unit == source.unit && word.value == source.value)
            return tool::ustring::from_ansi(word.text);
    }
    return {};
}

// A basis is written as its function, and any other high half as a bare percentage. `parse_length`
// does not read the function form back; that form arrives as a term, through `parse_length_value`.
tool::ustring percent_to_text(const length& source) {
    switch (source.basis()) {
    case percent_basis::width: return tool::ustring::format(L"width(%d%%)", source.percentage());
    case percent_basis::height: return tool::ustring::format(L"height(%d%%)", source.percentage());
    default: return tool::ustring::format(L"%d%%", source.percentage());
    }
}

int negated(int number) {
    // The sign changes in double, which holds every int exactly; negating the lowest int as an int
    // would overflow.
    return tool::truncate_to_int(-static_cast<double>(number));
}

} // namespace

void parse_length(length& out, std::string_view text) {
    const auto number = tool::read_real(text);
    if (!number) {
        out = parse_word(text);
        return;
    }

    // At most two characters directly after the number decide the unit, and what follows them is
    // ignored. An empty suffix, "px" or an unknown one such as " p" in "12 px" reaches the last
    // branch below, which reads the text again as whole pixels.
    const std::string_view suffix = text.substr(number.length, 2);
    for (const auto& [name, unit] : fractional_units) {
        if (suffix == name) {
            // Digits beyond the third decimal are cut off: "0.0019in" becomes 1.
            out = {unit, tool::truncate_to_int(number.value * thousandths)};
            return;
        }
    }
    // The double sign has to be tested before the single one, or "150%%" would become a
    // percentage. It gives the weight directly, while '*' scales by `one_share`: "150%%" and
    // "1.5*" both store 150.
    if (suffix == "%%")
        out = length::share(tool::truncate_to_int(number.value));
    else if (suffix.starts_with('%'))
        out = length::percent(tool::truncate_to_int(number.value));
    else if (suffix.starts_with('*'))
        out = length::share(tool::truncate_to_int(number.value * one_share));
    else
        out = {suffix.starts_with('#') ? length_unit::count : length_unit::px, tool::to_int(text)};
}

void parse_length_wtext(length& out, std::wstring_view text) {
    parse_length(out, tool::string::from_wide(text));
}

tool::ustring length_to_text(const length& source) {
    for (const auto& [name, unit] : fractional_units) {
        if (source.unit == unit) {
            // A whole number of units prints without decimals: 12000 in points gives "12pt", while
            // 1500 in em takes the real format.
            return source.value % thousandths == 0
                       ? tool::ustring::format(L"%d%S", source.value / thousandths, name)
                       : tool::ustring::format(L"%f%S", static_cast<double>(source.value) / thousandths, name);
        }
    }
    switch (source.unit) {
    case length_unit::percent: return percent_to_text(source);
    // The format yields two percent signs, so a weight of 150 is written "150%%" and
    // `parse_length` reads the same weight back.
    case length_unit::share: return tool::ustring::format(L"%d%%%%", source.value);
    case length_unit::px: return tool::ustring::format(L"%dpx", source.value);
    case length_unit::count: return tool::ustring::format(L"%d#", source.value);
    // The text of the program is not recovered; reading "calc()" again gives an unset length.
    case length_unit::calc: return L"calc()";
    default: return word_to_text(source);
    }
}

void parse_int_text(int& out, std::string_view text) {
    out = text.empty() ? no_int_text : tool::to_int(text);
}

void parse_int_wtext(int& out, std::wstring_view text) {
    parse_int_text(out, tool::string::from_wide(text));
}

void parse_long_text(int& out, std::string_view text) {
    // Testing the result of the reader, not its value, tells a written "0" from a text without a
    // number.
    const auto number = tool::read_int(text);
    out = number ? number.value : no_long_text;
}

void parse_long_wtext(int& out, std::wstring_view text) {
    parse_long_text(out, tool::string::from_wide(text));
}

void parse_int_or_percent_text(int& out, std::string_view text) {
    if (text.empty())
        out = no_int_or_percent;
    else
        out = text.find('%') == text.npos ? tool::to_int(text) : negated(tool::to_int(text));
}

void parse_int_or_percent_wtext(int& out, std::wstring_view text) {
    const auto number = tool::read_int(text, tool::automatic_radix);
    // When the number does not cover the text, a character is left at `number.length`, so the
    // index below is in range. "0x10" gives 16, "50%" gives -50 and "50px" is refused.
    if (number.covers(text))
        out = number.value;
    else
        out = number && text[number.length] == L'%' ? negated(number.value) : no_int_or_percent;
}

} // namespace css
