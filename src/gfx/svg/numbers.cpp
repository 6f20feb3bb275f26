/*
 * Reads numbers from the front of a text and cuts off what has been consumed, so that calls can
 * follow one another through a list. parse_number() works on a copy, gathering sign, digits and
 * exponent, and moves the caller's text only on success. read_number() turns its empty result into
 * an exception, and read_listed_number() first passes any separators.
 */
#include "gfx/svg/numbers.h"

#include "tool/chars.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace agg_svg {
namespace {

/// Any exponent from here on overflows or vanishes.
constexpr double max_exponent = 1e9;

void skip_while(std::string_view& text, bool (*belongs)(char)) {
    while (!text.empty() && belongs(text.front()))
        text.remove_prefix(1);
}

int read_sign(std::string_view& text) {
    if (skip_prefix(text, "-"))
        return -1;
    skip_prefix(text, "+");
    return 1;
}

/// Appends the leading digits to `number`, and answers how many there were.
std::int64_t read_digits(std::string_view& text, double& number) {
    std::int64_t count = 0;
    for (; !text.empty() && tool::is_digit(text.front()); text.remove_prefix(1), ++count)
        number = number * 10 + (text.front() - '0');
    return count;
}

/// An 'e' without digits is not part of the number: it may begin a unit, as in "1em".
std::int64_t read_exponent(std::string_view& text) {
    // The copy keeps the 'e' in place when no digits follow: "1em" reads as 1 and leaves "em".
    std::string_view rest = text;
    if (!skip_prefix(rest, "e") && !skip_prefix(rest, "E"))
        return 0;
    const int sign = read_sign(rest);
    double magnitude = 0;
    if (read_digits(rest, magnitude) == 0)
        return 0;
    text = rest;
    // The limit comes before the cast, because converting a double beyond the integer's range is
    // undefined.
    return sign * static_cast<std::int64_t>(std::min(magnitude, max_exponent));
}

double power_of_ten(std::int64_t exponent) {
    if (exponent < 0)
        return 1 / power_of_ten(-exponent);
    double power = 1;
    // Squares its way through the exponent's bits: 5 is binary 101, so the result is 10 times
    // 10^4. Even an exponent of a billion takes only about thirty rounds.
    for (double square = 10; exponent != 0; exponent /= 2, square *= square) {
        if (exponent % 2 != 0)
            power *= square;
    }
    return power;
}

} // namespace

void skip_space(std::string_view& text) {
    skip_while(text, is_space);
}

void skip_separators(std::string_view& text) {
    skip_while(text, is_separator);
}

std::string_view trimmed(std::string_view text) {
    return tool::trim_if(text, is_space);
}

bool skip_prefix(std::string_view& text, std::string_view expected) {
    if (!text.starts_with(expected))
        return false;
    text.remove_prefix(expected.size());
    return true;
}

std::optional<double> parse_number(std::string_view& text) {
    std::string_view rest = text;
    const int sign = read_sign(rest);
    double mantissa = 0;
    const std::int64_t whole_digits = read_digits(rest, mantissa);
    const std::int64_t fraction_digits = skip_prefix(rest, ".") ? read_digits(rest, mantissa) : 0;
    if (whole_digits + fraction_digits == 0)
        return std::nullopt;

    // The fraction's digits went into the mantissa too, and the exponent makes up for them:
    // "1.25e1" gives a mantissa of 125 with two fraction digits, thus 125 * 10^(1 - 2) = 12.5.
    const double value = sign * mantissa * power_of_ten(read_exponent(rest) - fraction_digits);
    if (!std::isfinite(value))
        return std::nullopt;
    text = rest;
    return value;
}

double read_number(std::string_view& text, error_code on_failure) {
    if (const auto number = parse_number(text))
        return *number;
    throw parse_exception(on_failure);
}

double read_listed_number(std::string_view& text, error_code on_failure) {
    skip_separators(text);
    return read_number(text, on_failure);
}

} // namespace agg_svg
