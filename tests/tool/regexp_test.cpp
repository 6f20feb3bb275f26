#include "tool/regexp.h"

#include <gtest/gtest.h>

namespace tool {
namespace {

string error_of(const string& pattern) {
    try {
        regexp compiled(pattern.c_str());
        return {};
    } catch (const regexp::error& error) {
        return error.what();
    }
}

TEST(regexp, finds_the_leftmost_greedy_match) {
    const struct {
        const char *pattern, *subject;
        const char* groups; // 0|1|2, or null for no match
    } cases[] = {
        {"", "abc", "||"},
        {"ab*", "xabbbc", "abbb||"},
        {"(a|b)+c", "xabac", "abac|a|"},
        {"a|ab|abc", "abc", "a||"},
        {"x(a|bb|c)y", "xbbyxcy", "xbby|bb|"},
        {"(ab)*(a.)", "abab", "abab|ab|ab"},
        {"(a)?(b)$", "abb", "b||b"},
        {"(a)x|(a)y", "ay", "ay||a"},
        {"(a*)?b", "b", "b||"},
        {"^ab", "cab", nullptr},
        {".*xyz", "xy", nullptr},
        {"A", "a", nullptr},
        {"[]a]+[a-]+[^a-c]", "]a-a\xE9", "]a-a\xE9||"},
        {"[\\-\\.]+", "-\\.", "\\.||"},
        {"\\.\\d", "a1.d", ".d||"},
    };
    for (const auto& [pattern, subject, groups] : cases) {
        const regexp::match match = regexp(pattern).exec(subject);
        EXPECT_EQ(static_cast<bool>(match), groups != nullptr) << pattern;
        EXPECT_EQ(match.group(0) + '|' + match.group(1) + '|' + match.group(2), groups ? groups : "||") << pattern;
        EXPECT_EQ(match.group(-1) + match.group(10), "");
    }
}

TEST(regexp, names_what_is_wrong_with_a_pattern) {
    const std::pair<string, range> cases[] = {
        {"a**", "nested *?+"},
        {"(a*)*", "*+ operand could be empty"},
        {"(a|)+", "*+ operand could be empty"},
        {"^*", "*+ operand could be empty"},
        {"a|*", "?+* follows nothing"},
        {"[z-a]", "invalid [] range"},
        {"[]", "unmatched []"},
        {"(a", "unmatched ()"},
        {"a)", "unmatched ()"},
        {"a\\", "trailing \\"},
        {"()()()()()()()()()", ""},
        {"()()()()()()()()()()", "too many ()"},
        {string(32755, 'a'), ""},
        {string(32756, 'a'), "regexp too big"},
    };
    for (const auto& [pattern, message] : cases)
        EXPECT_EQ(error_of(pattern), message) << pattern.view().substr(0, 30);

    regexp compiled("a");
    EXPECT_THROW(compiled.exec(nullptr), regexp::error);
    EXPECT_THROW(compiled.compile("("), regexp::error);
    EXPECT_THROW(compiled.exec("a"), regexp::error);
}

TEST(regexp, long_subjects_cost_neither_stack_nor_exponential_time) {
    const string word(100'000, 'a');
    EXPECT_EQ(regexp("^(a|b)+$").exec(word).group(0), word);
    EXPECT_FALSE(regexp("(a+)+b").exec(word));
}

} // namespace
} // namespace tool
