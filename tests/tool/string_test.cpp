#include "tool/string.h"

#include <gmock/gmock.h>

#include <thread>

namespace tool {
namespace {

using testing::ElementsAre;

TEST(string, copies_share_their_text_until_one_changes) {
    const string original = " aXa ";
    EXPECT_EQ(string(original).c_str(), original.c_str());
    const struct {
        void (*change)(string&);
        const char* result;
    } cases[] = {
        {[](string& s) { s.replace_char('a', 'b'); }, " bXb "},
        {[](string& s) { s.trim(); }, "aXa"},
        {[](string& s) { s.to_upper(); }, " AXA "},
        {[](string& s) { s.to_lower(); }, " axa "},
        {[](string& s) { s.cut(1, 2); }, " a "},
        {[](string& s) { s.cut(-2, 9); }, " aX"},
        {[](string& s) { s.set_length(2); }, " a"},
        {[](string& s) { s.set_length(0); }, ""},
        {[](string& s) { s += '!'; }, " aXa !"},
        {[](string& s) { s.insert(2, s).append(s); }, " a aXa Xa  a aXa Xa "},
    };
    for (const auto& [change, result] : cases) {
        string copy = original;
        change(copy);
        EXPECT_STREQ(copy.c_str(), result);
        EXPECT_EQ(original, " aXa ");
    }
}

TEST(string, grows_geometrically) {
    EXPECT_EQ(string("abc").capacity(), 4);
    EXPECT_EQ(ustring(L"abc").capacity(), 3);
    ustring text;
    int reallocations = 0;
    for (int i = 0; i < 100'000; ++i) {
        const int capacity = text.capacity();
        text += L'x';
        reallocations += text.capacity() != capacity;
    }
    EXPECT_LT(reallocations, 30);
}

TEST(string, positions_count_from_either_end_and_must_lie_inside) {
    const string text = "abcab";
    EXPECT_EQ(text.substr(-2), "ab");
    EXPECT_EQ(text.substr(1, 2), "bc");
    for (const auto& [start, count] : {std::pair{5, -1}, {3, 3}, {-6, 1}, {1, -2}, {1, INT_MAX}})
        EXPECT_EQ(text.substr(start, count), "") << start << ' ' << count;

    EXPECT_EQ(text.find("ab", 1), 3);
    EXPECT_EQ(text.find("a", -1), -1);
    EXPECT_EQ(text.find("", 2), 2);
    EXPECT_EQ(string().find(""), -1);
    EXPECT_EQ(text.find_char(0), -1);
    EXPECT_EQ(text.find_last_char('a', 2), 0);
    EXPECT_EQ(text.find_last_char('a', 5), -1);
    EXPECT_EQ(text.find_last("ab", 0), 3);
    EXPECT_EQ(text.find_last("ab", 5), -1);
    EXPECT_TRUE(text.ends_with("cab"));
    EXPECT_FALSE(text.ends_with("") || text.starts_with(""));
}

TEST(string, splits_without_empty_pieces) {
    EXPECT_THAT(string(",a,,b,").split(','), ElementsAre("a", "b"));
    EXPECT_THAT(ustring(L"a b\tc").split_any(L" \t"), ElementsAre(L"a", L"b", L"c"));
}

TEST(string, formats_text_of_any_length) {
    const string long_text(3000, 'x');
    EXPECT_EQ(string::format("<%s>%d", long_text, 7), "<" + long_text + ">7");
    EXPECT_EQ(ustring::format(L"<%S>%s", long_text, L"7"), L"<" + ustring(3000, L'x') + L">7");
    string text = "a";
    EXPECT_EQ(text.printf("%s%s%g", text, text, 1.5), "aa1.5");
}

TEST(string, converts_through_the_ansi_code_page) {
    EXPECT_EQ(ustring::from_ansi("\x80\xE9"), L"\u20AC\u00E9");
    EXPECT_EQ(string::from_wide(L"\u20AC\u00E9\u4E2D"), "\x80\xE9?");
    EXPECT_EQ(string::from_wide(static_cast<const wchar_t*>(nullptr)), "");
    EXPECT_EQ(ustring(L"\u00E9\u0436").upper_cased(), L"\u00C9\u0416");
}

TEST(string, unique_ids_differ) {
    const string id = string::unique_id();
    EXPECT_NE(id, string::unique_id());
    EXPECT_TRUE(id.length() >= 4 && id.length() <= 28) << id;
    EXPECT_TRUE(std::ranges::all_of(id, [](char c) { return is_digit(c) || is_upper(c); })) << id;
}

TEST(string, may_be_copied_on_several_threads) {
    const ustring shared = L"shared";
    const auto copy = [&] {
        for (int i = 0; i < 300'000; ++i)
            ASSERT_EQ(ustring(shared).length(), 6);
    };
    std::thread other(copy);
    copy();
    other.join();
}

} // namespace
} // namespace tool
