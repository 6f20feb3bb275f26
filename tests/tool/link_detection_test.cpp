#include "tool/link_detection.h"

#include <gtest/gtest.h>

namespace tool {
namespace {

TEST(link_detection, completes_addresses_and_refuses_other_words) {
    const struct {
        range text;
        path_escapes escapes;
        range link;
    } cases[] = {
        {"http://h/x.htm", path_escapes::refused, "http://h/x.htm"},
        {"HTTPS://10.0.0.1:8080/a/b-c.htm?x=1&y=%20#top", path_escapes::refused,
         "HTTPS://10.0.0.1:8080/a/b-c.htm?x=1&y=%20#top"},
        {"ftp://a-b.c.d", path_escapes::refused, "ftp://a-b.c.d"},
        {"http://h/a b", path_escapes::refused, ""},
        {"http://h/100%25.png", path_escapes::refused, ""},
        {"http://h/100%25.png", path_escapes::accepted, "http://h/100%25.png"},
        {"a-b.c@x-y.org", path_escapes::refused, "mailto:a-b.c@x-y.org"},
        {"MailTo:me@host", path_escapes::refused, "MailTo:me@host"},
        {"me@host, and more", path_escapes::refused, "mailto:me@host, and more"},
        {"www.x.org/a?b", path_escapes::refused, "http://www.x.org/a?b"},
        {"FTP.x.org", path_escapes::refused, "ftp://FTP.x.org"},
        {"www.", path_escapes::refused, ""},
        {"me@", path_escapes::refused, ""},
        {"hello", path_escapes::accepted, ""},
        {"", path_escapes::accepted, ""},
    };
    for (const auto& [text, escapes, link] : cases)
        EXPECT_EQ(detect_link(text, escapes), link) << text;
}

} // namespace
} // namespace tool
