/*
 * Parses selector text and pins four things about the result: what the parser refuses, how
 * specificity is counted, which elements match, and which state changes can alter a match. Most
 * tests are tables of text and expected outcome, walked by a loop that prints the failing text.
 * The matching tests share one fixture page, whose matching ids are joined into a string, so "ab"
 * states both the elements and their order.
 */
#include "css/selectors/selector.h"
#include "support/page.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using dom::element_state;

// Only the first selector of a group comes back: of `[lang$=ish], p` the part after the comma is
// never tested. A refused text parses to an empty list, which the checked at(0) does not let pass
// as a selector.
css::selector selector_of(std::wstring_view text) {
    return css::parse_selector_list(text).at(0);
}

TEST(selector_parsing, stops_before_the_block) {
    css::lexer source(L"a,\nb > c {", "sheet");
    css::selector_list list;
    EXPECT_TRUE(css::parse_selector_list(source, list));
    // The lexer must be left on the brace, as the block is still to be read from the same source.
    EXPECT_EQ(source.rest(), L"{");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].text, L"\nb > c ");
    EXPECT_EQ(list[1].source_url, "sheet");
}

TEST(selector_parsing, drops_a_group_with_a_bad_selector) {
    // Each bad text follows a good `p`, so an empty list shows that one bad selector discards the
    // whole group.
    for (const std::wstring bad : {L"", L"> a", L"+ a", L"a )", L"[x", L"[x=]", L":Hover", L":odd", L":not(a b)",
                                   L":not (a)", L":has-child-of-type(nosuchtag)", L":nth-child(2x)", L":nth-child(n+)"})
        EXPECT_TRUE(css::parse_selector_list(L"p, " + bad).empty()) << bad;
}

TEST(selector_parsing, takes_any_length_but_not_any_depth) {
    std::wstring chain, negations;
    for (int count = 0; count < 20'000; ++count) {
        chain += L"* ";
        negations += L":not(";
    }
    // The closing parentheses balance the 20,000 openings, so it is the depth that is refused, not
    // the syntax.
    EXPECT_EQ(selector_of(chain).parts.size(), 20'000u);
    EXPECT_TRUE(css::parse_selector_list(negations + L"a" + std::wstring(20'000, L')')).empty());
}

TEST(specificity, counts_the_states_of_the_subject_once_for_each_part) {
    // In `a b:hover` the state belongs to the subject and counts once for each of the two parts,
    // giving 2; in `a:hover b` it belongs to an ancestor and adds nothing. `:root > .slider:hover`
    // gets 3: one for the class and two for the state.
    const std::pair<const wchar_t*, css::specificity> cases[] = {
        {L"*", {0, 0, 0}},
        {L"nosuchtag#i.c[x]:link", {1, 3, 1}},
        {L"a:hover b", {0, 0, 2}},
        {L"a b:hover", {0, 2, 2}},
        {L":root > .slider:hover", {0, 3, 0}},
        {L":root:focus > .slider", {0, 1, 0}},
        {L":first-child:not(#i):rtl", {0, 1, 0}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(selector_of(text).specificity(), expected) << text;
}

/// Its elements are named by one letter each.
class selector_matching : public testing::Test {
protected:
    std::string ids_matching(std::wstring_view text) {
        const css::selector tested = selector_of(text);
        std::string ids;
        // The temporary string from to_utf8 lives until the end of the full expression, so its
        // c_str is still valid when += copies it.
        for (dom::element* element : page.all("[id]"))
            ids += tested.matches(*element, &page.document()) ? element->id().to_utf8().c_str() : "";
        return ids;
    }

    test::page page{
        "", "<div id=a class='x Y' lang=en-GB disabled><div id=b title=''><p id=c lang=english>t</p></div></div>"
            "<ul id=u><li id=1>t</li><li id=2 class=x></li><li id=3>t</li><li id=4>t</li><li id=5>t</li></ul>"};
};

TEST_F(selector_matching, finds_the_elements) {
    // The positions pin this engine's own reading: `even` picks 2 and 4, but `2n` picks 1, 3 and
    // 5. `:disabled` reaches b and c through the attribute of a, and `:has-children` skips a and
    // b, which have one child each.
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"DIV", "ab"},
        {L"nosuchtag", ""},
        {L"#a#b", "b"},
        {L".x.Y", "a"},
        {L".y", ""},
        {L"[class%=y]", "a"},
        {L"[title]", "b"},
        {L"[title='']", "b"},
        {L"[lang=='EN-gb']", "a"},
        {L"[lang|=en]", "a"},
        {L"[lang^=en]", "ac"},
        {L"[lang$=ish], p", "c"},
        {L"[lang$='']", ""},
        {L"[lang*='']", "ac"},
        {L"#a p", "c"},
        {L"#a > p", ""},
        {L"#a >> p", "c"},
        {L"body > div p", ""}, // The nearest DIV is taken, and no other is tried.
        {L":root > body > *", "au"},
        {L".x + li", "3"},
        {L"ul > .x + li + li", "4"},
        {L"li:first-child", "1"},
        {L"li:last-child", "5"},
        {L"li:nth-child(even)", "24"},
        {L"li:nth-child(2n)", "135"},
        {L"li:nth-child(2n+3)", ""},
        {L"li:nth-child(3n-1)", "3"},
        {L"li:nth-child(n)", "1"},
        {L"li:nth-child(-n+2)", "12"},
        {L"li:nth-child(-2)", "4"},
        {L"li:nth-child(08)", "12345"},
        {L"li:nth-last-child(3n+2)", "14"},
        {L"li:nth-last-child(-1)", ""},
        {L":only-child", "bc"},
        {L"ul:only-of-type", "u"},
        {L":only-of-type", ""},
        {L":has-child-of-type(li)", ""},
        {L":has-children-of-type(p)", "b"},
        {L":has-children", "u"},
        {L":disabled", "abc"},
        {L"li:empty", "2"},
        {L"li:not(:empty):not( #5 )", "134"},
        {L":not(:not(p))", "c"},
    };
    for (const auto& [text, ids] : cases)
        EXPECT_EQ(ids_matching(text), ids) << text;
}

// The master sheet binds controls with `==`, and the code reads the same values: both compare them one way, whatever
// letters the value holds.
TEST(selector_matching_values, compares_a_value_that_names_a_kind_as_the_code_reads_it) {
    // Some letters only look like ASCII or reach it by case mapping: U+212A, the Kelvin sign,
    // lowers to k. The table doesn't say which values match, only that both comparisons agree.
    const std::wstring values[] = {L"option",      L"OPTION",      L"Option",      L"opti\u00F3n", L"opt\u0130on",
                                   L"opt\u0131on", L"OPT\u0130ON", L"op\u0442ion", L"options",     L"",
                                   L"chec\u212As", L"CHECKS",      L"\u00C4ption"};
    for (const std::wstring& value : values) {
        test::page page("", "<div id=a></div>");
        page["#a"].attributes.set(html::attr::role, value);
        for (const char* name : {"option", "checks"}) {
            const std::wstring wide(name, name + std::strlen(name));
            EXPECT_EQ(selector_of(L"[role==\"" + wide + L"\"]").matches(page["#a"], &page.document()),
                      dom::is_role(value, name))
                << name;
        }
    }
    // Case is folded beyond ASCII, but accents are kept.
    EXPECT_TRUE(tool::same_ignoring_case(L"\u00C4PFEL", L"\u00E4pfel"));
    EXPECT_FALSE(tool::same_ignoring_case(L"apfel", L"\u00E4pfel"));
}

TEST_F(selector_matching, stays_inside_the_scope_and_the_tree) {
    // `:root` stands for the scope passed in, here b, and a search for ancestors must not climb
    // past it to a.
    EXPECT_TRUE(selector_of(L":root > p").matches(page["#c"], &page["#b"]));
    EXPECT_FALSE(selector_of(L"#a p").matches(page["#c"], &page["#b"]));

    // Without a parent there is no ancestor, sibling or position to find, so each selector has to
    // fail rather than follow a null parent.
    const auto detached = dom::create_element(html::tag::p);
    for (const wchar_t* text : {L"div p", L"div >> p", L"* + p", L":nth-child(-1)", L":root"})
        EXPECT_FALSE(selector_of(text).matches(*detached, &page["#b"])) << text;
}

TEST_F(selector_matching, knows_which_state_changes_matter) {
    const struct {
        const wchar_t* text;
        bool as_subject, in_context, anywhere;
    } cases[] = {
        {L"div:hover", true, false, true},
        {L"div:hover:focus", true, false, true},
        {L"div:hover p", false, true, true},
        {L"div:hover > p", false, true, true},
        {L"div:focus", false, false, false},
        {L"ul div:hover", false, false, false},
        {L"div:not(:hover):not(.x)", true, false, true},
        {L"div:not(.x:not(:hover:focus))", true, false, true},
        {L"div:hover:not([title])", false, false, false},
    };
    using css::state_place;
    // A change matters only if the rest of the selector can hold for b: `ul div:hover` fails for
    // want of a `ul`, and `:not([title])` because b has a title, though an empty one.
    // `div:hover:focus` still counts, although nothing here gives b the focus.
    for (const auto& [text, as_subject, in_context, anywhere] : cases) {
        const css::selector tested = selector_of(text);
        const auto depends = [&](state_place where) {
            return tested.depends_on_states(page["#b"], element_state::hover, where, nullptr);
        };
        EXPECT_EQ(depends(state_place::subject), as_subject) << text;
        EXPECT_EQ(depends(state_place::context), in_context) << text;
        EXPECT_EQ(depends(state_place::anywhere), anywhere) << text;
    }
}

} // namespace
