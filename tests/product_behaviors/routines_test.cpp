#include "product_behaviors/element_search.h"
#include "product_behaviors/product_page.h"
#include "product_behaviors/script_values.h"

namespace test {
namespace {

using product::element;

TEST(routines, search_below_and_around_an_element) {
    product_page shown("", "<div#root><p#a.x>a</p><div#b.x><p#c.x>c</p></div><p#d>d</p></div>");
    const element root(&shown["#root"]), c(&shown["#c"]);
    EXPECT_EQ(product::select_first_fmt(root, ".x"), &shown["#a"]);
    EXPECT_FALSE(product::select_first_fmt(c, "#%s", "c")) << "never the element searched from";
    EXPECT_TRUE(product::matches_fmt(c, "p.x"));
    EXPECT_FALSE(product::matches_fmt(c, "div"));
    EXPECT_EQ(product::closest_fmt(c, "div.x"), &shown["#b"]);
    EXPECT_FALSE(product::select_first_fmt(root, "p[")) << "a selector that does not parse finds nothing";

    product::element_collector all;
    product::select_elements_fmt(root, all, ".x");
    ASSERT_EQ(all.found.size(), 3u);
    EXPECT_EQ(all.found[2], c);

    std::string selector = "#none";
    while (selector.size() < 3000)
        selector += ", #none";
    EXPECT_EQ(product::select_first_fmt(root, "%s, #d", selector.c_str()), &shown["#d"]) << "a long selector is whole";
}

TEST(routines, step_through_siblings_and_ancestors) {
    product_page shown("", "<div#root><p#a>a</p><p#b>b</p><p#c>c</p></div>");
    const element a(&shown["#a"]), b(&shown["#b"]), c(&shown["#c"]), root(&shown["#root"]);
    EXPECT_EQ(product::next_sibling(b), c);
    EXPECT_FALSE(product::next_sibling(c));
    EXPECT_EQ(product::previous_sibling(b), a);
    EXPECT_FALSE(product::previous_sibling(a));
    EXPECT_EQ(product::first_sibling(a), a);
    EXPECT_EQ(product::last_sibling(a), c);
    EXPECT_EQ(product::root_of(b), &shown["html"]);
    EXPECT_TRUE(product::is_ancestor_or_self(root, b));
    EXPECT_TRUE(product::is_ancestor_or_self(b, b));
    EXPECT_FALSE(product::is_ancestor_or_self(a, b));
    EXPECT_FALSE(product::is_ancestor_or_self(root, element()));
}

TEST(routines, compare_attribute_text_as_it_stands) {
    product_page shown("", "<div#root><p#a name='x\"]'>a</p><p#b name='\xC5\x81'>b</p></div>");
    const element root(&shown["#root"]);
    EXPECT_EQ(product::child_with_attribute(root, "name", L"x\"]"), &shown["#a"]);
    EXPECT_EQ(product::child_with_attribute(root, "name", L"\u0141"), &shown["#b"]);
    EXPECT_FALSE(product::child_with_attribute(root, "name", L"x"));
}

TEST(routines, turn_values_into_text_and_format_whole) {
    EXPECT_EQ(product::value_to_wide(tool::value(L"abc")), L"abc");
    EXPECT_EQ(product::value_to_wide(tool::value(42)), L"42");
    EXPECT_EQ(product::value_to_wide(tool::value()), L"");
    const std::wstring long_text(3000, L'x');
    EXPECT_EQ(product::format_wide(L"%s!", long_text.c_str()).size(), 3001u);
    EXPECT_TRUE(product::call_script_method(element(), "any", {tool::value(1)}).is_undefined());
}

} // namespace
} // namespace test
