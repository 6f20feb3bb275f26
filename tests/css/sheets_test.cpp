/*
 * Loads pages with style sheets and reads back computed properties, to pin the way from sheet text
 * to final style: parsing and error reports, media, imports, style sets, the cascade, and
 * restyling after changes. Rules in a test usually set conflicting values, so the value left
 * standing tells which rule won. The fixture pairs a page with a debug log, which shows what the
 * parser complained about. The master sheet and tags defined by sheets outlast a page, so tests
 * that add to them have to pick names that do not disturb the others.
 */
#include "css/cascade/master_sheet.h"
#include "css/parse/sheet_loader.h"
#include "script/script_runs.h"
#include "support/debug_log.h"
#include "support/page.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using testing::HasSubstr;

// Colors are read back in this form whatever the sheet wrote, so `color:red` is compared as
// #ff0000. CSS `green` is #008000, not the full #00ff00.
constexpr const char *red = "#ff0000", *green = "#008000", *blue = "#0000ff";

std::string repeated(std::string_view text, int count) {
    std::string result;
    while (count-- > 0)
        result += text;
    return result;
}

class sheets : public testing::Test {
protected:
    // Places the markup in the head, so that a test controls the order of its style and link
    // elements.
    void load(std::string_view head) {
        page.load("<html><head>" + std::string(head) + "</head><body><p>t</p></body></html>");
    }

    // The page stays loaded afterwards, so a test can go on to read further properties of the same
    // document.
    std::string color_under(std::string_view sheet, std::string_view body = "<p>t</p>") {
        page.load_body(sheet, body);
        return page.property_of("p", "color");
    }

    // Declared before the page, the log is constructed first and destroyed last, and so is there
    // for the page's whole life.
    test::debug_log log;
    test::page page;
};

TEST_F(sheets, apply_rules_by_specificity_and_then_by_order) {
    const char* body = "<div><p id=i class='a b a'>t</p></div>";
    // Red wins for a different reason in each sheet: later order, an id over two classes and a
    // tag, the later of two equal classes over a still later pair of tags, a class after an
    // attribute of equal weight, `!important` over an id, and inheritance from the div.
    for (const char* sheet : {"p{color:blue} p{color:red}", "#i{color:red} p.a.b{color:blue}",
                              ".b{color:blue} .a{color:red} div p{color:blue}", "[id]{color:blue} .b, i{color:red}",
                              "p{color:red !important} #i{color:blue}", "div{color:red}"})
        EXPECT_EQ(color_under(sheet, body), red) << sheet;
    // The style attribute lies between the two: an important rule beats it, but a normal rule does
    // not, not even one with an id.
    EXPECT_EQ(color_under("p{color:red !important}", "<p style='color:blue'>t</p>"), red);
    EXPECT_EQ(color_under("#i{color:blue}", "<p id=i style='color:red'>t</p>"), red);
}

TEST_F(sheets, compute_boxes_and_inherit_on_request) {
    // At 96 pixels to the inch, 1in and 2.54cm both give 96 and 12pt gives 16px, which is also the
    // 1em of padding. The three margin values are top, sides and bottom, while the edges compared
    // below run left, top, right, bottom. The line height of p is 1.5 times the 16px of the div,
    // not of its own doubled font. The border color is not inherited, so it reads as empty.
    page.load_body("div{font-size:12pt; width:1in; height:2.54cm; margin:1px 2px 3px; padding:1em; border-color:red}"
                   "p{margin:inherit; font-size:2em; line-height:1.5em}",
                   "<div><p></p></div>");
    EXPECT_EQ(page["div"].size, (gfx::size{96, 96}));
    EXPECT_EQ(page["div"].padding.left, 16);
    EXPECT_EQ(page["div"].margin, (dom::edges{{2, 1, 2, 3}}));
    EXPECT_EQ(page.property_of("p", "margin-bottom"), "3px");
    EXPECT_EQ(page.property_of("p", "font-size"), "24pt");
    EXPECT_EQ(page.property_of("p", "line-height"), "24px");
    EXPECT_EQ(page.property_of("p", "border-top-color"), "");
}

TEST_F(sheets, resolve_calculated_and_inherited_fonts) {
    css::install_script_runner();
    // `2 * 1em` doubles the 12pt inherited from the div. The call in the rule for `i` names no
    // known function, so `i` is left with the 24pt that it inherits from p.
    page.load_body("div{font-size:12pt; line-height:30px} p{font-size:calc(2 * 1em)} i{font-size:calc(nosuch())}"
                   "b{font:inherit}",
                   "<div><p>t<i>t</i><b>t</b></p></div>");
    EXPECT_EQ(page.property_of("p", "font-size"), "24pt");
    EXPECT_EQ(page.property_of("i", "font-size"), "24pt");
    EXPECT_EQ(page.property_of("b", "line-height"), "30px");
}

TEST_F(sheets, start_from_the_defaults_of_the_tag) {
    page.load_body("", "<h1>t</h1><h4>t</h4><ul><li><small>t</small></li></ul><table><tr><th>t</th></tr></table>");
    // Values are compared as plain text, so `100%%` really holds two percent signs and is no
    // format escape. An empty text, as for the width of `th`, differs from `auto`.
    const struct {
        const char *selector, *property, *text;
    } cases[] = {
        {"h1", "font-size", "20pt"},       {"h4", "font-size", "10pt"},
        {"h4", "width", "100%%"},          {"li", "display", "list-item"},
        {"li", "list-style-type", "disc"}, {"small", "font-size", "7.500000pt"},
        {"table", "width", "auto"},        {"th", "width", ""},
        {"th", "font-weight", "700"},
    };
    for (const auto& [selector, property, text] : cases)
        EXPECT_EQ(page.property_of(selector, property), text) << selector << ' ' << property;
}

TEST_F(sheets, choose_by_media_and_keep_the_first_constant) {
    // One @const gives 10px to both names, and the later 20px for `w` is ignored. The unknown
    // `@nosuch` drops out without a message, which leaves `width:10px`. The nested block needs
    // both its own media and those around it to apply.
    const char* sheet = "@const w, v:10px; @const w:20px; p{color:blue} @media print{p{color:red}}"
                        "@media screen,print{@media all{p{width:@w @nosuch}}}";
    EXPECT_EQ(color_under(sheet), blue);
    EXPECT_EQ(page.property_of("p", "width"), "10px");
    // Media names are compared whole: `contrast-screen` is not `screen`, so the width falls back
    // to its default. The sheet is loaded again below, under the new name.
    page.view().set_media("contrast-screen");
    EXPECT_EQ(color_under(sheet), blue);
    EXPECT_EQ(page.property_of("p", "width"), "100%%");
    EXPECT_EQ(log.take(), "");
}

TEST_F(sheets, scope_style_sets_to_their_regions) {
    // Inside a set `:root` is the element that carries `style-set`, so `body p` finds nothing:
    // body lies outside the region. `outer` takes over the rules of `base` and replaces what it
    // repeats, hence 2px for the width of #a but red from the parent.
    page.load_body("@set base { :root > p {color:red; width:1px} :root {height:9px} body p {height:1px} }"
                   "@set outer < base { :root > p {width:2px} :root > div > p {left:3px} }"
                   "@set inner { p {left:4px; top:5px; color:blue !important} }"
                   "#o {style-set:outer} #n {style-set:inner}",
                   "<div id=o><p id=a>t</p><div id=n><p id=b>t</p></div></div><p id=c>t</p>");
    EXPECT_EQ(page.property_of("#o", "height"), "9px");
    EXPECT_EQ(page.property_of("#a", "color"), red);
    EXPECT_EQ(page.property_of("#a", "width"), "2px");
    EXPECT_EQ(page.property_of("#a", "height"), "");
    EXPECT_EQ(page.property_of("#b", "top"), "5px");
    // The region of `outer` reaches into that of `inner`: its 3px for #b stands against the 4px
    // that `inner` gives.
    EXPECT_EQ(page.property_of("#b", "left"), "3px");
    // #c lies outside both regions, so equal colors show that the important blue of `inner` did
    // not reach #b.
    EXPECT_EQ(page.property_of("#b", "color"), page.property_of("#c", "color"));
}

TEST_F(sheets, style_the_parts_of_controls_by_class) {
    page.load_body("div .thumb{width:1px} .thumb:hover{width:2px} .thumb:hover:active{width:3px} [x].thumb{top:1px}",
                   "");
    // No element stands behind this style: the rules are chosen by a class name and a state alone.
    // The rule for `:hover:active` asks for a state that is not passed, so its 3px must not
    // replace the 2px.
    dom::style part;
    EXPECT_EQ(page.document().style_sheet().apply_class_rules(part, L"thumb", dom::element_state::hover), 2);
    EXPECT_EQ(part.width, css::length::px(2));
}

TEST_F(sheets, follow_states_and_attributes) {
    page.load_body("a{color:blue} a:hover b{color:red} p:not([x]){width:9px}", "<div><a><b>text</b></a></div><p>t</p>");
    // The state changes on `a`, but the rule styles its descendant `b`, so the restyling has to
    // reach down the tree. Once the state is cleared, `b` is back to the blue it inherits.
    page["a"].set_state(page.view(), dom::element_state::hover);
    EXPECT_EQ(page.property_of("b", "color"), red);
    page["a"].clear_state(page.view(), dom::element_state::hover);
    EXPECT_EQ(page.property_of("b", "color"), blue);

    EXPECT_EQ(page.property_of("p", "width"), "9px");
    // `[x]` asks for presence and not for a value, so an empty value is enough to make `:not([x])`
    // fail.
    page["p"].set_attribute(html::attribute_atom("x"), L"");
    EXPECT_EQ(page.property_of("p", "width"), "100%%");
}

TEST_F(sheets, leave_out_a_rule_only_when_no_ancestor_can_match_it) {
    // A rule may be skipped early only if the ancestors prove that it can't match. Siblings,
    // negations and partial values prove nothing of the kind: `[class*=a]` matches the class
    // `xay`, though no ancestor has a class named `a`. The blue rows check the opposite, that a
    // near miss, such as a different case, a sibling in place of an ancestor or one div too few,
    // does not match.
    const struct {
        const char *rule, *body, *color;
    } cases[] = {
        {".a span", "<div class='b a'><p><span>t</span></p></div>", red},
        {".a span", "<div class=ab><span>t</span></div>", blue},
        {".A span", "<div class=a><span>t</span></div>", blue},
        {".a span", "<div><i class=a></i><span>t</span></div>", blue},
        {"#q span", "<div id=q><span>t</span></div>", red},
        {"#q span", "<div id=Q><span>t</span></div>", blue},
        {"p.a > span", "<p class=a><span>t</span></p>", red},
        {"div.a > span", "<p class=a><span>t</span></p>", blue},
        {"html body div span", "<div><span>t</span></div>", red},
        {"div div span", "<div><span>t</span></div>", blue},
        {".a + span", "<div><i class=a></i><span>t</span></div>", red},
        {".a + p span", "<div><p class=a>t</p><p><span>t</span></p></div>", red},
        {":not(.a) > span", "<div><span>t</span></div>", red},
        {"[class*=a] span", "<div class=xay><span>t</span></div>", red},
        {"[class~=a] span", "<div class='x a'><span>t</span></div>", red},
    };
    for (const auto& [rule, body, color] : cases) {
        page.load_body("span{color:blue} " + std::string(rule) + "{color:red}", body);
        EXPECT_EQ(page.property_of("span", "color"), color) << rule << " " << body;
    }
}

// Rules that ask for ancestors are filed under the key that the fewest of them ask for; the many rules around the ones
// that matter make the index take them from either side: the keys it files under, or those the ancestors hold.
TEST_F(sheets, keep_the_order_of_rules_filed_under_their_ancestors) {
    // In the rows with `.x`, two rules ask for it but only one each for `.a` and `.b`, so they are
    // filed apart and must still be merged in sheet order. `.a .a span` needs two such ancestors,
    // and one must not serve twice. In the row with `#q.a` the earlier rule wins by its id, so
    // order alone does not decide either.
    const struct {
        const char *rules, *body, *color;
    } cases[] = {
        {".a span{color:red} .b span{color:green}", "<div class='a b'><span>t</span></div>", green},
        {".b span{color:green} .a span{color:red}", "<div class='a b'><span>t</span></div>", red},
        {".x .a span{color:red} .x .b span{color:green}", "<div class=x><p class='a b'><span>t</span></p></div>",
         green},
        {".x .b span{color:green} .x .a span{color:red}", "<div class=x><p class='a b'><span>t</span></p></div>", red},
        {".x .a span{color:red}", "<div class=a><span>t</span></div>", blue},
        {".a .a span{color:red}", "<div class=a><span>t</span></div>", blue},
        {".a .a span{color:red}", "<div class=a><p class=a><span>t</span></p></div>", red},
        {"#q.a span{color:red} div span{color:green}", "<div id=q class=a><span>t</span></div>", red},
        {"body .a span, .a span{color:red} * span{color:green}", "<p class=a><span>t</span></p>", red},
        {"span.s{color:green} .a span.s{color:red} .b span.s{color:blue}", "<p class=a><span class=s>t</span></p>",
         red},
    };
    // With 40 rounds, 80 more rules surround the tested ones. Half of them also ask for `.a`,
    // which makes that key common, but no element has a `.k` class, so the expected colors stay
    // the same.
    for (const int padding : {0, 40}) {
        std::string others;
        for (int i = 0; i < padding; ++i)
            others += ".k" + std::to_string(i) + " span{color:#123} .k" + std::to_string(i) + " .a span{color:#456} ";
        for (const auto& [rules, body, color] : cases) {
            page.load_body("span{color:blue} " + others + rules, body);
            EXPECT_EQ(page.property_of("span", "color"), color) << padding << " " << rules << " " << body;
        }
    }
}

// A rule merges only the groups in which it sets something; what it sets in each stays as the full merge gave it.
TEST_F(sheets, merge_each_rule_as_a_whole) {
    // The properties are spread so that a merge of too much or too little shows: the second rule
    // replaces `-x` but must leave the blue of the first, and the last one sets a margin without
    // touching the padding. The important green has to survive the later red, while `-y` from that
    // same rule is still taken.
    page.load_body("p{color:blue; -x:1} p{-x:2} p{padding-left:2px} .a{border-top-color:green !important} "
                   "p{border-top-color:red; -y:3} .a{margin-left:1px}",
                   "<p class=a>t</p>");
    EXPECT_EQ(page.property_of("p", "color"), blue);
    EXPECT_EQ(page.property_of("p", "padding-left"), "2px");
    EXPECT_EQ(page.property_of("p", "margin-left"), "1px");
    EXPECT_EQ(page.property_of("p", "border-top-color"), green);
    const auto first = page["p"].style_attribute("-x"), second = page["p"].style_attribute("-y");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->view(), L"2");
    EXPECT_EQ(second->view(), L"3");
}

TEST_F(sheets, match_the_ancestors_that_an_element_has_now) {
    page.load_body("span{color:blue} .a span{color:red} .h:hover span{color:green}",
                   "<div><span>t</span></div><div id=to></div><div id=h class=h></div>");
    // The span was styled under another div, and moving it keeps the same element, so nothing
    // remembered about its former ancestors may be used from here on. The attribute changes below
    // alter an ancestor in place instead, which must restyle the span just as well.
    dom::element::insert_child(&page["#to"], 0, &page["span"]);
    EXPECT_EQ(page.property_of("span", "color"), blue);
    page["#to"].set_attribute(html::attr::class_, L"b a");
    EXPECT_EQ(page.property_of("span", "color"), red);
    page["#to"].set_attribute(html::attr::class_, L"b");
    EXPECT_EQ(page.property_of("span", "color"), blue);

    dom::element::insert_child(&page["#h"], 0, &page["span"]);
    // Being under `.h` is not enough: the rule also asks for the hover state, which is set only in
    // the next step.
    EXPECT_EQ(page.property_of("span", "color"), blue);
    page["#h"].set_state(page.view(), dom::element_state::hover);
    EXPECT_EQ(page.property_of("span", "color"), green);
}

TEST_F(sheets, record_which_attributes_can_change_the_layout) {
    // An attribute is marked true once some rule that depends on it sets a box property. `q`
    // stands in a color rule, a width rule and a color rule again, so the last must not reset it.
    // `r` comes in through an important declaration and `s` through a set.
    page.load_body("[p] [q]{color:red} [q]{width:1px} [q]{color:blue} [r]{top:1px !important} @set s{[s]{width:1px}}",
                   "");
    const auto use = [&](const char* name) {
        return page.document().style_sheet().attribute_use(html::attribute_atom(name));
    };
    EXPECT_EQ(use("p"), false);
    EXPECT_EQ(use("q"), true);
    EXPECT_EQ(use("r"), true);
    EXPECT_EQ(use("s"), true);
    // Empty means that no selector names the attribute at all, which is not the same as false,
    // where one does but can change only the looks.
    EXPECT_EQ(use("t"), std::nullopt);
}

TEST_F(sheets, define_tags_for_later_documents) {
    // A rule with both `display-model` and `display` defines a tag, and the definition outlasts
    // the document. The second page has an empty sheet, yet the tag is a block 7px wide; only the
    // background image is not carried over.
    page.load_body("sheet-defined{display-model:block-inside; display:block; width:7px; background-image:url(a.png)}",
                   "");
    page.load_body("", "<sheet-defined></sheet-defined>");
    EXPECT_EQ(page["sheet-defined"].content_kind(), dom::content_kind::block);
    EXPECT_EQ(page.property_of("sheet-defined", "width"), "7px");
    EXPECT_FALSE(page.style_of("sheet-defined").background_layer.image.is_set());
}

TEST_F(sheets, report_errors_with_their_place_and_text) {
    css::parse_document_sheet_text({}, "p{margin:1px,2px;color:red}\na:bogus{}\nb{color:blue}",
                                   *tool::make_handle<view::document>(""), "a.css", "screen");
    EXPECT_EQ(log.take(),
              "CSS ERROR in a.css at line 1: bad attribute syntax, ignored:\n\tmargin:1px,2px;\n\f"
              "CSS ERROR in a.css at line 2: bad css selector, following declaration skipped:\na:bogus{}\n\f");

    // Neither error costs more than the part it names: the declaration after the bad margin and
    // the rule after the bad selector still apply.
    page.load_body("p{margin:1px,2px;color:red}\na:bogus{}\nb{color:blue}", "<p>t</p><b>t</b>");
    EXPECT_EQ(page.property_of("p", "color"), red);
    EXPECT_EQ(page.property_of("b", "color"), blue);
}

TEST_F(sheets, go_on_after_errors) {
    // Each text is followed by a red rule for p that has to survive, and is paired with part of
    // the message it should cause, or an empty text for none. Where the text itself holds an
    // important blue, the parser must skip that block along with the error, or blue would win. The
    // deeply repeated blocks have to end in a message and not in an exhausted stack.
    const std::pair<std::string, const char*> cases[] = {
        {"a{color:blue;;} @charset 'x;{';", ""},
        {"a{background:url(\"pic (1).png\")} b{background:url('tile (2).svg') red}", ""},
        {"a{background:url(\"open (1).png)} b{background:url(\"tile (2).png\")}",
         "bad attribute syntax, ignored:\n\tbackground:url(\"open (1).png)\n"},
        {"@font-face{src:url(x)}", "bad css selector, following declaration skipped:\n{src:url(x)}\n"},
        {"} p{color:blue !important}", "bad css selector"},
        {"a{color}", "bad attribute declaration syntax:\n\tcolor}\n"},
        {"a{-x:5 6}", "bad attribute syntax, ignored:\n\t-x:5 6\n"},
        {"a{click!:1 +* 2}", "KLIV! ERROR in "},
        // A script ends at its ';' or at the end of the sheet: a '}' before any ';' is not part of a script.
        {"a{click!:1}", "unexpected token '}'"},
        {"@media screen; p{color:blue !important}", "wrong @media declaration, following block skipped:\n screen; p{"},
        {"@const x 1;", "wrong @const declaration, following statement skipped:\n x 1;\n"},
        {"@import url(x.css) screen, print;",
         "CSS ERROR in @import statement at line 1:\n url(x.css) screen, print;\n"},
        {"@set {a{}}", "CSS ERROR in @set statement at line 1:\n {a{}}\n"},
        {"@set s < t {}", "CSS ERROR in @set statement at line 1, parent set t is not found\n s < t {\n"},
        {"@set s {@import url(x); a{}}", "AT-rule is not acceptable here, following declaration skipped:\n@import"},
        {"i{display-model:table}", "'display-model' without 'display' definition\n"},
        {"i{display-model:table; display:block}", "tag i was already defined\n"},
        {"refused{display-model:table; display:inline}", "bad combination of 'display-model' and 'display'\n"},
        {repeated("@set s{", 100) + repeated("}", 100), "CSS ERROR in @set statement"},
        {repeated("@media all{", 100'000) + repeated("}", 100'000), "wrong @media declaration"},
    };
    for (const auto& [bad, message] : cases) {
        load("<style>" + bad + " p{color:red}</style>");
        // Some texts run to more than a million characters, so a failure prints only the
        // beginning.
        EXPECT_EQ(page.property_of("p", "color"), red) << bad.substr(0, 80);
        const std::string written = log.take();
        EXPECT_THAT(written, HasSubstr(message));
        // An empty text is a substring of anything, so the check above can't tell silence from an
        // unexpected message. This one demands that the log is empty exactly when no message is
        // expected.
        EXPECT_EQ(written.empty(), !*message) << written;
    }
}

TEST_F(sheets, close_a_dashed_setting_as_any_other_declaration) {
    struct dashed_case {
        const char* sheet;
        const wchar_t* setting; // Of p; null for none.
        const char* color;      // Of p, to show what follows the setting is read.
    };
    // Quotes are dropped, and `2px` reads as 2. `-set:;` yields an empty setting, while `-set:}`
    // yields none. Two values are refused as a whole, but the semicolon or brace after them still
    // ends the declaration, so the blue that follows is read.
    const dashed_case cases[] = {
        {"p{-set:1;}", L"1", "#000000"},
        {"p{-set:1}", L"1", "#000000"},
        {"p{-set:#f00}", L"#f00", "#000000"},
        {"p{-set: 'a b' }", L"a b", "#000000"},
        {"p{-set:2px} p{color:blue}", L"2", blue},
        {"p{-set:x;color:blue}", L"x", blue},
        {"p{color:blue;-set:rgb(1,2,3)}", L"rgb(1,2,3)", blue},
        {"p{-set:;}", L"", "#000000"},
        {"p{-set:}", nullptr, "#000000"},
        {"p{-set:}color:blue}", nullptr, "#000000"},
        {"p{-set:1 2} p{color:blue}", nullptr, blue},
        {"p{-set:1 2;color:blue}", nullptr, blue},
    };
    for (const auto& [sheet, setting, color] : cases) {
        page.load_body(sheet, "<p>t</p>");
        const auto found = page["p"].style_attribute("-set");
        // The word "none" stands for a missing setting, which keeps it apart from one that is
        // present but empty.
        EXPECT_EQ(found ? std::wstring(found->view()) : L"none", setting ? setting : L"none") << sheet;
        EXPECT_EQ(page.property_of("p", "color"), color) << sheet;
        // The refused settings write messages that do not matter here, so they are dropped before
        // the next case.
        log.take();
    }

    // Inline, at the very end of the text.
    page.load_body("", "<p style='-set:3'>t</p>");
    EXPECT_EQ(page["p"].style_attribute("-set").value_or(L"?"), L"3");

    // Behaviours read their settings so: a spin edit makes its buttons only with a step.
    page.load_body("input{-step:2}", "<input type=number value=1>");
    EXPECT_EQ(test::outline_of(page["input"]),
              "input[type=number][value=1]'1'{button.plus[tabindex=-1] button.minus[tabindex=-1]}");
}

TEST_F(sheets, put_imports_between_the_rules_around_them) {
    // The rules end up in the order red, then c.css, then b.css, then the last rule of the page.
    // So blue beats green, 5px beats the 9px of b.css, and the 1px of c.css beats the earlier 0px.
    // The image is resolved against the address of c.css, the sheet that names it, and not against
    // the page. A sheet imported for print is not even requested.
    page.serve("css/b.css", "@import 'c.css'; p{color:blue; width:9px}");
    page.serve("css/c.css", "p{color:green; left:1px; background-image:url(i.png)}");
    load("<style>p{color:red; left:0px} @import url('css/b.css') screen; @import url(no.css) print; "
         "p{width:5px}</style>");
    EXPECT_EQ(page.property_of("p", "color"), blue);
    EXPECT_EQ(page.property_of("p", "width"), "5px");
    EXPECT_EQ(page.property_of("p", "left"), "1px");
    EXPECT_EQ(page.property_of("p", "background-image"), "file://C:/site/css/i.png");
    EXPECT_THAT(page.view().requested_urls, testing::Not(testing::Contains(HasSubstr("no.css"))));
}

TEST_F(sheets, keep_document_order_however_late_or_many) {
    // This sheet comes before the blue one in the document, so its red must lose even if it
    // arrives afterwards. The width, which the other sheet does not set, proves that it was
    // applied at all. The names `StyleSheet` and `SCREEN` are accepted in whatever case they are
    // written.
    page.serve("http://host/a.css", "p{color:red; width:3px}");
    for (const std::string late : {"<link rel=StyleSheet media=SCREEN href='http://host/a.css'>",
                                   "<style src='http://host/a.css'/>", "<style>@import 'http://host/a.css';</style>"}) {
        load(late + "<style>p{color:blue}</style>");
        EXPECT_EQ(page.property_of("p", "color"), blue) << late;
        EXPECT_EQ(page.property_of("p", "width"), "3px") << late;
    }
    // Three hundred sheets must not upset the order. Red also stands in the two sheets after the
    // blue one, but neither may count: one is for print, and the other names two media in its
    // attribute.
    load(repeated("<style>p{color:red}</style>", 300) +
         "<style>p{color:blue}</style>"
         "<style media=print>p{color:red}</style><link rel=stylesheet media='screen, print' href='http://host/a.css'>");
    EXPECT_EQ(page.property_of("p", "color"), blue);
}

TEST_F(sheets, import_each_sheet_of_a_cycle_once) {
    for (const std::string site : {"file://C:/site/", "http://host/"}) {
        // a.css imports itself and b.css, which imports a.css again, so requests would never end
        // unless each sheet is taken once. The imports go ahead of a.css's own rule, so red wins
        // over the blue of b.css, whose width remains.
        page.serve(site + "a.css", "@import 'a.css'; @import 'b.css'; p{color:red}");
        page.serve(site + "b.css", "@import 'a.css'; p{color:blue; width:1px}");
        // Requests from the previous round would otherwise be counted in the exact list below.
        page.view().requested_urls.clear();
        load("<link rel=stylesheet href='" + site + "a.css'>");
        page.flush();
        EXPECT_EQ(page.property_of("p", "color"), red);
        EXPECT_EQ(page.property_of("p", "width"), "1px");
        EXPECT_THAT(page.view().requested_urls, testing::ElementsAre(site + "a.css", site + "b.css"));
    }
}

TEST_F(sheets, survive_a_sheet_that_imports_itself_and_nests_without_end) {
    // The media blocks are never closed, so the sheet ends 100,000 levels deep. The rules ahead of
    // them must be kept, and neither the import of itself nor the stray semicolon may stop the
    // reading.
    page.serve("self.css", "@import 'self.css'; a{color:red;;} b{color:blue}" + repeated("@media all{", 100'000));
    page.load("<html><head><link rel=stylesheet href='self.css'></head><body><a>t</a><b>t</b></body></html>");
    EXPECT_EQ(page.property_of("a", "color"), red);
    EXPECT_EQ(page.property_of("b", "color"), blue);
}

TEST_F(sheets, read_a_bounded_amount_of_text_in_all) {
    // Three sheets of 1.5 M characters each: the third finds the document's 4 M used up before its rule.
    const std::string padding = "/*" + std::string(1'500'000, 'x') + "*/";
    page.serve("a.css", padding + "p{width:1px}");
    page.serve("b.css", padding + "p{height:2px}");
    page.serve("c.css", padding + "p{color:red}");
    // The two files and the style element come to over 4.5 million characters in document order,
    // past the bound. The first two rules are within it, but the red one in the style element is
    // not, and c.css comes later still, so red must not arrive from there either.
    load("<style>@import 'a.css';</style><link rel=stylesheet href='b.css'><style>" + padding +
         "p{color:red}</style>"
         "<link rel=stylesheet href='c.css'>");
    EXPECT_EQ(page.property_of("p", "width"), "1px");
    EXPECT_EQ(page.property_of("p", "height"), "2px");
    EXPECT_NE(page.property_of("p", "color"), red);
}

TEST_F(sheets, read_again_cost_as_much_as_before_where_the_bound_cut_them) {
    // The document's sheet leaves fewer characters than the first fragment's holds before its last rule; none are left
    // after it.
    page.load_body("/*" + std::string(4'000'000, 'x') + "*/", "<div id=box></div>");
    const std::string cut = "<style>p{height:3px} /*" + std::string(200'000, 'x') + "*/ p{color:red}</style><p>p</p>";
    const std::string small = "<style>p{width:1px}</style><p>p</p>";
    // Each fragment is set twice to show that reading it again gains no room. The height is 3px
    // even for the small fragment, which doesn't set it, so the rule read at first still holds.
    // The width of the small one never applies, as the text allowed to the document is used up.
    for (const std::string* markup : {&cut, &cut, &small, &small}) {
        ASSERT_TRUE(page.view().set_element_html(page["#box"], *markup, view::html_placement::content));
        EXPECT_EQ(page.property_of("p", "height"), "3px");
        EXPECT_NE(page.property_of("p", "color"), red);
        EXPECT_NE(page.property_of("p", "width"), "1px");
    }
}

// The master sheet lasts for the process, so these rules name classes of their own.
TEST_F(sheets, lie_between_the_normal_and_important_rules_of_the_master) {
    // The second call appends instead of replacing: its green beats the earlier blue for `.m1`,
    // while `.m2` and the set from the first call remain in use below.
    css::set_master_style_sheet_text("@import 'none.css'; @media all{.m1{color:blue}} .m2{color:green !important}"
                                     "@set master-set{:root{color:blue; left:1px}}");
    css::set_master_style_sheet_text(".m1{color:green}");
    EXPECT_EQ(color_under("", "<p class=m1>t</p>"), green);
    // A normal rule of the document beats the master even with a bare `*` against a class. Among
    // important rules the order is reversed: the master's `.m2` beats the document's id.
    EXPECT_EQ(color_under("*{color:red}", "<p class=m1>t</p>"), red);
    EXPECT_EQ(color_under("#i{color:red !important}", "<p id=i class=m2>t</p>"), green);
    // A set of the document can take a set of the master as its parent. The red replaces the
    // inherited blue, and the left offset comes from the master's rule.
    EXPECT_EQ(color_under("@set s < master-set{:root{color:red}} p{style-set:s}"), red);
    EXPECT_EQ(page.property_of("p", "left"), "1px");
}

TEST_F(sheets, can_use_the_master_while_another_thread_appends_to_it) {
    page.load_body("", "<p class=m3>t</p>");
    // The element is looked up before the thread starts, so the two threads share nothing but the
    // master sheet.
    dom::element& paragraph = page["p"];
    std::thread appender([] {
        for (int width = 1; width <= 50; ++width)
            css::set_master_style_sheet_text(".m3{width:" + std::to_string(width) + "px}");
    });
    // Each appended rule comes later than the previous ones and so wins, which means that the
    // width read can stay or grow but never shrink. The loop ends once 50 is seen, so a lost last
    // append would leave it running.
    for (int width = 0; width < 50;) {
        // A new style for each pass, so that the width comes from this reading of the sheet and
        // not from the one before.
        dom::style style;
        css::master_style_sheet().apply_to_element(style, paragraph);
        EXPECT_GE(style.width.value, width);
        width = style.width.value;
    }
    appender.join();
}

TEST(master_sheet, leaves_the_boxes_of_the_plain_tags_to_their_defaults) {
    test::page page("", "<div><p>t<img></p><table><tr><td>t</td></tr></table></div>");
    for (const char* tag : {"html", "body", "div", "p", "img", "table", "tr", "td"}) {
        // Only the master's rules are applied to this empty style, so a box that is set would come
        // from them and not from the defaults of the tag. Rules that other tests append ask for
        // classes that this page does not use.
        dom::style style;
        css::master_style_sheet().apply_to_element(style, page[tag]);
        EXPECT_FALSE(style.is_box_set()) << tag;
    }
}

TEST(master_sheet, parses_without_errors) {
    test::debug_log log;
    // The sheet may have been parsed before by another test in the process, when this log was not
    // yet there. Shutting down first makes the next call parse it anew, with the log in place.
    css::shutdown();
    css::master_style_sheet();
    EXPECT_EQ(log.take(), "");
}

} // namespace
