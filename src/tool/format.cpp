#include "tool/format.h"

#include "tool/chars.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace tool {

namespace {

/// What stands between a '%' and its conversion character.
struct conversion_options {
    enum class argument_size { normal, half, wide };
    static constexpr int absent = -1;

    bool left_justified = false;
    bool zero_padded = false;
    /// What stands before a number that is not negative: nothing, '+' or ' '.
    char positive_sign = 0;
    int width = 0;
    int precision = absent;
    argument_size size = argument_size::normal;
};

/// Formats into a buffer of `Char`, counting also what does not fit.
template <class Char>
class format_engine {
public:
    format_engine(Char* buffer, std::size_t size, const Char* format, std::va_list& arguments)
        : buffer_(buffer), size_(size), format_(format), arguments_(arguments) {}

    std::size_t run() {
        while (*format_) {
            if (!accept('%')) {
                put(*format_++);
                continue;
            }
            options_ = read_options();
            if (*format_)
                convert(*format_++);
        }
        if (size_ > 0)
            buffer_[std::min(count_, size_ - 1)] = 0;
        return count_;
    }

private:
    using other_char = std::conditional_t<std::is_same_v<Char, char>, wchar_t, char>;
    using argument_size = conversion_options::argument_size;

    static constexpr int default_decimals = 6;
    static constexpr int max_decimals = 16;

    bool accept(char c) {
        if (*format_ != c)
            return false;
        ++format_;
        return true;
    }

    conversion_options read_options() {
        conversion_options options;
        for (;;) {
            if (accept('-'))
                options.left_justified = true;
            else if (accept('0'))
                options.zero_padded = true;
            else if (accept('+'))
                options.positive_sign = '+';
            else if (accept(' '))
                options.positive_sign = options.positive_sign ? options.positive_sign : ' ';
            else if (!accept('#'))
                break;
        }
        options.width = std::max(read_count(), 0);
        if (accept('.'))
            options.precision = read_count();
        if (accept('h'))
            options.size = argument_size::half;
        else if (accept('l'))
            options.size = accept('l') ? argument_size::wide : argument_size::normal;
        else
            accept('L');
        return options;
    }

    /// A width or precision; negative when there is none.
    int read_count() {
        std::int64_t count = conversion_options::absent;
        for (; is_digit(*format_); ++format_)
            count = std::min<std::int64_t>(std::max<std::int64_t>(count, 0) * 10 + digit_value(*format_), INT_MAX);
        return accept('*') ? va_arg(arguments_, int) : static_cast<int>(count);
    }

    void convert(Char conversion) {
        switch (conversion) {
        case 'd':
        case 'i': return put_signed();
        case 'u': return put_integer(take_unsigned(), 10);
        case 'o': return put_integer(take_unsigned(), 8);
        case 'x': return put_integer(take_unsigned(), 16);
        case 'X': return put_integer(take_unsigned(), 16, 0, true);
        case 'p': return put_integer(reinterpret_cast<std::uintptr_t>(va_arg(arguments_, void*)), 16);
        case 'c': return put(static_cast<Char>(va_arg(arguments_, int)));
        case 'C': return put_converted(static_cast<other_char>(va_arg(arguments_, int)));
        case 's': return put_text(va_arg(arguments_, const Char*));
        case 'S': return put_text(va_arg(arguments_, const other_char*));
        case 'f': return put_real(va_arg(arguments_, double));
        case 'e':
        case 'E':
        case 'g':
        case 'G': return static_cast<void>(va_arg(arguments_, double));
        case 'n': return store_count(va_arg(arguments_, void*));
        case '%': return put('%');
        default: return;
        }
    }

    std::uint64_t take_unsigned() {
        return options_.size == argument_size::wide ? va_arg(arguments_, std::uint64_t) : va_arg(arguments_, unsigned);
    }

    void store_count(void* target) const {
        switch (options_.size) {
        case argument_size::half: *static_cast<std::uint16_t*>(target) = static_cast<std::uint16_t>(count_); break;
        case argument_size::normal: *static_cast<std::uint32_t*>(target) = static_cast<std::uint32_t>(count_); break;
        case argument_size::wide: *static_cast<std::uint64_t*>(target) = count_; break;
        }
    }

    void put_signed() {
        const std::int64_t number =
            options_.size == argument_size::wide ? va_arg(arguments_, std::int64_t) : va_arg(arguments_, int);
        const auto bits = static_cast<std::uint64_t>(number);
        put_integer(number < 0 ? 0 - bits : bits, 10, number < 0 ? '-' : options_.positive_sign);
    }

    void put_integer(std::uint64_t magnitude, int radix, char sign = 0, bool upper_case = false) {
        char digits[std::numeric_limits<std::uint64_t>::digits];
        char* end = std::to_chars(digits, std::end(digits), magnitude, radix).ptr;
        if (upper_case)
            std::transform(digits, end, digits, ascii_upper<char>);
        put_number(sign, {digits, end}, options_.precision, options_.zero_padded);
    }

    void put_real(double number) {
        const char sign = number < 0 ? '-' : options_.positive_sign;
        if (!std::isfinite(number))
            return put_number(sign, std::isnan(number) ? "nan" : "inf", 0, false);

        const int decimals = options_.precision < 0 ? default_decimals : std::min(options_.precision, max_decimals);
        std::uint64_t scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;
        double whole = std::floor(std::fabs(number));
        const double scaled = (std::fabs(number) - whole) * static_cast<double>(scale);
        auto fraction = static_cast<std::uint64_t>(scaled);
        if (scaled - static_cast<double>(fraction) >= 0.5)
            ++fraction;
        if (fraction >= scale) {
            whole += 1;
            fraction -= scale;
        }

        char digits[std::numeric_limits<double>::max_exponent10 + max_decimals + 2];
        char* end = std::to_chars(digits, std::end(digits), whole, std::chars_format::fixed, 0).ptr;
        if (decimals > 0) {
            // Adding the scale keeps the fraction's leading zeros; its own leading 1 then becomes the point.
            char* point = end;
            end = std::to_chars(point, std::end(digits), fraction + scale).ptr;
            *point = '.';
        }
        put_number(sign, {digits, end}, 0, options_.zero_padded && !options_.left_justified);
    }

    void put_number(char sign, range digits, std::int64_t least_digits, bool pad_with_zeros) {
        std::int64_t zeros = std::max<std::int64_t>(least_digits - std::ssize(digits), 0);
        std::int64_t blanks = std::max<std::int64_t>(options_.width - std::ssize(digits) - zeros - (sign ? 1 : 0), 0);
        if (pad_with_zeros) {
            zeros = std::max(zeros, blanks);
            blanks = 0;
        }
        fill(' ', options_.left_justified ? 0 : blanks);
        fill(sign, sign ? 1 : 0);
        fill('0', zeros);
        for (const char digit : digits)
            put(digit);
        fill(' ', options_.left_justified ? blanks : 0);
    }

    /// A precision cuts the text, but never to less than the width.
    template <class Source>
    void put_text(const Source* text) {
        if (!text)
            return put_text("<NULL>");
        const int limit = options_.precision < 0 ? INT_MAX : std::max(options_.precision, options_.width);
        const Source* end = text;
        int length = 0;
        for (; length < limit && *end; ++end)
            length += is_convertible(*end);

        const int blanks = options_.width - length;
        fill(' ', options_.left_justified ? 0 : blanks);
        for (; text != end; ++text)
            put_converted(*text);
        fill(' ', options_.left_justified ? blanks : 0);
    }

    template <class Source>
    static bool is_convertible(Source c) {
        return static_cast<std::make_unsigned_t<Source>>(c) <= std::numeric_limits<std::make_unsigned_t<Char>>::max();
    }

    template <class Source>
    void put_converted(Source c) {
        if (is_convertible(c))
            put(static_cast<Char>(static_cast<std::make_unsigned_t<Source>>(c)));
    }

    void put(Char c) {
        if (count_ < size_)
            buffer_[count_] = c;
        ++count_;
    }

    void fill(Char c, std::int64_t times) {
        if (times <= 0)
            return;
        if (count_ < size_)
            std::fill_n(buffer_ + count_, std::min<std::size_t>(times, size_ - count_), c);
        count_ += times;
    }

    Char* buffer_;
    std::size_t size_;
    std::size_t count_ = 0;
    const Char* format_;
    std::va_list& arguments_;
    conversion_options options_;
};

} // namespace

std::size_t format_narrow(char* buffer, std::size_t size, const char* format, std::va_list arguments) {
    return format_engine(buffer, size, format, arguments).run();
}

std::size_t format_wide(wchar_t* buffer, std::size_t size, const wchar_t* format, std::va_list arguments) {
    return format_engine(buffer, size, format, arguments).run();
}

} // namespace tool
