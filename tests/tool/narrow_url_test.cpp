#include "tool/narrow_url.h"

#include <gtest/gtest.h>

namespace {

TEST(narrow_url, keeps_what_the_code_page_lacks) {
    const struct {
        const wchar_t* wide;
        const char *narrow, *for_server;
    } cases[] = {
        {L"a/\u00E9%20", "a/\xE9%20", "a/\xE9%20"},
        {L"\u0100/\U0001F600", "%u0100/%uD83D%uDE00", "%C4%80/%F0%9F%98%80"},
        {L"..%u002F%u12%uXYZW%u", "..%u002F%u12%uXYZW%u", "..%u002F%u12%uXYZW%u"},
    };
    for (const auto& [wide, narrow, for_server] : cases) {
        EXPECT_EQ(tool::narrow_url(wide), narrow);
        EXPECT_EQ(tool::wide_url(narrow), wide);
        EXPECT_EQ(tool::url_with_utf8_escapes(narrow), for_server);
    }
}

} // namespace
