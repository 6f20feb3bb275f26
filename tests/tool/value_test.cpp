/*
 * These tests pin down how tool::value converts, compares and holds its contents, first through
 * its own methods and then through the functions in api, which report a result code. Most
 * expectations compare whole values, so they lean on the rules of equality that one of the tests
 * sets out. The container tests change values in place, including from their own items and at
 * great depth.
 */
#include "tool/value.h"

#include "runner/guarded_heap.h"
#include "tool/date_time.h"
#include "tool/value_api.h"

#include <gtest/gtest.h>

namespace tool {
namespace {

value list(value_array items) {
    return value::make_array(std::move(items));
}

// Text converts by different rules for each target: 010 is octal 8 as an int but 10 as a double,
// and to_float gives the fallback. A length in em counts in thousandths, so 2500 is 2.5, while
// 2500 px stays 2500. The real -0.5 is false, as its whole part is 0.
TEST(value, converts_to_numbers_and_truth) {
    constexpr int fallback = 99;
    const struct {
        value source;
        int as_int;
        double as_float, as_double;
        // An empty optional means that to_bool hands back its argument, which is why both false
        // and true are tried below.
        std::optional<bool> as_bool;
    } cases[] = {
        {value(), fallback, fallback, fallback, std::nullopt},
        {true, 1, fallback, 1, true},
        {-0.5, 0, -0.5, -0.5, false},
        {1e30, INT_MAX, 1e30, 1e30, true},
        {L"010", 8, fallback, 10, true},
        {L"no", 0, fallback, 0, true},
        {L"false", 0, fallback, 0, false},
        {value::make_length(2500, length_unit::em), 2, 2.5, 2.5, true},
        {value::make_length(2500, length_unit::px), 2500, 2500, 2500, true},
        {value::make_length(3, length_unit{5}), 0, 0, 0, true},
        {value::make_currency(10000), fallback, fallback, fallback, std::nullopt},
        {list({}), fallback, fallback, fallback, false},
    };
    for (const auto& [source, as_int, as_float, as_double, as_bool] : cases) {
        SCOPED_TRACE(source);
        EXPECT_EQ(source.to_int(fallback), as_int);
        EXPECT_EQ(source.to_float(fallback), as_float);
        EXPECT_EQ(source.to_double(fallback), as_double);
        EXPECT_EQ(source.to_bool(false), as_bool.value_or(false));
        EXPECT_EQ(source.to_bool(true), as_bool.value_or(true));
    }
}

// A real keeps its point, so 100.0 does not read as an integer. Lengths in mm are divided by 1000,
// with six decimals unless the result is whole; a share is written undivided.
TEST(value, converts_to_text) {
    const std::pair<value, wrange> cases[] = {
        {value::make_null(), L"null"},
        {3.25, L"3.25"},
        {100.0, L"100.0"},
        {value::make_length(2000, length_unit::mm), L"2mm"},
        {value::make_length(-2500, length_unit::mm), L"-2.500000mm"},
        {value::make_length(50, length_unit::share), L"50%%"},
        {value::make_length(1, length_unit{5}), L"{not a length unit}"},
        {list({1}), L"fallback"},
    };
    for (const auto& [source, text] : cases)
        EXPECT_EQ(source.to_text_or_default(L"fallback"), text);
}

// 3000000000 does not fit an int and becomes a real. A trailing space is enough to leave 12 as
// text.
TEST(value, is_recognised_in_text) {
    const std::pair<const wchar_t*, value> cases[] = {
        {L"0x1F", 31},      {L"12%x", 12},
        {L"1.5", 1.5},      {L"3000000000", 3e9},
        {L"true", true},    {L"2008-03-04", value::make_date_time(date_time(2008, 3, 4).ticks(), date_precision::date)},
        {L"1.5%", L"1.5%"}, {L"%s", L"%s"},
        {L"12 ", L"12 "},   {L"", L""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(value::from_text(text), expected) << ustring(text);
}

// The unit counts for integers but not for text. Two byte values made apart differ even with the
// same bytes, whereas named maps are equal by name.
TEST(value, equality_depends_on_the_type) {
    const ustring text = L"a";
    EXPECT_EQ(value(text, value_unit::name), value(text));
    EXPECT_NE(value(3, value_unit::color), value(3));
    EXPECT_NE(value(3.0), value(3));
    EXPECT_EQ(list({1, list({L"a"})}), list({1, list({L"a"})}));
    EXPECT_NE(list({1}), list({1, 2}));
    EXPECT_NE(value::make_bytes(as_bytes("a")), value::make_bytes(as_bytes("a")));
    EXPECT_EQ(value::make_named_map(L"rgb"), value::make_named_map(L"rgb"));
    EXPECT_NE(value::make_named_map(L"rgb"), value::make_named_map(L"hsl"));
}

// The source of both assignments lives inside the array that the assignment lets go, so it must
// survive until it has been taken over. Pushing onto a text replaces it by an array that holds
// just the pushed item.
TEST(value, may_be_assigned_its_own_item) {
    value nested = list({list({L"inner"})});
    nested = nested.item_ref(0);
    nested = std::move(nested.item_ref(0));
    EXPECT_EQ(nested, value(L"inner"));
    nested.push(nested);
    EXPECT_EQ(nested, list({L"inner"}));
}

TEST(value, maps_keep_the_first_place_of_a_key) {
    value map = 7;
    map.set_item(L"a", 1);
    map.set_item(2.0, 2);
    map.set_item(value(L"a", value_unit::name), 3);
    // The map has two entries, so index 7 lies past the end and appends one entry with an
    // undefined key. Looking up an undefined key still finds nothing.
    map.item_ref(7) = 4;
    EXPECT_EQ(map.find_item(2.0), value(2));
    EXPECT_TRUE(map.find_item(value()).is_undefined());

    value seen;
    EXPECT_TRUE(map.visit([&](const value& key, const value& item) {
        seen.push(list({key, item}));
        return true;
    }));
    EXPECT_EQ(seen, list({list({L"a", 3}), list({2.0, 2}), list({value(), 4})}));
}

TEST(value, item_ref_grows_an_array_within_reason) {
    value items = list({});
    items.item_ref(4) = 1;
    // An index out of reach must still yield something writable. The 2 written in one round must
    // not show up in the next, nor in the array.
    for (const int index : {-1, INT_MIN, INT_MAX}) {
        EXPECT_TRUE(items.item_ref(index).is_undefined());
        items.item_ref(index) = 2;
    }
    EXPECT_EQ(items, list({{}, {}, {}, {}, 1}));
}

// Each round puts the level below into the new one twice, so the number of paths doubles 20,000
// times. Neither comparison nor destruction may follow them all or recurse that deep; equals gives
// up with false although both chains are built alike.
TEST(value, survives_any_depth_of_nesting) {
    const std::size_t blocks = test::live_heap_blocks();
    {
        value a, b;
        for (int depth = 0; depth < 20'000; ++depth) {
            for (value* chain : {&a, &b}) {
                value map;
                map.set_item(0, *chain);
                *chain = list({map, map});
            }
        }
        EXPECT_FALSE(a.equals(b));
    }
    EXPECT_EQ(test::live_heap_blocks(), blocks);
}

struct countdown : native_object {
    int item_count() const override { return 3; }
    // There is no range check here: index 5 would give -2. The caller has to compare the index
    // with item_count first, and the test below expects an undefined item there.
    value item_at(int index) const override { return 3 - index; }
    bool equals(const value&) const override { return true; }
    void visit(const value_visitor& visitor) const override { visitor({}, 3); }
};

TEST(value_api, reads_the_items_of_every_container) {
    using enum api::value_result;
    for (const value& container : {list({3, 2, 1}), value::make_native_object(*new countdown)}) {
        int count = 0;
        EXPECT_EQ(api::value_element_count(&container, &count), ok);
        EXPECT_EQ(count, 3);
        for (const auto& [index, expected] : {std::pair<int, value>{-1, 2}, {5, {}}, {INT_MIN, {}}}) {
            value item = 9;
            EXPECT_EQ(api::value_nth_element(&container, index, &item), ok);
            EXPECT_EQ(item, expected);
        }
    }
}

TEST(value_api, changes_nothing_when_it_fails) {
    using enum api::value_result;
    value subject = 1.5;
    int number = 9;
    const wchar_t* characters = nullptr;
    EXPECT_EQ(api::value_get_int(&subject, &number), wrong_type);
    EXPECT_EQ(api::value_element_count(&subject, &number), wrong_type);
    EXPECT_EQ(api::value_get_string(&subject, &characters, nullptr), wrong_type);
    EXPECT_EQ(api::value_set_int(&subject, 1, value_type::real, 0), wrong_type);
    EXPECT_EQ(api::value_copy(&subject, nullptr), null_argument);
    EXPECT_EQ(number, 9);

    // Both calls convert the subject in place: the first makes 1.5 a text, and the second writes
    // that text with quotes around it.
    EXPECT_EQ(api::value_to_string(&subject, api::value_text_mode::plain), ok);
    EXPECT_EQ(api::value_to_string(&subject, api::value_text_mode::value_text), ok);
    EXPECT_EQ(api::value_get_string(&subject, &characters, nullptr), ok);
    EXPECT_STREQ(characters, L"\"1.5\"");
}

} // namespace
} // namespace tool
