/*
 * Loads small pages from a style sheet and a body, changes states, attributes, inline styles or
 * the tree, and checks the styles and boxes that result. Reading a style or box through the page
 * is enough to bring pending changes in, so no test asks for an update after a change. Sharing is
 * checked by address, where like elements must hold one record, and by value, where
 * expect_styles_as_the_cascade_gives computes a fresh style for each element. Layout after a
 * change is compared with worked numbers or with a page loaded in its final form.
 */
#include "css/cascade/style_sheet.h"
#include "support/page.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using dom::element_state;
using test::page;

// The green has 128 and not 255, as CSS defines the keyword, so that it equals what color:green
// computes.
constexpr css::color red = css::rgb(255, 0, 0), green = css::rgb(0, 128, 0), blue = css::rgb(0, 0, 255);

// There is one answer for each matched element, so comparing the whole vector checks that the
// right ones are red and that no others are.
std::vector<bool> are_red(page& page, std::string_view selector) {
    std::vector<bool> answers;
    for (const auto& element : page.all(selector))
        answers.push_back(element->computed_style().color == red);
    return answers;
}

TEST(style_resolution, applies_the_sources_in_their_order) {
    for (const bool important : {false, true}) {
        page page(important ? "#a{color:red !important}" : "#a{color:red}",
                  "<div#a style='color:green'><p>x</p></div>");
        // No rule names the p, so each expected value also has to come down to it from #a by
        // inheritance.
        EXPECT_EQ(page.style_of("p").color, important ? red : green);
        // Text set by a call goes over the style attribute, and clearing it brings back the green
        // of the markup. The !important rule stays above both.
        page["#a"].set_style_text("color", L"blue");
        EXPECT_EQ(page.style_of("p").color, important ? red : blue);
        page["#a"].clear_style_property("color");
        EXPECT_EQ(page.style_of("p").color, important ? red : green);
    }
}

TEST(style_resolution, shares_one_record_among_like_elements) {
    constexpr int count = 1000, empty_one = 500;
    std::string items;
    for (int i = 0; i < count; ++i)
        items += i == empty_one ? "<li></li>" : "<li>x</li>";
    // The number is the index of the item that should be red, counted from 0, so nth-child(2) is
    // 1; -1 stands for none.
    const std::pair<const char*, int> cases[] = {
        {"", -1}, {"li:nth-child(2){color:red}", 1}, {"li:empty{color:red}", empty_one}};
    for (const auto& [sheet, red_one] : cases) {
        page page(sheet, "<ul>" + items + "</ul>");
        std::vector<bool> expected(count, false);
        if (red_one >= 0)
            expected[red_one] = true;
        EXPECT_EQ(are_red(page, "li"), expected) << sheet;

        // Addresses are collected, so the size of the set is the number of separate records, even
        // where their values are equal.
        std::set<const dom::style*> records;
        for (const auto& item : page.all("li"))
            records.insert(&item->computed_style());
        // One item that differs costs one more record: the items before and after it still have to
        // share.
        EXPECT_EQ(records.size(), red_one < 0 ? 1u : 2u) << sheet;
    }
}

TEST(style_resolution, does_not_share_with_a_sibling_that_a_rule_tells_apart) {
    // In the last row but one, :has-children matches the div with two paragraphs but not the one
    // with a single paragraph.
    const std::pair<const char*, std::vector<bool>> cases[] = {
        {"div:nth-child(2)", {false, true, false}}, {"div:first-child", {true, false, false}},
        {"div:last-child", {false, false, true}},   {"div:empty", {false, true, false}},
        {"div:has-children", {false, false, true}}, {"div + div", {false, true, true}},
    };
    for (const auto& [selector, expected] : cases) {
        page page(std::string(selector) + "{color:red}", "<div><p>a</p></div><div></div><div><p>a</p><p>b</p></div>");
        EXPECT_EQ(are_red(page, "div"), expected) << selector;
    }
}

// Elements that match the same rules under the same parent style take one computed record; anything else that the
// cascade reads keeps them apart. Each #b must compute what it computes where no element could have shared with it.
TEST(style_resolution, shares_by_the_rules_matched_only_what_the_cascade_gives_alike) {
    const char* sheet = ".a .x{color:red} .x:hover{color:green} .y{font-weight:bold} @set s{p{color:blue}} "
                        ".set{style-set:s} .pad{padding-left:calc(2px + 1px)}";
    const struct {
        // The second string is the body without #a, which leaves #b nothing to share with and so
        // yields the expected values.
        const char *body, *alone;
    } cases[] = {
        {"<div.a><p#a.x>1</p></div><div.a><p#b.x>2</p></div>", "<div.a><p#b.x>2</p></div>"},
        {"<div><p#a.x>1</p></div><div><p#b.x align=right>2</p></div>", "<div><p#b.x align=right>2</p></div>"},
        {"<div><p#a.x>1</p></div><div><p#b.x dir=rtl>2</p></div>", "<div><p#b.x dir=rtl>2</p></div>"},
        {"<div><p#a.x>1</p></div><div><p#b.x style='color:green'>2</p></div>",
         "<div><p#b.x style='color:green'>2</p></div>"},
        {"<div><p#a.x>1</p></div><div><div#b.x>2</div></div>", "<div><div#b.x>2</div></div>"},
        {"<div.set><p#a.x>1</p></div><div.set><div><p#b.x>2</p></div></div>", "<div.set><div><p#b.x>2</p></div></div>"},
        {"<div><p#a.pad>1</p></div><div><p#b.pad>2</p></div>", "<div><p#b.pad>2</p></div>"},
        {"<body><p#a>1</p></body><div><p#b>2</p></div>", "<div><p#b>2</p></div>"},
    };
    const char* properties[] = {"color", "display", "text-align", "font-weight", "padding-left"};
    for (const auto& [body, alone] : cases) {
        page shared(sheet, body), single(sheet, alone);
        for (const char* property : properties)
            EXPECT_EQ(shared.property_of("#b", property), single.property_of("#b", property))
                << body << " " << property;
        // The direction is not among the properties above, so it is compared on its own; the row
        // with dir=rtl depends on it.
        EXPECT_EQ(shared.style_of("#b").is_rtl(), single.style_of("#b").is_rtl()) << body;
    }

    page page(sheet, "<div.a><p#a.x>1</p></div><div.a><p#b.x>2</p></div><div.a><p#c.x>3</p></div>");
    // The two are not siblings, so the shared address shows that matching the same rules under the
    // same parent style is enough.
    EXPECT_EQ(&page.style_of("#a"), &page.style_of("#b"));
    EXPECT_EQ(page.style_of("#b").color, red);

    // A change of state, class or attribute leaves the others as they were.
    page["#b"].set_state(page.view(), element_state::hover);
    EXPECT_EQ(page.style_of("#b").color, green);
    EXPECT_EQ(page.style_of("#c").color, red);
    page["#b"].clear_state(page.view(), element_state::hover);
    EXPECT_EQ(page.style_of("#b").color, red);
    // Once the hover has gone, #b has to come back to the very record that #a kept.
    EXPECT_EQ(&page.style_of("#a"), &page.style_of("#b"));
    page["#c"].set_attribute(html::attr::class_, L"x y");
    EXPECT_EQ(page.property_of("#c", "font-weight"), page.property_of(".y", "font-weight"));
    EXPECT_NE(&page.style_of("#c"), &page.style_of("#a"));
    page["#a"].set_attribute(html::attr::class_, L"z");
    // With class z no color rule matches #a, so its color is the inherited one again.
    EXPECT_EQ(page.style_of("#a").color, page.style_of("div").color);
    EXPECT_EQ(page.style_of("#b").color, red);
    page["#b"].set_attribute(html::attribute_atom("align"), L"center");
    EXPECT_EQ(page.property_of("#b", "text-align"), "center");

    // The states that markup gives an element are there before its rules are matched.
    EXPECT_EQ(test::page(".x:rtl{color:red}", "<div dir=rtl><p.x>1</p></div>").style_of("p").color, red);
}

// Whatever an element took, from a sibling or from one that matched the same rules, is what the cascade gives it.
void expect_styles_as_the_cascade_gives(page& page, const std::string& context) {
    for (const auto& element : page.all("*")) {
        // This is the style the element holds, which may be shared. The fresh one starts blank and
        // gets the rules applied for this element alone, so a record wrongly taken from another
        // element shows up as a difference.
        const dom::style& held = element->computed_style(page.view());
        dom::style fresh;
        element->apply_style_rules(page.view(), page.document(), fresh);
        EXPECT_TRUE(held.equals(fresh)) << context << ": " << test::outline_of(*element);
    }
}

TEST(style_resolution, gives_shared_styles_only_where_the_cascade_gives_the_same) {
    const char* sheet = "p:first-child{color:red} p ~ p{font-weight:bold} div > p:nth-child(odd){padding-left:3px}"
                        ".e{font-size:2em} .e p{width:50%} .i{border-left-width:inherit;border-left-style:solid}"
                        ".v{border-left:4px solid} .imp{color:blue !important} p:empty{height:7px}"
                        "div:lang(fr) p{color:green} [id^=k]{margin-top:9px} .r{direction:rtl}"
                        "li{counter-increment:n} dd{padding-left:11px}";
    // The bodies hold elements that look alike but may compute differently. In the second, the
    // paragraphs in .e and in .e .e match the same rules, yet 2em applied twice gives the inner
    // one 4 times the outer font size and the other one only 2 times.
    const char* bodies[] = {
        "<div><p>1</p><p>2</p><p>3</p><p></p></div><div><p>4</p><p>5</p></div>",
        "<div.e><p>1</p></div><div><p>2</p></div><div.e><div.e><p>3</p></div></div>",
        "<div.v><p.i>1</p></div><div><p.i>2</p></div><div.v><p.i>3</p></div>",
        "<div><p.imp style='color:red'>1</p></div><div><p.imp>2</p></div>",
        "<div lang=fr><div><p>1</p></div></div><div><div><p>2</p></div></div>",
        "<div><p#k1>1</p><p#a1>2</p><p#k2>3</p></div>",
        "<div.r><dd>1</dd><dir>2</dir><menu>3</menu></div><div><dd>4</dd><dir>5</dir><menu>6</menu></div>",
        "<ul><li>1</li><li>2</li></ul><ol><li>3<ul><li>4</li></ul></li></ol>",
        "<table><tr><td>1</td></tr></table><table cellpadding=4 fixedlayout><tr><td>2</td></tr></table>",
        "<div><span>a</span><b>b</b></div><p><span>c</span><div>d</div></p>",
    };
    for (const char* body : bodies) {
        page page(sheet, body);
        expect_styles_as_the_cascade_gives(page, body);
    }
}

// After states, classes and places change, each element still has what the cascade gives it there.
TEST(style_resolution, gives_shared_styles_as_the_cascade_does_after_changes) {
    page page("div:hover p{color:red} .on > p{font-size:20px} p:first-child{margin-left:4px} p + p{padding:1px}"
              "p:last-child{color:blue} .in p:only-child{height:3px}",
              "<div#a><p>1</p><p>2</p></div><div#b><p>3</p><p>4</p></div><div#c.in></div>");
    expect_styles_as_the_cascade_gives(page, "loaded");
    page["#a"].set_state(page.view(), element_state::hover);
    expect_styles_as_the_cascade_gives(page, "hovered");
    page["#b"].set_attribute(html::attr::class_, L"on");
    expect_styles_as_the_cascade_gives(page, "class");
    // The handle keeps the paragraph alive while it is outside the tree, after the list it came
    // from is gone.
    tool::handle<dom::element> moved = page.all("#b p")[0];
    dom::element::detach(moved.get());
    dom::element::insert_child(&page["#c"], 0, moved.get());
    expect_styles_as_the_cascade_gives(page, "moved");
    // This paragraph goes in without being detached first. It lands in front under a #a that is
    // still hovered, so it has to turn red, and the old first paragraph stops matching
    // :first-child.
    dom::element::insert_child(&page["#a"], 0, page.all("#b p")[0].get());
    expect_styles_as_the_cascade_gives(page, "moved again");
    page["#a"].clear_state(page.view(), element_state::hover);
    expect_styles_as_the_cascade_gives(page, "left");
}

// A rule that names a state on an ancestor follows that state however it comes, and what it resizes is laid out as a
// fresh load of the same styles would be.
TEST(style_resolution, follows_the_state_of_an_ancestor_into_its_descendants) {
    const struct {
        const char* pseudo;
        // The first function starts the state on #a and the second ends it. Focus is tried by a
        // call and by the tab key, where the second press moves on to #b.
        std::function<void(page&)> enter, leave;
    } changes[] = {
        {":focus", [](page& page) { page.focus("#a"); }, [](page& page) { page.focus("#b"); }},
        {":focus", [](page& page) { page.press(VK_TAB); }, [](page& page) { page.press(VK_TAB); }},
        {":hover", [](page& page) { page["#a"].set_state(page.view(), element_state::hover); },
         [](page& page) { page["#a"].clear_state(page.view(), element_state::hover); }},
        {":checked", [](page& page) { page["#a"].request_set_state(element_state::checked, &page.view()); },
         [](page& page) { page["#a"].request_clear_state(element_state::checked, &page.view()); }},
    };
    const char* body = "<div#a tabindex=1><p>x</p><div><p>y</p></div></div><div#b tabindex=2>z</div>";
    // These change #a itself in three ways: not at all, by a border that moves its content, and by
    // a background that leaves the boxes alone. The descendants must follow in each case.
    for (const char* own : {"", "border-top:5px solid", "background-color:blue"}) {
        for (const auto& [pseudo, enter, leave] : changes) {
            const std::string state = std::string("#a") + pseudo;
            page page(state + " p{color:red} " + state + " > p{font-size:40px} " + state + "{" + own + "}", body);
            // One page has the same declarations without the state, the other has none of them.
            // The type is written test::page because the variable page hides its name.
            test::page fresh(std::string("#a p{color:red} #a > p{font-size:40px} #a{") + own + "}", body),
                plain("", body);
            const auto boxes = [](test::page& of) {
                // The box of #b is included because it lies after #a and moves when the larger
                // text makes #a taller.
                return std::vector{of.box_of("#a"), of.box_of("#a > p"), of.box_of("#a div p"), of.box_of("#b")};
            };
            const std::string context = state + " " + own;
            enter(page);
            EXPECT_EQ(are_red(page, "#a p"), (std::vector{true, true})) << context;
            EXPECT_EQ(boxes(page), boxes(fresh)) << context;
            expect_styles_as_the_cascade_gives(page, context);
            leave(page);
            EXPECT_EQ(are_red(page, "#a p"), (std::vector{false, false})) << context;
            EXPECT_EQ(boxes(page), boxes(plain)) << context;
        }
    }
}

TEST(style_resolution, follows_the_state_of_an_ancestor_with_many_children) {
    std::string items;
    for (int i = 0; i < 40; ++i)
        items += "<p>x</p>";
    page page("#a:hover p{color:red}", "<div#a>" + items + "</div>");
    page["#a"].set_state(page.view(), element_state::hover);
    // The whole list of children has to follow, not just the first few.
    EXPECT_EQ(are_red(page, "p"), std::vector<bool>(40, true));
}

TEST(style_resolution, keeps_freshly_compiled_styles_out_of_the_cache) {
    page page("", "<div style='width:calc(1+1)'><p>x</p></div>");
    // The size is noted once the page is loaded. If computing the calc() style again put its
    // record into the cache, the three rounds below would make it grow.
    const int cached = page.document().style_sheet().style_cache.size();
    for (int i = 0; i < 3; ++i) {
        page["div"].forget_style();
        page.style_of("div");
    }
    EXPECT_EQ(page.document().style_sheet().style_cache.size(), cached);
}

TEST(style_resolution, reads_presentational_attributes) {
    // In the nested list rows the marker depends on depth, and an ol counts: a ul inside one list
    // gets circle, and a ul inside a ul inside an ol gets square.
    const struct {
        const char *body, *property, *value;
    } cases[] = {
        {"<p#x align=right>a</p>", "text-align", "right"},
        {"<div align=center><p#x>a</p></div>", "text-align", "center"},
        {"<ul><li><ul#x><li>a</ul></ul>", "list-style-type", "circle"},
        {"<ol><li><ul><li><ul#x><li>a</ul></ul></ol>", "list-style-type", "square"},
        {"<ol#x type=A><li>a</ol>", "list-style-type", "upper-alpha"},
        {"<p><font#x size=5>a</font></p>", "font-size", "18pt"},
        {"<p><font#x size=+1>a</font></p>", "font-size", "12pt"},
        {"<p><font#x color=red>a</font></p>", "color", "#ff0000"},
        {"<hr#x width=40% align=right>", "margin-left", "60%%"},
        {"<hr#x size=3>", "height", "3px"},
        {"<p><span#x href=a>a</span></p>", "behavior", "hyperlink"},
        {"<p#x.listed style='behavior:~ b'>a</p>", "behavior", "a b"},
    };
    // All rows use one sheet, whose .listed rule matters only to the last: its inline "~ b" keeps
    // the a of the rule and gives "a b".
    for (const auto& [body, property, value] : cases)
        EXPECT_EQ(page(".listed{behavior:a}", body).property_of("#x", property), value) << body;
    EXPECT_TRUE(page("", "<div dir=RTL><p>a</p></div>").style_of("p").is_rtl());
}

TEST(style_resolution, finds_dashed_settings_and_drop_targets) {
    page page("p{-size:2;} #b{accept-drop:'p.item'} #a{accept-drop:'p';drop:append}",
              "<div#a><p.item size=1>x</p><p#other>y</p></div><div#b><p>z</p></div>");
    // The size attribute of the element answers for -size before the 2 that the rule gives to each
    // p.
    EXPECT_EQ(page[".item"].style_attribute("-size").value_or(L"?"), L"1");
    EXPECT_EQ(page["#other"].style_attribute("-size").value_or(L"?"), L"2");
    EXPECT_FALSE(page["#a"].style_attribute("-size"));

    EXPECT_TRUE(page["#b"].accepts_drop_of(page.view(), page[".item"]));
    EXPECT_FALSE(page["#b"].accepts_drop_of(page.view(), page["#other"]));
    // The selector of #a matches any p, yet .item is refused there; it is already a child of #a,
    // which has drop:append.
    EXPECT_FALSE(page["#a"].accepts_drop_of(page.view(), page[".item"]));
}

TEST(element_state, derives_bits_and_exchanges_expanded_for_collapsed) {
    page page("", "<div disabled><p>a</p></div>");
    dom::element &outer = page["div"], &inner = page["p"];
    // The argument decides whether ancestors count: the p has no disabled bit of its own and gets
    // it from the div only when asked with true.
    EXPECT_FALSE(any(inner.get_state(false) & element_state::disabled));
    EXPECT_TRUE(any(inner.get_state(true) & element_state::disabled));

    constexpr auto watched = element_state::expanded | element_state::collapsed | element_state::has_child |
                             element_state::has_children | element_state::root;
    outer.set_state(page.view(), element_state::expanded | element_state::has_children | element_state::root);
    // Asking for has_children and root has no effect, as these follow from the tree: a div with
    // one p has has_child alone and is not the root.
    EXPECT_EQ(outer.get_state() & watched, element_state::expanded | element_state::has_child);
    outer.clear_state(page.view(), element_state::expanded);
    // Clearing expanded sets collapsed in its place.
    EXPECT_EQ(outer.get_state() & watched, element_state::collapsed | element_state::has_child);
}

TEST(element_state, is_only_stored_outside_a_document) {
    page page("", "<p>a</p>");
    const auto loose = dom::create_element(html::tag::div);
    loose->state = element_state::checked;
    // This call brings nothing new to store, as checked is already there and has_children is not
    // kept. The next one stores visited and drops root.
    EXPECT_TRUE(loose->set_state(page.view(), element_state::checked | element_state::has_children));
    EXPECT_FALSE(loose->set_state(page.view(), element_state::visited | element_state::root));
    EXPECT_EQ(loose->state, element_state::checked | element_state::visited);
    EXPECT_FALSE(loose->clear_state(page.view(), element_state::visited));
    EXPECT_EQ(loose->state, element_state::checked | element_state::visited);

    loose->state = element_state::expanded;
    // Outside a document there is no view to pass, and the exchange of expanded and collapsed
    // still takes place in the stored bits.
    EXPECT_FALSE(loose->request_set_state(element_state::collapsed, nullptr));
    EXPECT_EQ(loose->state, element_state::collapsed);
    EXPECT_FALSE(loose->request_clear_state(element_state::collapsed, nullptr));
    EXPECT_EQ(loose->state, element_state::expanded);
    EXPECT_FALSE(loose->request_set_state(element_state::none, nullptr));
}

TEST(element_state, hands_current_on_and_restyles_for_attributes_and_disabling) {
    page page("p[title]{color:red} p:disabled{font-weight:bold}", "<div><p#a>a</p><p#b>b</p></div>");
    page["#a"].set_state(page.view(), element_state::current);
    page["#b"].set_state(page.view(), element_state::current);
    // Only #b was given the state just before; #a loses it because current moves on to the new
    // holder.
    EXPECT_FALSE(page["#a"].has_state(element_state::current));
    EXPECT_TRUE(page["#b"].has_state(element_state::current));

    page["#a"].set_attribute(html::attr::title, L"x");
    EXPECT_EQ(page.style_of("#a").color, red);
    page["#a"].remove_attribute(html::attr::title);
    EXPECT_NE(page.style_of("#a").color, red);

    const int normal = page.style_of("#b").font_weight;
    // The p has no disabled bit of its own, so :disabled has to reach it through the div, and its
    // style has to be computed again both when the state comes and when it goes.
    page["div"].set_state(page.view(), element_state::disabled);
    EXPECT_GT(page.style_of("#b").font_weight, normal);
    page["div"].clear_state(page.view(), element_state::disabled);
    EXPECT_EQ(page.style_of("#b").font_weight, normal);
}

TEST(element_state, restyles_and_lays_out_what_depends_on_it) {
    page page("div{width:100px;height:10px} div:hover{width:200px;height:30px} :checked + p{color:red}"
              "div:collapsed{margin-left:5px}",
              "<div></div><p>a</p>");
    const int below = page.box_of("p").top;
    page.move_mouse("div");
    EXPECT_EQ(page.box_of("div").width(), 200);
    // The div grows from 10px to 30px, so what follows it moves down by 20.
    EXPECT_EQ(page.box_of("p").top, below + 20);
    page.leave_with_mouse();
    EXPECT_EQ(page.box_of("div").width(), 100);
    EXPECT_EQ(page.box_of("p").top, below);

    // One call sets two bits that act in different places: checked turns the following p red, and
    // collapsed moves the div itself.
    page["div"].set_state(page.view(), element_state::checked | element_state::collapsed);
    EXPECT_EQ(page.style_of("p").color, red);
    EXPECT_EQ(page.box_of("div").left, 5);
    page["div"].clear_state(page.view(), element_state::checked);
    // Setting expanded takes collapsed away, so the margin of 5px goes with it.
    page["div"].set_state(page.view(), element_state::expanded);
    EXPECT_NE(page.style_of("p").color, red);
    EXPECT_EQ(page.box_of("div").left, 0);
}

TEST(element_state, measures_inline_text_again_when_its_font_follows_an_ancestor) {
    page page("p:checked b{font-size:40pt}", "<p><b>wide</b> <i>after</i></p>");
    const int before = page.box_of("i").left;
    page["p"].set_state(page.view(), element_state::checked);
    // The style of the i does not change. It moves only because the b before it in the same line
    // is measured again at its larger size.
    EXPECT_GT(page.box_of("i").left, 2 * before);
}

TEST(element_state, survives_an_inline_root) {
    page page("html{display:inline} html:checked{color:red}", "<p>a</p>");
    // The rule names html while the state is set on the document, so the document answers as the
    // root element, and the p gets its color by inheritance.
    page.document().set_state(page.view(), element_state::checked);
    EXPECT_EQ(page.style_of("p").color, red);
}

TEST(update_list, brings_the_layout_to_what_a_fresh_load_gives) {
    const std::string sheet = "div{padding:2px} .row{flow:horizontal} .clip{overflow:hidden;height:50px}"
                              ".small{width:20px;height:10px} .large{width:90px;height:70px}"
                              ".gone{display:none} .pane{overflow:hidden;width:60px;height:25px}"
                              ".away{position:absolute;left:5px;top:7px;width:9px;height:9px}"
                              ".side{float:left;width:30px;height:30px}";
    // The changed div sits in four surroundings: nested blocks, a horizontal row, a clipping box
    // of fixed height, and a box as wide as its content needs, where a new width of the div
    // reaches the ancestors.
    const std::string layouts[] = {
        "<div><div><div#x class=@></div></div></div><div.small></div>",
        "<div.row><div#x class=@></div><div.small></div></div><div.small></div>",
        "<div.clip><div#x class=@></div><div.small></div></div><div.small></div>",
        "<div style='width:max-intrinsic'><div><div#x class=@></div></div></div><div.small></div>",
    };
    const std::string classes[] = {"small", "large", "gone", "pane", "away", "side"};
    // The body is taken by value because replace alters the string; the class name takes the place
    // of the first @.
    const auto with_class = [](std::string body, const std::string& name) {
        return body.replace(body.find('@'), 1, name);
    };
    const auto shown_boxes = [](page& shown) {
        std::vector<gfx::rect> boxes;
        // A hidden element counts as an empty rectangle, so a box it kept from before it was
        // hidden makes no difference.
        for (const auto& box : shown.all("div"))
            boxes.push_back(box->is_visible() ? box->border_box_in_view() : gfx::rect());
        return boxes;
    };
    for (const std::string& body : layouts) {
        for (const std::string& from : classes) {
            // The 6 classes give 36 pairs for each layout, including those where the class stays
            // the same.
            for (const std::string& to : classes) {
                page changed(sheet, with_class(body, from)), fresh(sheet, with_class(body, to));
                // Painting first gives this page a finished layout, so the class change has to
                // update existing boxes and not build them for the first time.
                changed.paint();
                changed["#x"].set_attribute(html::attr::class_, tool::ustring::from_ansi(to));
                EXPECT_EQ(shown_boxes(changed), shown_boxes(fresh)) << body << ": " << from << " to " << to;
            }
        }
    }
}

TEST(update_list, takes_many_changes_in_one_flush) {
    page page("p{margin:0;height:10px;overflow:hidden}", "<div><p>a</p><p>b</p><p>c</p></div><div#after></div>");
    const dom::element_list lines = page.all("p");
    dom::element& list = page["div"];
    // These three changes and the padding below are all made before anything is read, so they are
    // pending together.
    for (const auto& line : lines)
        line->set_style_text("height", L"20px");
    list.set_style_text("padding-top", L"1px");
    // Three lines of 20px and 1px of padding make 61. This read is what carries out the changes,
    // so the list of updates has to be empty after it.
    EXPECT_EQ(page.box_of("#after").top, 61);
    EXPECT_TRUE(page.view().updates.empty());
}

} // namespace
