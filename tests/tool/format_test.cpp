#include "tool/format.h"

#include "tool/string.h"

#include <gtest/gtest.h>

namespace tool {
namespace {

std::size_t format_into(char* buffer, std::size_t size, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const std::size_t length = format_narrow(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}

std::string narrow(const char* format, auto... arguments) {
    char buffer[400];
    format_into(buffer, sizeof buffer, format, arguments...);
    return buffer;
}

TEST(format, cuts_to_the_buffer_and_answers_the_whole_length) {
    char buffer[11] = "..........";
    EXPECT_EQ(format_into(buffer, 0, "%25d", 1), 25u);
    EXPECT_STREQ(buffer, "..........");
    EXPECT_EQ(format_into(buffer, 5, "ab%023d", 1), 25u);
    EXPECT_STREQ(buffer, "ab00");
    EXPECT_EQ(buffer[5], '.');
}

TEST(format, integers) {
    EXPECT_EQ(narrow("%05d|%+d|% d|%.3d|%.0d", -42, 5, 5, 7, 0), "-0042|+5| 5|007|0");
    EXPECT_EQ(narrow("%-05d|%-4d|%*d|%*d|%06.3d", 42, 42, 3, 1, -3, 1, 7), "00042|42  |  1|1|0007");
    EXPECT_EQ(narrow("%#x|%X|%o|%x|%+u", 255, 255, 8, -1, 1), "ff|FF|10|ffffffff|1");
    EXPECT_EQ(narrow("%llu|%lld", UINT64_MAX, INT64_MIN), "18446744073709551615|-9223372036854775808");
}

TEST(format, reals) {
    EXPECT_EQ(narrow("%.0f|%.0f|%.2f|%.2f|%f", 2.5, 0.5, 2.675, 9.999, 0.1), "3|1|2.67|10.00|0.100000");
    EXPECT_EQ(narrow("%-08.2f|%08.2f|%5.0f|%.1f", 1.5, -1.5, 3.0, -0.0), "1.50    |-0001.50|    3|0.0");
    EXPECT_EQ(narrow("%.20f|%.3f|%.f", 0.25, 1e12 + 0.0625, 1.0), "0.2500000000000000|1000000000000.063|1.000000");
    EXPECT_EQ(narrow("%f|%f", -HUGE_VAL, std::nan("")), "-inf|nan");
    EXPECT_EQ(narrow("%.16f", std::numeric_limits<double>::max()).size(), 309u + 17);
}

TEST(format, text) {
    EXPECT_EQ(narrow("%5.2s|%.2s|%8.2s|%-3s|", "abcdef", "abcdef", "ab", "a"), "abcde|ab|      ab|a  |");
    EXPECT_EQ(narrow("%8s|%S", nullptr, nullptr), "  <NULL>|<NULL>");
    EXPECT_EQ(narrow("%S|%C%C|%5c", L"a\u0416\u00E9", L'\u0416', L'b', 'A'), "a\xE9|b|A");
    EXPECT_EQ(ustring::format(L"%s|%S|%c%C", L"\u0416", "\xE9", L'\u0416', '\xE9'), L"\u0416|\u00E9|\u0416\u00E9");
}

TEST(format, conversions_that_write_nothing) {
    int count = 0;
    EXPECT_EQ(narrow("a%gb%q%n%d%5%%-0", 1.0, &count, 7), "ab7%");
    EXPECT_EQ(count, 2);
}

} // namespace
} // namespace tool
