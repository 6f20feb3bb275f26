/*
 * Checks how elements are found by a path of selectors from a start element, downwards and by way
 * of ancestors, and how positions in the text are ordered. The cases read the same small page,
 * where `name_of` turns what is found into an id, or "none".
 */
#include "view/element_search.h"

#include "dom/bookmark.h"
#include "support/page.h"
#include "support/spy.h"

#include <gtest/gtest.h>

namespace {

using test::name_of;
using test::page;

class element_search : public testing::Test {
protected:
    page p{"#hidden { display: none; }",
           "<div#outer.box><div#inner.box><p#hidden>a</p><p#shown>bc</p></div><h1#title>d</h1></div>"};
};

TEST_F(element_search, follows_relative_paths) {
    // Each `<` climbs to the parent before the rest is searched below: from `#shown`, `<<h1` goes
    // by `inner` to `outer` and finds `title`. A climb past the root, an empty path and a broken
    // selector find nothing.
    const struct {
        const char* start;
        const wchar_t* path;
        const char* found;
    } cases[] = {
        {"#shown", L"<", "inner"}, {"#shown", L"<<h1", "title"}, {"html", L"<", "none"},
        {"html", L"<<p", "none"},  {"#outer", L".box", "inner"}, {"#outer", L"h1, p", "hidden"},
        {"#outer", L"", "none"},   {"#outer", L"p[", "none"},
    };
    for (const auto& [start, path, found] : cases)
        EXPECT_EQ(name_of(view::find_relative_element(&p[start], path)), found) << path;
    EXPECT_EQ(name_of(view::find_relative_element(&p["#outer"], L"p", true)), "shown");
    EXPECT_EQ(view::select_elements(&p["#outer"], L"p").size(), 2);
    EXPECT_EQ(view::select_elements(&p["#outer"], L"p", true).size(), 1);
}

TEST_F(element_search, climbs_to_ancestors) {
    dom::element* const start = &p["#shown"];
    EXPECT_EQ(name_of(view::find_ancestor(start, L".box")), "inner");
    EXPECT_EQ(name_of(view::find_ancestor(start, L".box", 1)), "none");
    // `inner` matches `.box`, while `outer` matches both selectors and is collected for each: 1 +
    // 2 = 3.
    EXPECT_EQ(view::collect_matching_ancestors(start, L".box, #outer").size(), 3);
    EXPECT_EQ(name_of(view::find_relative_from(start, L"h1", L"#outer")), "title");
    EXPECT_EQ(name_of(view::find_relative_from(start, L"", L"#outer")), "outer");
    EXPECT_EQ(name_of(view::find_relative_from(start, L"", L"p")), "none");
}

TEST_F(element_search, orders_positions) {
    const dom::bookmark a{&p["#hidden"], 0}, b{&p["#shown"], 0}, c{&p["#shown"], 1}, around{&p["#inner"], 1};
    EXPECT_TRUE(a.is_before(b) && b.is_before(c));
    EXPECT_FALSE(c.is_before(b) || b.is_before(b) || b.is_before({}));
    // A position in an element and one in its child each count as before the other.
    EXPECT_TRUE(around.is_before(b) && b.is_before(around));
    EXPECT_TRUE(b.is_between(b, c));
    // The start of a range lies inside it, its end outside.
    EXPECT_FALSE(c.is_between(a, c) || a.is_between(b, c));
    EXPECT_EQ(c.char_at(), L'c');
}

} // namespace
