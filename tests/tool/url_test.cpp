/*
 * A literal text goes into the tool::url constructor, and the parts, the recomposed text or a path
 * taken from it are compared with a table row. Further tables resolve a reference against a base
 * and do the reverse, writing the way from a base to a target. The last test escapes and unescapes
 * plain text through static functions, without a url object.
 */
#include "tool/url.h"

#include <gtest/gtest.h>

namespace tool {
namespace {

TEST(url, parses_and_composes) {
    const struct {
        range text;
        range parts; // scheme|user|password|host|port|path|query|fragment
        range composed;
    } cases[] = {
        {"HTTP://H/a/b.htm?x=1#top", "http|||h|80|/a/b.htm|x=1|top", "http://h/a/b.htm?x=1#top"},
        {"http://h/p#f?q", "http|||h|80|/p||f?q", "http://h/p#f?q"},
        {"url:https://me:secret@h:8080/x", "https|me|secret|h|8080|/x||", "https://h:8080/x"},
        {"http://h?x=1", "http|||h|80|/|x=1|", "http://h/?x=1"},
        {"http://good#@evil/", "http|||good|80|/||@evil/", "http://good/#@evil/"},
        {"abc://h:99/x", "abc|||h|99|/x||", "abc://h/x"},
        {"abc://h", "abc|||h|0|||", "abc://h"},
        {"C:\\dir\\a.css?2022.1#n", "file||||0|C:/dir/a.css|2022.1|n", "file://C:/dir/a.css?2022.1#n"},
        {"file:///C:/x?y", "file||||0|C:/x|y|", "file://C:/x?y"},
        {"file:////server/share", "file||||0|//server/share||", "file:////server/share"},
        {"file://Server/share/a.htm", "file|||server|0|/share/a.htm||", "file://server/share/a.htm"},
        {"\\\\server\\share\\a.htm", "|||server|0|/share/a.htm||", "file://server/share/a.htm"},
        {"http://h:-5/x", "http|||h|80|/x||", "http://h/x"},
        {"http://h:65536/x", "http|||h|80|/x||", "http://h/x"},
        {"http://h:65535/x", "http|||h|65535|/x||", "http://h:65535/x"},
        {"host://img.png", "host|||img.png|0|||", "host://img.png"},
        {"URN:ISBN:1#2", "urn||||0|ISBN:1#2||", "urn:ISBN:1#2"},
        {"res:a.htm", "res||||0|a.htm||", "res:a.htm"},
        {"", "||||0|||", ""},
    };
    for (const auto& [text, parts, composed] : cases) {
        const url u(text);
        EXPECT_EQ(string::format("%s|%s|%s|%s|%d|%s|%s|%s", u.scheme, u.user, u.password, u.host, u.port, u.path,
                                 u.query, u.fragment),
                  parts);
        EXPECT_EQ(u.to_string(), composed);
    }
    EXPECT_EQ(url("http://h/p?x=1#top").path_and_query(), "/p?x=1");
    // The first entry spells out std::pair to fix the element type for the braced entries after
    // it. A host comes back as //server before the path; the query and fragment are dropped.
    for (const auto& [text, file] : {std::pair{"file://C:/doc/a.css?2022.1#x", "C:/doc/a.css"},
                                     {"C:\\doc\\a.css?v", "C:/doc/a.css"},
                                     {"file://server/share/a.htm?q", "//server/share/a.htm"},
                                     {"\\\\server\\share\\a.htm", "//server/share/a.htm"},
                                     {"file:////server/share/a.htm", "//server/share/a.htm"}})
        EXPECT_EQ(url(text).file_path(), file) << text;
}

// Resolving ../c.htm against /a/b/x.htm drops x.htm, climbs from /a/b/ to /a/ and gives /a/c.htm.
// Surplus .. steps stop at the root or the drive, and //other/x takes the base's scheme but not
// its port 8080.
TEST(url, resolves_against_a_base) {
    const struct {
        range base, reference, resolved;
    } cases[] = {
        {"http://h:8080/a/b.htm?q", "c.htm", "http://h:8080/a/c.htm"},
        {"http://h/a/b/x.htm", "../c.htm?y#z", "http://h/a/c.htm?y#z"},
        {"http://h/x.htm", "c.htm", "http://h/c.htm"},
        {"http://h/a/x.htm", "/b/./c/..//d/", "http://h/b/d/"},
        {"http://h/a/x.htm", "../../", "http://h/"},
        {"http://h/a/x.htm", "#frag", "http://h/a/x.htm#frag"},
        {"http://h:8080/a/x.htm", "//other/x", "http://other/x"},
        {"http://h/a/x.htm", "res:y.png", "res:y.png"},
        {"abc://h/x.htm", "y.png", "abc://h/y.png"},
        {"C:/a/x.htm", "y.png", "file://C:/a/y.png"},
        {"C:/a/x.htm", "D:/y.png", "file://D:/y.png"},
        {"file://C:/a/x.htm", "/b/y.png", "file://C:/b/y.png"},
        {"C:\\a\\x.htm", "\\b\\..\\y.png", "file://C:/y.png"},
        {"file:////server/share/x.htm", "y.png", "file:////server/share/y.png"},
        {"\\\\server\\share\\a.htm", "b.png", "file://server/share/b.png"},
        {"file://server/share/a.htm", "../b.png", "file://server/b.png"},
        {"C:\\a\\b.htm", "../../../c.htm", "file://C:/c.htm"},
        {"file:///C:/a/b.htm", "./../../d/./e.css?v=1", "file://C:/d/e.css?v=1"},
        {"file://C:/t/a.htm", "host://img.png", "host://img.png"},
    };
    for (const auto& [base, reference, resolved] : cases) {
        url target(reference);
        target.resolve(url(base));
        EXPECT_EQ(target.to_string(), resolved) << base << " + " << reference;
    }
}

TEST(url, is_written_relative_to_a_base) {
    const struct {
        range base, target, relative;
    } cases[] = {
        {"/a/b/c.htm", "/a/d/e.htm?q#f", "../d/e.htm?q#f"},
        {"/a/b/", "/a/d/e.htm", "../d/e.htm"},
        {"/a/b/", "/a/b/e.htm", "e.htm"},
        {"/a/b/c.htm", "/a/b/", "."},
        {"/a/b/c.htm", "/x.htm", "/x.htm"},
        {"/a/b/c.htm", "/A/B/C.HTM", ""},
        {"/a/b/c.htm", ":81/a/b/c.htm", "http://h:81/a/b/c.htm"},
    };
    // The origin is put before both texts, so :81/a/b/c.htm becomes a url with another port and
    // has to be written in full. relative_to is called on the base and takes the target as its
    // argument.
    const string origin = "http://h";
    for (const auto& [base, target, relative] : cases)
        EXPECT_EQ(url(origin + base).relative_to(url(origin + target)), relative) << base << ' ' << target;
}

// A slash at the very start ends no directory, so /x.y has an empty one and the name /x. A dot
// that opens the name starts no extension: a/.b is named .b.
TEST(url, names_the_parts_of_its_path) {
    for (const auto& [text, parts] :
         {std::pair{"a.b/c.d.png", "a.b/|c.d|png"}, {"a/.b", "a/|.b|"}, {"/x.y", "|/x|y"}}) {
        const url u(text);
        EXPECT_EQ(u.directory() + '|' + u.name_without_extension() + '|' + u.extension(), parts);
    }
}

// The second argument true selects the form rules, where a space becomes + and the characters + &
// = are escaped. Without it those three pass, and a backslash turns into a slash.
TEST(url, escapes_so_that_a_form_value_stays_one_value) {
    EXPECT_EQ(url::escape(ustring(L"a b+c&d=\u00E9\U0001F600\\").to_utf8(), true),
              "a+b%2Bc%26d%3D%C3%A9%F0%9F%98%80%5C");
    EXPECT_EQ(url::escape("a b+c&d=\\%"), "a%20b+c&d=/%25");
    // What is no complete escape stays as it is, like the cut-off %4, and %00 stays too, so no
    // zero character enters the text. A + is not read as a space.
    EXPECT_EQ(url::unescape("%41%%%4"), "A%%4");
    EXPECT_EQ(url::unescape("a+100%.exe%00.png%e9"), "a+100%.exe%00.png\xE9");
    EXPECT_TRUE(url::is_escaped("a%20b"));
    EXPECT_FALSE(url::is_escaped("a%20b c") || url::is_escaped("ab"));
}

} // namespace
} // namespace tool
