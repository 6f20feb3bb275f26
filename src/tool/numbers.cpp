#include "tool/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace tool {

namespace {

/// Walks over the parts of a number. Past the end of the text it sees zeros.
template <class Char>
class number_scanner {
public:
    explicit number_scanner(std::basic_string_view<Char> text) : text_(text) {
        while (is_space(peek()))
            ++at_;
    }

    int position() const { return static_cast<int>(at_); }
    int peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : 0; }
    int take() { return text_[at_++]; }

    /// Passes a sign, and answers whether it is '-'.
    bool take_sign() { return (peek() == '-' || peek() == '+') && take() == '-'; }

    /// Passes a "0x" where it may stand, and answers the radix of the digits that follow.
    int take_prefix(int radix) {
        const bool has_prefix = peek() == '0' && ascii_lower(peek(1)) == 'x' && is_hex_digit(peek(2));
        if (has_prefix && (radix == automatic_radix || radix == 16)) {
            at_ += 2;
            return 16;
        }
        if (radix != automatic_radix)
            return std::min(radix, max_radix);
        return peek() == '0' ? 8 : 10;
    }

    bool at_digit(int radix) const { return digit_value(peek()) < radix; }
    bool at_exponent() const {
        return ascii_lower(peek()) == 'e' && is_digit(peek(peek(1) == '-' || peek(1) == '+' ? 2 : 1));
    }

private:
    std::basic_string_view<Char> text_;
    std::size_t at_ = 0;
};

template <class Integer, class Char>
number_read<Integer> read_signed(std::basic_string_view<Char> text, int radix) {
    number_scanner scanner(text);
    const bool negative = scanner.take_sign();
    radix = scanner.take_prefix(radix);
    if (!scanner.at_digit(radix))
        return {};

    const std::uint64_t limit = std::uint64_t{std::numeric_limits<Integer>::max()} + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    bool out_of_range = false;
    while (scanner.at_digit(radix)) {
        const int digit = digit_value(scanner.take());
        out_of_range = out_of_range || magnitude > (limit - digit) / radix;
        magnitude = out_of_range ? limit : magnitude * radix + digit;
    }
    return {static_cast<Integer>(negative ? 0 - magnitude : magnitude), scanner.position(), out_of_range};
}

template <class Char>
number_read<std::uint32_t> read_unsigned(std::basic_string_view<Char> text, int radix) {
    number_scanner scanner(text);
    radix = std::min(scanner.take_prefix(radix), 16);
    number_read<std::uint32_t> number;
    while (scanner.at_digit(radix)) {
        number.value = number.value * radix + digit_value(scanner.take());
        number.length = scanner.position();
    }
    return number;
}

/// Whether a decimal number that no double can hold is too large, and not too small.
bool is_huge(range mantissa, int exponent) {
    const auto point = static_cast<std::int64_t>(std::min(mantissa.find('.'), mantissa.size()));
    const auto first_digit = static_cast<std::int64_t>(mantissa.find_first_not_of("0."));
    return point - first_digit + exponent > 0;
}

template <class Char>
number_read<double> read_decimal(std::basic_string_view<Char> text) {
    number_scanner scanner(text);
    const bool negative = scanner.take_sign();
    if (!is_digit(scanner.peek(scanner.peek() == '.' ? 1 : 0)))
        return {};

    std::string ascii;
    const auto copy_one = [&] { ascii += static_cast<char>(scanner.take()); };
    const auto copy_digits = [&] {
        while (scanner.at_digit(10))
            copy_one();
    };
    copy_digits();
    if (scanner.peek() == '.') {
        copy_one();
        copy_digits();
    }
    const std::size_t mantissa_length = ascii.size();
    int exponent = 0;
    if (scanner.at_exponent()) {
        copy_one();
        copy_one();
        copy_digits();
        exponent = to_int(range(ascii).substr(mantissa_length + 1));
    }

    double magnitude = 0;
    const bool out_of_range = std::from_chars(ascii.data(), ascii.data() + ascii.size(), magnitude).ec != std::errc();
    if (out_of_range)
        magnitude = is_huge(range(ascii).substr(0, mantissa_length), exponent) ? HUGE_VAL : 0;
    return {negative ? -magnitude : magnitude, scanner.position(), out_of_range};
}

/// The symbols of one decimal place of a Roman numeral.
struct roman_place {
    int worth;
    range one, five, ten;
};

constexpr roman_place roman_places[] = {
    {1'000'000, "m_", "", ""}, {100'000, "c_", "d_", "m_"}, {10'000, "x_", "l_", "c_"}, {1000, "m", "v_", "x_"},
    {100, "c", "d", "m"},      {10, "x", "l", "c"},         {1, "i", "v", "x"},
};
constexpr int roman_limit = 4'000'000;

void append_roman_digit(const roman_place& place, int digit, string& numeral) {
    if (digit == 4 || digit == 9) {
        numeral.append(place.one).append(digit == 4 ? place.five : place.ten);
        return;
    }
    if (digit >= 5)
        numeral += place.five;
    for (int i = 0; i < digit % 5; ++i)
        numeral += place.one;
}

} // namespace

number_read<int> read_int(range text, int radix) noexcept {
    return read_signed<int>(text, radix);
}
number_read<int> read_int(wrange text, int radix) noexcept {
    return read_signed<int>(text, radix);
}
number_read<std::int64_t> read_int64(range text, int radix) noexcept {
    return read_signed<std::int64_t>(text, radix);
}
number_read<std::int64_t> read_int64(wrange text, int radix) noexcept {
    return read_signed<std::int64_t>(text, radix);
}
number_read<std::uint32_t> read_uint(range text, int radix) noexcept {
    return read_unsigned(text, radix);
}
number_read<std::uint32_t> read_uint(wrange text, int radix) noexcept {
    return read_unsigned(text, radix);
}
number_read<double> read_real(range text) {
    return read_decimal(text);
}
number_read<double> read_real(wrange text) {
    return read_decimal(text);
}

double text_to_real(wrange text) {
    const auto number = read_real(text);
    return number ? number.value : missing_real;
}

int truncate_to_int(double number) noexcept {
    return std::isnan(number) ? 0 : static_cast<int>(std::clamp<double>(number, INT_MIN, INT_MAX));
}

ustring real_to_text(double number) {
    constexpr int significant_digits = 6;
    std::array<char, 32> text;
    char* end = std::to_chars(text.begin(), text.end(), number, std::chars_format::general, significant_digits).ptr;
    return ustring::from_utf8(range(text.begin(), end));
}

ustring int_to_text(std::int64_t number, int radix, int width) {
    if (radix < 2 || radix > max_radix)
        return {};
    std::array<char, std::numeric_limits<std::uint64_t>::digits + 1> ascii;
    char* end = std::to_chars(ascii.begin(), ascii.end(), number, radix).ptr;
    ustring text = ustring::from_utf8(range(ascii.begin(), end));
    const int sign_length = number < 0 ? 1 : 0;
    if (const int digits = text.length() - sign_length; width > digits)
        text.insert(sign_length, ustring(width - digits, L'0'));
    return text;
}

string roman_numeral(int number, bool upper) {
    if (number >= roman_limit)
        return "???";
    string numeral;
    for (const roman_place& place : roman_places)
        append_roman_digit(place, std::max(number, 0) / place.worth % 10, numeral);
    return upper ? numeral.to_upper() : numeral;
}

string alpha_numeral(int number, bool upper) {
    constexpr int letters = 26;
    string numeral;
    for (; number > 0; number = (number - 1) / letters)
        numeral = static_cast<char>((upper ? 'A' : 'a') + (number - 1) % letters) + numeral;
    return numeral;
}

} // namespace tool
