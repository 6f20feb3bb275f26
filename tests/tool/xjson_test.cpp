/*
 * Texts are parsed into tool::value and values are written back as text, and the tests compare
 * both directions. They cover the literal forms, the separators, the body form without braces and
 * the offset given on failure. Depth is limited in both directions, and a value that contains
 * itself can still be written.
 */
#include "tool/xjson.h"

#include "tool/date_time.h"

#include <gtest/gtest.h>

namespace tool::xjson {
namespace {

// Money counts in ten-thousandths: 12$5 is 12 * 10000 + 5000 = 125000, and digits past the fourth
// are dropped. An amount too large, or a colour of five digits, gives an undefined value but no
// error. #f80 doubles its digits to ff, 88, 00 and stores the first pair in the lowest byte, hence
// 0x0088FF.
TEST(xjson, reads_every_kind_of_value) {
    const std::pair<wrange, value> cases[] = {
        {L"0x1F", 31},
        {L"010 ignored", 8},
        {L"-1.5e3", -1500.0},
        {L"3000000000", 3e9},
        {L"12$5", value::make_currency(125000)},
        {L"-12$50009", value::make_currency(-125000)},
        {L"-0$5", value::make_currency(-5000)},
        {L"9223372036854775807$", value()},
        {L"0d2008-03-04", value::make_date_time(date_time(2008, 3, 4).ticks(), date_precision::date)},
        {L"#f80", value(0x0088FF, value_unit::color)},
        {L"#11223380", value(0x80332211, value_unit::color)},
        {L"#12345", value()},
        {L"/* a */ // b\n null", value::make_null()},
        {L"!name_1-", L"!name_1"},
        {L"'\\u0041\\u12\\q\\n\"'", L"Au12q\n\""},
        {L"( a (b) \\) )", L"a (b) )"},
        {L"\"open\\", L"open\\"},
    };
    for (const auto& [text, expected] : cases) {
        const parse_result result = parse(text);
        EXPECT_TRUE(result) << ustring(text);
        EXPECT_EQ(result.parsed, expected) << ustring(text);
    }
}

TEST(xjson, reads_maps_of_arrays_with_and_without_separators) {
    value expected;
    expected.set_item(value(L"a", value_unit::name), 1);
    expected.set_item(value(L"b", value_unit::name),
                      value::make_array({31, 8, value::make_currency(125000),
                                         value::make_date_time(date_time(2008, 3, 4).ticks(), date_precision::date)}));
    expected.set_item(value(L"c", value_unit::name), value(0x0088FF, value_unit::color));

    const parse_result result = parse(L"{a:1; b:[0x1F 010, 12$5, 0d2008-03-04], c:#f80}");
    ASSERT_TRUE(result);
    EXPECT_EQ(result.parsed, expected);
    EXPECT_EQ(result.parsed.find_item(value(L"c")).unit(), value_unit::color);
}

// Writing does not keep everything: a colour comes out as its plain number, 0x0088FF as 35071. A
// repeated key keeps its first place and takes the last value, so a is written first, with 2.
TEST(xjson, writes_back_what_it_read) {
    const std::pair<wrange, wrange> cases[] = {
        {L"[1, 2 3;", L"[1, 2, 3]"},
        {L"[12$0504, 7$, -0$5, 0d12:30Z, undefined]", L"[12$0504, 7$, -0$5, 0d12:30Z, undefined]"},
        {L"[a, a1, 'a', '\t\x01\"\\\\\u00E9']", L"[a, \"a1\", \"a\", \"\\t\\u0001\\\"\\\\\u00E9\"]"},
        {L"{a:1; 'b':[{c:#f80}] a:2}", L"{\r\n\ta\t:2,\r\n\t\"b\"\t:[{\r\n\t\t\tc\t:35071}]}"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(to_text(parse(text).parsed), written);
}

TEST(xjson, a_body_is_a_map_without_braces) {
    const value map = parse(L"{a: 1, b: [1, 2]}").parsed;
    const ustring body = to_text(map, true);
    EXPECT_EQ(body, L"\r\n\ta\t:1,\r\n\tb\t:[1, 2]");
    EXPECT_EQ(parse(body, true).parsed, map);
    EXPECT_FALSE(parse(L"a: {b: 1", true));
}

// The offset counts the characters read, including the one that does not fit: in [1} the brace is
// the third, so 3. Where the text just ends, as in [1, 2, it is the length.
TEST(xjson, reports_where_the_error_is) {
    const std::pair<wrange, int> cases[] = {
        {L"", 0},    {L"[1, 2", 5}, {L"[1 2$5]", 6}, {L"[1,,2]", 4},
        {L"[1}", 3}, {L"{a 1}", 4}, {L"{a:}", 4},    {L"\u2020", 1},
    };
    for (const auto& [text, offset] : cases) {
        const parse_result result = parse(text);
        EXPECT_EQ(result.error_offset, offset) << ustring(text);
        EXPECT_TRUE(result.parsed.is_undefined());
    }
}

TEST(xjson, nesting_is_bounded) {
    EXPECT_EQ(parse(ustring(100'000, L'[')).error_offset, max_value_depth + 1);

    const ustring opening(max_value_depth, L'['), closing(max_value_depth, L']');
    const value deepest = parse(opening + closing).parsed;
    EXPECT_EQ(to_text(deepest), opening + closing);
    // One level too many is not an error when writing; the innermost array is replaced by
    // undefined.
    EXPECT_EQ(to_text(value::make_array({deepest})), opening + L"undefined" + closing);

    value cycle = value::make_array();
    cycle.push(cycle);
    cycle.push(cycle);
    EXPECT_EQ(to_text(cycle), L"[undefined, undefined]");
    // The array holds itself twice, so emptying it cuts the loop that would otherwise outlast the
    // variable.
    cycle.as_array()->items.clear();
}

} // namespace
} // namespace tool::xjson
