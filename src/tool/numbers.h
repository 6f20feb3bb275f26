#pragma once

// Numbers to and from text. Use these and not the run-time library's functions, whose locale belongs to the host.

#include "tool/string.h"

#include <cstdint>
#include <limits>

namespace tool {

/// A number read from the start of a text.
template <class T>
struct number_read {
    T value = 0;
    /// The characters used, leading white space included; 0 when there is no number.
    int length = 0;
    /// The number did not fit, and `value` is the nearest one that does.
    bool out_of_range = false;

    explicit operator bool() const noexcept { return length > 0; }
    /// Whether the number is all of `text`.
    template <class Text>
    bool covers(const Text& text) const noexcept {
        return length > 0 && length == static_cast<int>(text.size());
    }
};

/// 0x1F is hexadecimal, 010 octal, and anything else decimal.
constexpr int automatic_radix = 0;

/// As `strtol`: white space, a sign, "0x" where the radix allows it, and digits.
number_read<int> read_int(range text, int radix = 10) noexcept;
number_read<int> read_int(wrange text, int radix = 10) noexcept;
number_read<std::int64_t> read_int64(range text, int radix = 10) noexcept;
number_read<std::int64_t> read_int64(wrange text, int radix = 10) noexcept;

/// White space and digits of a radix up to 16, without a sign. The number wraps at 32 bits.
number_read<std::uint32_t> read_uint(range text, int radix = 10) noexcept;
number_read<std::uint32_t> read_uint(wrange text, int radix = 10) noexcept;

/// As `strtod`, for decimal numbers only: white space, a sign, digits with a '.', and an exponent.
number_read<double> read_real(range text);
number_read<double> read_real(wrange text);

/// As `atoi`: the number that `text` starts with, or 0.
inline int to_int(range text, int radix = 10) noexcept {
    return read_int(text, radix).value;
}
inline int to_int(wrange text, int radix = 10) noexcept {
    return read_int(text, radix).value;
}

/// What `text_to_real` answers for a text without a number: the smallest normal double.
constexpr double missing_real = std::numeric_limits<double>::min();
double text_to_real(wrange text);

/// Toward zero. What does not fit gives the nearest int, and NaN gives 0.
int truncate_to_int(double number) noexcept;

/// As "%g".
ustring real_to_text(double number);

/// Lower-case digits, with zeros in front up to `width` digits; a '-' does not count. Empty for a radix outside 2..36.
ustring int_to_text(std::int64_t number, int radix = 10, int width = 0);

/// List markers. A '_' follows a Roman symbol that is worth a thousand times its letter; 4000000 and more give "???".
/// Letters run a..z, aa, ab ... Both give the empty string for 0 and below.
string roman_numeral(int number, bool upper);
string alpha_numeral(int number, bool upper);

} // namespace tool
