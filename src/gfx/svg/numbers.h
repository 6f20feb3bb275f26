#pragma once

// Numbers and white space in attribute values. Whatever takes a text by reference moves it past what it has read.

#include "gfx/svg/exceptions.h"

#include <numbers>
#include <optional>
#include <string_view>

namespace agg_svg {

inline constexpr std::string_view space_characters = " \n\r\t";

constexpr bool is_space(char c) {
    return space_characters.find(c) != std::string_view::npos;
}

constexpr bool is_separator(char c) {
    return is_space(c) || c == ',';
}

void skip_space(std::string_view& text);
void skip_separators(std::string_view& text);
std::string_view trimmed(std::string_view text);

/// Moves past `expected` if the text begins with it.
bool skip_prefix(std::string_view& text, std::string_view expected);

/// Reads an optional sign, digits with an optional fraction, and an optional exponent. Where no number stands, or one
/// beyond the range of reals, the text stays as it is.
std::optional<double> parse_number(std::string_view& text);

/// As `parse_number`, but throws `parse_exception` where that finds nothing.
double read_number(std::string_view& text, error_code on_failure = error_code::other);

/// As `read_number`, after any white space and commas.
double read_listed_number(std::string_view& text, error_code on_failure = error_code::other);

/// Documents are drawn with the single-precision value of pi.
constexpr double to_radians(double degrees) {
    return degrees * (double{std::numbers::pi_v<float>} / 180);
}

} // namespace agg_svg
