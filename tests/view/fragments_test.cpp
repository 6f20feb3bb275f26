/*
 * Puts markup into pages at different placements and compares the outline of the tree that
 * results, where one string shows elements, nesting and text at once. Other cases follow what
 * comes along with markup: sheets, line ends in a PRE, layout and the depth limit. A placement
 * changes its page for good, so the tables of placements build a fresh page for each row.
 */
#include "css/cascade/style_sheet.h"
#include "support/page.h"

#include <gtest/gtest.h>

namespace {

using test::outline_of;
using test::page;
using view::html_placement;

/// Markup set at a place beside or in the element `target` of a page, and the outline of the page's element `outlined`
/// that it should give. A target "text" is the first child of that element.
struct fragment_case {
    const char* target;
    html_placement where;
    const char* markup;
    const char* outline;
};

void expect_outlines(std::string_view body, const char* outlined, std::initializer_list<fragment_case> cases) {
    for (const auto& [target, where, markup, outline] : cases) {
        page p("", body);
        // A text is not reached by a selector here, so the case names it "text" and takes the
        // first child of `outlined`.
        dom::element& receiver = std::string_view(target) == "text" ? *p[outlined].children[0] : p[target];
        EXPECT_TRUE(p.view().set_element_html(receiver, markup, where)) << target << ' ' << markup;
        EXPECT_EQ(outline_of(p[outlined]), outline) << target << ' ' << markup;
    }
}

TEST(fragments, go_where_the_placement_says) {
    const struct {
        html_placement where;
        const char* outline;
    } cases[] = {
        {html_placement::content, "body{hr div{h1'' h2''} hr}"},
        {html_placement::prepend, "body{hr div{h1'' h2'' p''} hr}"},
        {html_placement::append, "body{hr div{p'' h1'' h2''} hr}"},
        {html_placement::replace, "body{hr h1'' h2'' hr}"},
        {html_placement::before, "body{hr h1'' h2'' div{p''} hr}"},
        {html_placement::after, "body{hr div{p''} h1'' h2'' hr}"},
    };
    for (const auto& [where, outline] : cases) {
        page p("", "<hr><div><p></p></div><hr>");
        // The UTF-8 byte order mark ahead of the markup must not turn into text; if it did, the
        // outlines would show a text beside `h1`.
        EXPECT_TRUE(p.view().set_element_html(p["div"], "\xEF\xBB\xBF<h1></h1><h2></h2>", where));
        EXPECT_EQ(outline_of(p["body"]), outline);
    }
}

/// Content that brings its sheet again and again, as an include put back or reloaded does, styles as it did each time
/// before, the sheet that came last taking precedence, and keeps the rules of one reading of each sheet.
TEST(fragments, that_bring_their_sheet_again_keep_the_rules_of_one_reading) {
    page p("", "<div id=box></div>");
    const std::string red = "<style>.x { color: red; } .x { margin-left: 1px; }</style><p class=x>p</p>";
    const std::string blue = "<style>.x { color: blue; }</style><p class=x>p</p>";
    // `red` brings two rules and `blue` one. The second round therefore matches 2 + 1 = 3, and the
    // later rounds still match 3, because a sheet that is read again adds nothing to its earlier
    // reading.
    const struct {
        const std::string& markup;
        const char* color;
        std::size_t rules;
    } rounds[] = {
        {red, "#ff0000", 2}, {blue, "#0000ff", 3}, {red, "#ff0000", 3}, {red, "#ff0000", 3}, {blue, "#0000ff", 3}};
    for (const auto& [markup, color, rules] : rounds) {
        ASSERT_TRUE(p.view().set_element_html(p["#box"], markup, html_placement::content));
        EXPECT_EQ(p.property_of("p", "color"), color);
        std::vector<const css::rule*> matched;
        p.document().style_sheet().match_rules(p["p"], nullptr, matched);
        EXPECT_EQ(matched.size(), rules) << color;
        // The margin is set by `red` alone, so in the `blue` rounds it holds just because a
        // sheet's rules stay when the content that brought them is replaced.
        EXPECT_EQ(p.box_of("p").left, 1) << color;
    }
}

// For `content` the markup is parsed as a child of the element itself, for `before` and `after` as
// a child of its parent: a bare `td` survives in a `tr`, and a `p` set after the table lands in
// `body`.
TEST(fragments, are_parsed_as_content_of_the_element_that_receives_them) {
    expect_outlines(
        "<table><tr><td>a</td></tr></table>", "body",
        {
            {"tr", html_placement::content, "<td>b</td>", "body{table{tr{td{text'b'}}}}"},
            {"table", html_placement::content, "<tr><td>b</td></tr>", "body{table{tr{td{text'b'}}}}"},
            {"tr", html_placement::before, "<tr><td>b</td></tr>", "body{table{tr{td{text'b'}} tr{td{text'a'}}}}"},
            {"td", html_placement::after, "<td>b</td>", "body{table{tr{td{text'a'} td{text'b'}}}}"},
            {"table", html_placement::after, "<p>b</p>", "body{table{tr{td{text'a'}}} p'b'}"},
            {"body", html_placement::content, "", "body"},
        });
}

// In the outlines `\r` is a line break. Spaces just ahead of a line end go, so ` y  \n` adds `
// y\r`; `\r\n` makes one break; and in the PRE itself each line becomes a text of its own, with no
// empty one after the last line end.
TEST(fragments, keep_their_line_ends_in_any_element_inside_a_pre) {
    // A line end of the markup is a line break where the element holds text, as a BR there is; its spaces stay, and
    // an inline element ends with its line, as in a PRE that is read.
    expect_outlines("<pre>a<b>x</b>c\nd</pre>", "pre",
                    {
                        {"b", html_placement::content, "y\n  z", "pre{text'a<b'y\r  z'>c' text'd'}"},
                        {"b", html_placement::append, " y  \n", "pre{text'a<b'x y\r'>c' text'd'}"},
                        {"b", html_placement::prepend, "\ny\t", "pre{text'a<b'\ry        x'>c' text'd'}"},
                        {"b", html_placement::replace, "<i>y\n z</i>", "pre{text'a<i'y'>\r zc' text'd'}"},
                        {"b", html_placement::before, "\n\ny", "pre{text'a\r\ry<b'x'>c' text'd'}"},
                        {"b", html_placement::after, "y\n", "pre{text'a<b'x'>y\rc' text'd'}"},
                        {"text", html_placement::content, "p\r\nq", "pre{text'p\rq' text'd'}"},
                        {"pre", html_placement::content, "p\nq\n", "pre{text'p' text'q'}"},
                    });
}

TEST(fragments, set_inside_a_pre_stand_on_the_lines_that_their_line_ends_begin) {
    page p("pre { font: 10px monospace; }", "<pre id=set>a<b>x</b>c</pre><pre id=read>ay\nzc</pre>");
    p.view().set_element_html(p["#set b"], "y\nz", html_placement::content);
    p.flush();
    // Both elements hold the lines `ay` and `zc`, one by insertion and one by reading, so equal
    // sizes mean that the inserted line end began a new line in the layout too.
    EXPECT_EQ(p["#set"].size, p["#read"].size);
}

TEST(fragments, placed_after_an_element_in_text_follow_it_at_once) {
    page p("", "<p>a<b>x</b>c<i>q</i>d</p>");
    EXPECT_TRUE(p.view().set_element_html(p["b"], "<u>y</u>", html_placement::after));
    // The second insertion goes into the text that the first has already changed, and must still
    // land right behind `i`, ahead of `d`.
    EXPECT_TRUE(p.view().set_element_html(p["i"], "z", html_placement::after));
    EXPECT_EQ(outline_of(p["p"]), "p'a<b'x'><u'y'>c<i'q'>zd'");
}

TEST(fragments, are_refused_where_nothing_can_be_placed) {
    page p("", "<p>a</p>");
    EXPECT_FALSE(p.view().set_element_html(p["p"], "b", html_placement(9)));
    EXPECT_FALSE(p.view().set_element_html(p.document(), "b", html_placement::after));
    // The `p` is refused although this markup has a body, and the `body` is refused markup without
    // one. The outline at the end shows that no refused call left a change behind.
    EXPECT_FALSE(p.view().load_element_content(p["p"], "<body>b</body>", ""));
    EXPECT_FALSE(p.view().load_element_content(p["body"], "no body", ""));
    EXPECT_EQ(outline_of(p["body"]), "body{p'a'}");
}

TEST(fragments, bring_their_sheets_into_the_document_and_are_laid_out) {
    page p("", "<div></div>");
    p.serve("http://host/a.css", "p { height: 7px; }");
    // Each dimension comes from another sheet: the width from the STYLE, the height from the LINK,
    // whose relative address is resolved against the base passed last. A size of 30 by 7 needs
    // both.
    p.view().set_element_html(p["div"], "<style>p { width: 30px; }</style><link rel=stylesheet href=a.css><p></p>",
                              html_placement::content, "http://host/");
    EXPECT_EQ(p["p"].size, (gfx::size{30, 7}));
    EXPECT_EQ(p.document().pending_requests, 0);
}

TEST(fragments, keep_to_the_depth_limit_however_often_they_are_nested) {
    page p("", "<div></div>");
    std::string markup;
    for (int i = 0; i < 100; ++i)
        markup += "<div>";
    // The last `div` in document order is the deepest one, so without a limit the rounds would
    // nest 1 + 4 * 100 = 401 of them.
    for (int round = 0; round < 4; ++round)
        p.view().set_element_html(*p.all("div").back(), markup, html_placement::content);
    EXPECT_LE(p.all("div").back()->depth(), dom::max_tree_depth);
}

} // namespace
