#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "tool/object.h"
#include "tool/string.h"
#include "tool/value.h"

namespace dom {
class element;
}
namespace tool::eval {
class program;
}

namespace css {

/// What the value of a length counts. The numbers are those of `tool::length_unit`.
enum class length_unit : std::int32_t {
    none = 0,    ///< Unset.
    em = 1,      ///< Thousandths of the font size.
    ex = 2,      ///< Thousandths of half the font size.
    percent = 3, ///< Low 16 bits: the signed percentage. High 16 bits: a `percent_basis`.
    share = 4,   ///< A weight in the sharing of free space; "1*" is `one_share`.
    step = 5,    ///< -1 for smaller, +1 for larger.
    keyword = 6, ///< A `length_keyword`.
    px = 7,      ///< Whole device pixels.
    in = 8,      ///< This and the next four: thousandths of the unit.
    cm = 9,
    mm = 10,
    pt = 11,
    pc = 12,
    count = 13, ///< A whole number, written with a trailing '#'.
    calc = 14,  ///< A compiled calc() program.
};

enum class length_keyword : std::int32_t {
    none = 0,
    xx_small = 1,
    x_small = 2,
    small_ = 3,
    medium = 4,
    large = 5,
    x_large = 6,
    xx_large = 7,
    thin = 8,
    thick = 9,
    auto_ = 10,
    inherit = 11,
    min_intrinsic = 12,
    max_intrinsic = 13,
    system_scrollbar_height = 20,
    system_scrollbar_width = 21,
    system_small_icon_height = 22,
    system_small_icon_width = 23,
    system_border_width = 24,
    system_3d_border_width = 25,
};

/// The side that "width(50%)" and "height(50%)" name.
enum class percent_basis : std::int32_t { none = 0, width = 1, height = 2 };

inline constexpr int one_share = 100;

/// What a length gives an element at most, whether a size, an edge or an offset, so that boxes, edges, positions and
/// their sums stay in the int range.
inline constexpr int largest_element_pixels = 1 << 24;

/// Where a sum of many lengths stops: a position, or the size of what holds many boxes. It leaves room to add a few
/// such sums and edges without leaving the int range.
inline constexpr int largest_sum_pixels = 1 << 29;

/// A sum of sizes, positions or edges, stopped at the bound of such sums.
constexpr int bounded_pixels(std::int64_t pixels) {
    return static_cast<int>(pixels < -largest_sum_pixels  ? -largest_sum_pixels
                            : pixels > largest_sum_pixels ? largest_sum_pixels
                                                          : pixels);
}

/// The sum of sizes, positions and edges, bounded as `bounded_pixels` is.
template <class... Parts>
constexpr int bounded_sum(Parts... parts) {
    return bounded_pixels((std::int64_t{0} + ... + std::int64_t{parts}));
}

/// A size as a style sheet writes it. A default-made length is unset.
struct length {
    length_unit unit = length_unit::none;
    std::int32_t value = 0;
    /// The `tool::eval::program` of a calc() length; null for every other unit.
    tool::handle<tool::object> script;

    length() = default;
    length(length_unit unit, std::int32_t value) : unit(unit), value(value) {}

    static length px(int pixels) { return {length_unit::px, pixels}; }
    static length pt(int thousandths) { return {length_unit::pt, thousandths}; }
    static length em(int thousandths) { return {length_unit::em, thousandths}; }
    static length share(int weight = one_share) { return {length_unit::share, weight}; }
    static length step(int direction) { return {length_unit::step, direction}; }
    static length keyword(length_keyword code) { return {length_unit::keyword, static_cast<std::int32_t>(code)}; }
    static length auto_() { return keyword(length_keyword::auto_); }
    static length inherit() { return keyword(length_keyword::inherit); }
    /// The percentage is clamped to 16 signed bits.
    static length percent(int percentage, percent_basis basis = percent_basis::none);
    static length calc(tool::eval::program& program);

    bool is_set() const { return unit != length_unit::none; }
    bool is_px() const { return unit == length_unit::px; }
    bool is_percent() const { return unit == length_unit::percent; }
    bool is_share() const { return unit == length_unit::share; }
    bool is_calc() const { return unit == length_unit::calc; }
    bool is(length_keyword code) const { return unit == length_unit::keyword && value == static_cast<int>(code); }
    bool is_auto() const { return is(length_keyword::auto_); }
    bool is_inherit() const { return is(length_keyword::inherit); }
    bool is_min_intrinsic() const { return is(length_keyword::min_intrinsic); }
    bool is_max_intrinsic() const { return is(length_keyword::max_intrinsic); }

    /// The parts of a percent length.
    int percentage() const { return static_cast<std::int16_t>(value & 0xFFFF); }
    percent_basis basis() const { return static_cast<percent_basis>(value >> 16); }
    /// This percentage of `base`, truncated toward zero.
    int percent_of(int base) const;

    /// The weight of a share; 0 for every other unit.
    int share_weight() const { return is_share() ? value : 0; }

    /// The program of a calc() length, else null.
    tool::eval::program* program() const;

    /// The pixels of a length that needs no font, base or element, at most `largest_element_pixels` either way;
    /// `fallback` for the others.
    int absolute_pixels(int fallback = 0) const;

    /// The pixels along one axis for `element`: its font, its intrinsic sizes, and percentages of `base`. They are
    /// at most `largest_element_pixels` either way.
    int pixels_x(dom::element& element, int base) const;
    int pixels_y(dom::element& element, int base) const;

    /// The same, with percentages of the parent's size; of the view's for a root.
    int pixels_x_in(dom::element& element) const;
    int pixels_y_in(dom::element& element) const;

    std::size_t hash() const;

    /// Programs are compared by identity.
    friend bool operator==(const length& a, const length& b) {
        return a.unit == b.unit && a.value == b.value && a.script.get() == b.script.get();
    }
};

/// Reads a number with its unit, or a keyword in lower case. Any other text leaves `out` unset.
void parse_length(length& out, std::string_view text);
void parse_length_wtext(length& out, std::wstring_view text);

/// Reads a value term. The keyword none unsets `out`; a refused term leaves it alone.
bool parse_length_value(length& out, const tool::value& term);

tool::ustring length_to_text(const length& source);

/// A length value; null for the keyword none; undefined for an unset or calc() length.
tool::value length_to_value(const length& source);

/// Pixels without an element: em and ex of `font_size` (which is in points), percentages of `base`. Like every
/// conversion for an element, at most `largest_element_pixels` either way: an offset is bounded as a size is.
int length_to_pixels(const length& source, const length& font_size, int base);

/// Turns a line height into pixels against `font_size`. Percentages, shares, none and auto stay.
void resolve_length_points(length& target, const length& font_size);

/// Turns a font size into points against the parent's, which is in points. A calc() size that was not run
/// beforehand gives the parent's.
void resolve_font_size(length& font_size, const length& parent_size);

// Integers in attribute texts. Each reader has its own answer for a text without a number.

inline constexpr int no_int_text = -32768;
inline constexpr int no_long_text = std::numeric_limits<int>::min();
inline constexpr int no_int_or_percent = std::numeric_limits<int>::max();

/// The leading decimal number, 0 without one; `no_int_text` for an empty text.
void parse_int_text(int& out, std::string_view text);
void parse_int_wtext(int& out, std::wstring_view text);

/// The leading decimal number; `no_long_text` without one.
void parse_long_text(int& out, std::string_view text);
void parse_long_wtext(int& out, std::wstring_view text);

/// The leading decimal number, negated when the text holds a '%'; `no_int_or_percent` for an empty text.
void parse_int_or_percent_text(int& out, std::string_view text);

/// A number in any C base that ends the text or is directly followed by '%', negated when the text holds a '%';
/// else `no_int_or_percent`.
void parse_int_or_percent_wtext(int& out, std::wstring_view text);

} // namespace css
