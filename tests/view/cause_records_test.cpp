#include "css/parse/sheet_loader.h"
#include "dom/text_block.h"
#include "support/page.h"
#include "view/actor.h"
#include "view/cause_records.h"
#include "view/document.h"
#include "view/view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace view {
namespace {

/// The elements of `shown` that the selectors name, in their order.
template <class... Selectors>
std::tuple<std::conditional_t<true, dom::element&, Selectors>...> elements(test::page& shown, Selectors... selectors) {
    return {shown[selectors]...};
}

actor served_code(test::page& shown) {
    return actor(origin::of_url("http://one.test/"), &shown.document(), "http://one.test/a.css");
}

/// Whether the record names code that may not use local files, as served code may not.
bool is_served(const std::shared_ptr<const actor>& record) {
    return record && !record->may_use(capability::files);
}

/// One record reaches the whole subtree that a change restyles: every element below answers for the change until its
/// style follows, and the view keeps a record only for the elements whose children wait for them, not for each.
TEST(cause_records, hand_one_change_down_a_deep_restyled_subtree) {
    constexpr int depth = 40;
    std::string body = "<div id=top>";
    for (int level = 0; level < depth; ++level)
        body += "<div><p>x</p><p>y</p><p>z</p>";
    body += "<p id=deepest>w</p>";
    for (int level = 0; level < depth; ++level)
        body += "</div>";
    body += "</div>";
    test::page shown(".on div { color: blue; }", body);
    dom::element& top = shown["#top"];
    dom::element& deepest = shown["#deepest"];
    dom::element& middle = *shown.all("#top div")[depth / 2];
    const dom::element_list paragraphs = shown.all("#top p");
    const cause_records& records = shown.view().causes;
    {
        const actor_scope served(served_code(shown));
        top.set_attribute(html::attr::class_, L"on");
    }
    EXPECT_TRUE(is_served(deepest.changed_by()));
    EXPECT_GT(paragraphs.size(), 3u * depth);
    EXPECT_LT(records.size() * 2, paragraphs.size());

    // Resolved from the middle, as a script that reads a style does: the ancestors hand down first.
    middle.computed_style(shown.view());
    EXPECT_FALSE(middle.is_style_unresolved());
    EXPECT_TRUE(is_served(deepest.changed_by()));
    EXPECT_TRUE(is_served(middle.child_at(0)->changed_by()));
    EXPECT_EQ(middle.changed_by(), nullptr);
    EXPECT_EQ(top.changed_by(), nullptr);

    shown.flush();
    for (const auto& paragraph : paragraphs)
        EXPECT_EQ(paragraph->changed_by(), nullptr);
    EXPECT_EQ(records.size(), 0u);
}

/// A child that moves to another parent while it waits for the record of a change keeps it, as one that an edit takes
/// into a new text block does, and so do the children that stay; the parents that children join, and the children
/// that join the changed parent, gain none. The host's move settles the moved child in its new place, resolving its
/// style there with the record, and then leaves it to be restyled as the host's.
TEST(cause_records, a_child_moved_while_its_record_waits_keeps_it_and_gives_it_to_none) {
    test::page shown(".on p, .on b { color: blue; }",
                     "<div id=a><p id=m>x</p><p id=k>y</p></div><div id=b><p id=n>z</p></div>"
                     "<p id=t>one <b id=w>two</b></p>");
    auto [a, b, m, k, n, t, w] = elements(shown, "#a", "#b", "#m", "#k", "#n", "#t", "#w");
    const cause_records& records = shown.view().causes;
    {
        const actor_scope served(served_code(shown));
        a.set_attribute(html::attr::class_, L"on");
        t.set_attribute(html::attr::class_, L"on");
    }
    a.computed_style(shown.view());
    t.computed_style(shown.view());
    ASSERT_TRUE(m.is_style_unresolved());
    ASSERT_TRUE(is_served(m.changed_by()));
    ASSERT_TRUE(is_served(w.changed_by()));

    ASSERT_TRUE(dom::element::insert_child(&b, 0, &m));
    ASSERT_TRUE(dom::element::insert_child(&a, 0, &n));
    const tool::handle<dom::text_block> tail = t.as_text_block()->split_at(4);
    ASSERT_TRUE(tail);
    ASSERT_EQ(w.parent, tail.get());

    EXPECT_EQ(m.changed_by(), nullptr);
    EXPECT_TRUE(is_served(k.changed_by()));
    EXPECT_TRUE(is_served(w.changed_by()));
    EXPECT_EQ(n.changed_by(), nullptr);
    EXPECT_EQ(b.changed_by(), nullptr);
    EXPECT_EQ(tail->changed_by(), nullptr);

    shown.flush();
    for (dom::element* element : {&m, &k, &n, &w})
        EXPECT_EQ(element->changed_by(), nullptr);
    EXPECT_EQ(records.size(), 0u);
}

/// Children whose styles wait when their parent's is resolved are handed its record, whether served code forgot their
/// styles with it or the host forgot them afterwards; each answers for the change until its own style follows, and the
/// parent's record goes with the last of them.
TEST(cause_records, hand_a_change_to_children_forgotten_with_it_or_after_it) {
    test::page shown("", "<div id=a><p>x</p><p>y</p><p>z</p></div>");
    dom::element& a = shown["#a"];
    const dom::element_list paragraphs = shown.all("#a p");
    ASSERT_EQ(paragraphs.size(), 3u);
    const cause_records& records = shown.view().causes;
    {
        const actor_scope served(served_code(shown));
        a.forget_style();
        paragraphs[1]->forget_style();
    }
    paragraphs[0]->forget_style();
    paragraphs[2]->forget_style();
    EXPECT_EQ(paragraphs[0]->changed_by(), nullptr);
    EXPECT_TRUE(is_served(paragraphs[1]->changed_by()));
    EXPECT_EQ(records.size(), 1u);

    a.computed_style(shown.view());
    for (const auto& paragraph : paragraphs)
        EXPECT_TRUE(is_served(paragraph->changed_by()));
    EXPECT_EQ(a.changed_by(), nullptr);
    for (const auto& paragraph : paragraphs) {
        EXPECT_EQ(records.size(), 1u);
        paragraph->computed_style(shown.view());
        EXPECT_EQ(paragraph->changed_by(), nullptr);
    }
    EXPECT_EQ(records.size(), 0u);
}

/// Children that one run forgets one after another find their parent's answer once; once the parent is resolved and
/// forgotten again by nobody, a child that the same run changes keeps a record of its own, and does not wait for a
/// parent that answers nothing.
TEST(cause_records, a_parent_resolved_since_answers_its_children_anew) {
    test::page shown("", "<div id=a><p>x</p><p>y</p><p>z</p></div>");
    dom::element& a = shown["#a"];
    const dom::element_list paragraphs = shown.all("#a p");
    ASSERT_EQ(paragraphs.size(), 3u);
    const actor_scope served(served_code(shown));
    a.forget_style();
    paragraphs[0]->forget_style();
    paragraphs[0]->forget_style();
    paragraphs[1]->forget_style();
    EXPECT_TRUE(is_served(paragraphs[0]->changed_by()));
    EXPECT_TRUE(is_served(paragraphs[1]->changed_by()));
    EXPECT_EQ(shown.view().causes.size(), 1u);

    a.computed_style(shown.view());
    for (const auto& paragraph : paragraphs)
        paragraph->computed_style(shown.view());
    {
        const actor_scope nobody{actor()};
        a.forget_style();
    }
    EXPECT_EQ(a.changed_by(), nullptr);
    paragraphs[1]->forget_style();
    paragraphs[2]->forget_style();
    EXPECT_TRUE(is_served(paragraphs[1]->changed_by()));
    EXPECT_TRUE(is_served(paragraphs[2]->changed_by()));
    EXPECT_EQ(paragraphs[0]->changed_by(), nullptr);
}

/// The answers found last are kept latest first, four of them: one found again moves to the front and is kept once
/// as its child notes it again, so that the other three stay; a fifth lets the one asked for longest ago go.
TEST(cause_records, keep_the_four_answers_found_last) {
    test::page shown("", "<i></i><i></i><i></i><i></i><i></i>");
    const dom::element_list parents = shown.all("i");
    ASSERT_EQ(parents.size(), 5u);
    const actor served = served_code(shown);
    cause_records kept;
    for (int i = 0; i < 4; ++i)
        kept.remember_answer(*parents[i], &served);
    EXPECT_FALSE(kept.answers_alone(*parents[0], nullptr));
    EXPECT_TRUE(kept.answers_alone(*parents[0], &served));
    kept.remember_answer(*parents[0], &served);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(kept.answers_alone(*parents[i], &served)) << i;
    // Latest first now: 3, 2, 1, 0.
    kept.remember_answer(*parents[4], &served);
    EXPECT_FALSE(kept.answers_alone(*parents[0], &served));
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(kept.answers_alone(*parents[i], &served)) << i;
    kept.forget_answers();
    EXPECT_FALSE(kept.answers_alone(*parents[4], &served));
}

/// A change that resolves the parent and then forgets the children again, as a change of state does, keeps one
/// record, the parent's, and not one for each child; the children answer for it until their styles follow, also where
/// the parent is resolved again for the same change, or a child is resolved and forgotten again.
TEST(cause_records, children_forgotten_again_after_their_parent_hands_down_keep_no_record) {
    test::page shown("", "<div id=a><p>x</p><p>y</p><p>z</p><p>w</p></div>");
    dom::element& a = shown["#a"];
    const dom::element_list paragraphs = shown.all("#a p");
    ASSERT_EQ(paragraphs.size(), 4u);
    const cause_records& records = shown.view().causes;
    const auto all_served = [&] {
        for (const auto& paragraph : paragraphs) {
            if (!is_served(paragraph->changed_by()))
                return false;
        }
        return true;
    };
    {
        const actor_scope served(served_code(shown));
        a.reset_children_styles(true);
        a.computed_style(shown.view());
        for (const auto& paragraph : paragraphs)
            paragraph->forget_style();
        EXPECT_TRUE(all_served());
        EXPECT_LE(records.size(), 1u);

        a.forget_style();
        a.computed_style(shown.view());
        EXPECT_TRUE(all_served());
        EXPECT_LE(records.size(), 1u);

        paragraphs[0]->computed_style(shown.view());
        EXPECT_EQ(paragraphs[0]->changed_by(), nullptr);
        paragraphs[0]->forget_style();
        EXPECT_TRUE(all_served());
        EXPECT_LE(records.size(), 1u);
    }
    for (const auto& paragraph : paragraphs) {
        paragraph->computed_style(shown.view());
        EXPECT_EQ(paragraph->changed_by(), nullptr);
    }
    EXPECT_EQ(records.size(), 0u);
}

/// A child forgotten again for the change that its parent hands down, which waits with the others for it, keeps
/// answering for it, as they do, once the parent is resolved again for other code, until its own style follows.
TEST(cause_records, children_that_wait_for_a_hand_down_keep_it_past_a_resolution_for_other_code) {
    test::page shown("", "<div id=a><p>x</p><p>y</p><p>z</p></div>");
    dom::element& a = shown["#a"];
    const dom::element_list paragraphs = shown.all("#a p");
    ASSERT_EQ(paragraphs.size(), 3u);
    shown.flush();
    {
        const actor_scope served(served_code(shown));
        a.reset_children_styles(true);
        a.computed_style(shown.view());
        paragraphs[0]->computed_style(shown.view());
        paragraphs[0]->forget_style();
    }
    {
        const actor_scope nobody{actor()};
        a.forget_style();
        a.computed_style(shown.view());
    }
    EXPECT_EQ(a.changed_by(), nullptr);
    for (const auto& paragraph : paragraphs)
        EXPECT_TRUE(is_served(paragraph->changed_by()));
    for (const auto& paragraph : paragraphs) {
        paragraph->computed_style(shown.view());
        EXPECT_EQ(paragraph->changed_by(), nullptr);
    }
    EXPECT_EQ(shown.view().causes.size(), 0u);
}

/// What the view remembers of code goes with its document: the records of elements whose styles never followed (they
/// are not shown), and who changed what the next paint tells and what lies under the mouse.
TEST(cause_records, go_with_their_document) {
    test::page shown(".on p { color: blue; }", "<div id=hidden style='display: none'><p>x</p></div><div id=b>y</div>");
    dom::element& hidden = shown["#hidden"];
    dom::element& b = shown["#b"];
    cause_records& records = shown.view().causes;
    {
        const actor_scope served(served_code(shown));
        hidden.set_attribute(html::attr::class_, L"on");
        b.set_attribute(html::attr::class_, L"on");
    }
    shown.flush();
    EXPECT_GT(records.size(), 0u);
    EXPECT_TRUE(records.of(cause_records::cause::resize).is_code());
    EXPECT_TRUE(records.of(cause_records::cause::pointer_move).is_code());

    ASSERT_TRUE(shown.load_body("", "<p>another page</p>"));
    EXPECT_EQ(records.size(), 0u);
    EXPECT_FALSE(records.of(cause_records::cause::resize).is_code());
    EXPECT_FALSE(records.of(cause_records::cause::pointer_move).is_code());
    EXPECT_FALSE(records.of(cause_records::cause::hover_place).is_code());
}

/// Records of one run merge into one value, and code that runs within the same code shares it, so that a record
/// merged over and over stays the value that it was.
TEST(cause_records, merge_the_same_run_into_the_same_record) {
    test::page shown("", "<p>x</p>");
    const actor served = served_code(shown);
    const actor other_copy = served_code(shown);
    actor record;
    cause_records::merge(record, served);
    EXPECT_TRUE(record == served);
    cause_records::merge(record, other_copy);
    EXPECT_TRUE(record == served);
    cause_records::merge(record, actor());
    EXPECT_TRUE(record.is_code());

    const actor_scope outer(served);
    const std::shared_ptr<const actor> shared = actor::shared_now();
    {
        const actor_scope inner(other_copy);
        EXPECT_EQ(actor::shared_now(), shared);
    }
    const actor_scope elsewhere(actor(origin::of_url("http://two.test/"), &shown.document(), "http://two.test/b.js"));
    EXPECT_NE(actor::shared_now(), shared);
    std::shared_ptr<const actor> merged = shared;
    cause_records::merge(merged, actor::shared_now());
    EXPECT_NE(merged, shared);
    EXPECT_TRUE(*merged == actor::least(*shared, *actor::shared_now()));
}

/// One run that forgets the children of a parent again and again, as a change of state that a rule reads above its
/// subject does, leaves them waiting for their parent; a child that the same run moves, or whose parent it takes out
/// of the page, is answered for where it is now, not as its siblings were.
TEST(cause_records, children_forgotten_again_by_one_run_answer_where_they_are_now) {
    test::page shown(".on p { color: blue; }",
                     "<div id=a><p>x</p><p>y</p><p id=m>z</p></div><div id=b><p id=n>w</p></div>"
                     "<div id=c><p>u</p><p id=v>v</p></div>");
    auto [a, b, c, m, n, v] = elements(shown, "#a", "#b", "#c", "#m", "#n", "#v");
    const dom::element_list paragraphs = shown.all("#a p");
    const cause_records& records = shown.view().causes;
    shown.flush();
    dom::element& u = *c.child_at(0);
    const tool::handle<dom::element> kept_c = &c;
    {
        const actor_scope served(served_code(shown));
        a.set_attribute(html::attr::class_, L"on");
        for (int again = 0; again < 3; ++again) {
            for (const auto& paragraph : paragraphs)
                paragraph->forget_style();
        }
        EXPECT_EQ(records.size(), 1u);
        ASSERT_TRUE(dom::element::insert_child(&b, 1, &m));
        m.forget_style();
        n.forget_style();

        // A parent that hands the change down, one of whose children follows while the other waits still.
        c.set_attribute(html::attr::class_, L"on");
        c.computed_style(shown.view());
        v.computed_style(shown.view());
        u.forget_style();
        // Out of the page, taken by the host and held by the run: a child forgotten there waits for nothing.
        {
            const actor_scope host{actor()};
            ASSERT_TRUE(dom::element::detach(&c));
        }
        v.forget_style();
    }
    EXPECT_TRUE(u.has_flag(dom::element_flags::changer_handed));
    EXPECT_FALSE(v.has_flag(dom::element_flags::changer_handed));
    ASSERT_TRUE(dom::element::insert_child(&b, 2, &c));
    for (const auto& paragraph : paragraphs)
        EXPECT_TRUE(is_served(paragraph->changed_by()));
    EXPECT_TRUE(is_served(n.changed_by()));
    EXPECT_EQ(v.changed_by(), nullptr);

    shown.flush();
    for (dom::element* element : {&a, &b, &c, &m, &n, &u, &v})
        EXPECT_EQ(element->changed_by(), nullptr);
    for (const auto& paragraph : paragraphs)
        EXPECT_EQ(paragraph->changed_by(), nullptr);
    EXPECT_EQ(records.size(), 0u);
}

} // namespace
} // namespace view

namespace view {
namespace {

/// A child that served code moves while it waits for the record of a change answers for that code in its new place,
/// and the parent that it did not touch gains nothing. An element removed while its children wait for its record takes
/// the record, and theirs, with it.
TEST(cause_records, a_child_that_served_code_moves_answers_for_it) {
    test::page shown(".on p { color: blue; }",
                     "<div id=a><p id=m>x</p><p id=k>y</p></div><div id=b><p id=n>z</p></div><div id=c>c</div>");
    dom::element& a = shown["#a"];
    dom::element& b = shown["#b"];
    dom::element& c = shown["#c"];
    dom::element& m = shown["#m"];
    dom::element& n = shown["#n"];
    const cause_records& records = shown.view().causes;
    shown.flush();
    {
        const actor_scope served(served_code(shown));
        a.set_attribute(html::attr::class_, L"on");
    }
    a.computed_style(shown.view());
    ASSERT_TRUE(is_served(m.changed_by()));
    {
        const actor_scope served(served_code(shown));
        ASSERT_TRUE(dom::element::insert_child(&b, 1, &m));
    }
    EXPECT_TRUE(is_served(m.changed_by()));
    EXPECT_FALSE(is_served(c.changed_by()));

    shown.flush();
    for (dom::element* element : {&a, &b, &c, &m, &n})
        EXPECT_EQ(element->changed_by(), nullptr);
    EXPECT_EQ(records.size(), 0u);

    // Removed while it waits: its record goes with it, and the parent's with the last child that waited.
    {
        const actor_scope served(served_code(shown));
        a.set_attribute(html::attr::class_, L"");
        b.set_attribute(html::attr::class_, L"on");
    }
    b.computed_style(shown.view());
    ASSERT_TRUE(is_served(n.changed_by()));
    EXPECT_TRUE(shown.view().delete_element(&b));
    shown.flush();
    EXPECT_EQ(records.size(), 0u);
}

/// Runs of other code within one that forgets the children of a parent one after another (served code of another
/// server, the host reading styles and moving a child) leave each child answering for what changed it: the outer run's
/// children for it alone, the one that other served code changed for both, whether or not they waited in between.
TEST(cause_records, runs_within_a_run_that_forgets_siblings_answer_for_each_child_its_own) {
    test::page shown(".on p { color: blue; }",
                     "<div id=a><p>1</p><p>2</p><p>3</p><p>4</p><p>5</p><p>6</p></div><div id=b><p>7</p></div>");
    dom::element& a = shown["#a"];
    dom::element& b = shown["#b"];
    const dom::element_list paragraphs = shown.all("#a p");
    ASSERT_EQ(paragraphs.size(), 6u);
    dom::element& moved = *paragraphs[5];
    shown.flush();
    const actor other(origin::of_url("http://two.test/"), &shown.document(), "http://two.test/b.js");
    const auto host_resolves = [&](dom::element& element) {
        const actor_scope host{actor()};
        element.computed_style(shown.view());
    };
    std::shared_ptr<const actor> outer;
    {
        const actor_scope served(served_code(shown));
        outer = actor::shared_now();
        a.set_attribute(html::attr::class_, L"on");
        {
            const actor_scope elsewhere(other);
            paragraphs[2]->forget_style();
        }
        paragraphs[3]->forget_style();
        host_resolves(a);
        host_resolves(*paragraphs[0]);
        for (const int i : {0, 1, 3, 4})
            paragraphs[i]->forget_style();
        // A child that stops waiting while its siblings still do, and waits again for the same run.
        host_resolves(*paragraphs[1]);
        paragraphs[1]->forget_style();
        host_resolves(*paragraphs[4]);
        paragraphs[0]->forget_style();
        paragraphs[4]->forget_style();
        {
            const actor_scope host{actor()};
            ASSERT_TRUE(dom::element::insert_child(&b, 0, &moved));
        }
        moved.forget_style();
        paragraphs[1]->forget_style();
    }
    for (const int i : {0, 1, 3, 4})
        EXPECT_EQ(paragraphs[i]->changed_by(), outer) << i;
    EXPECT_EQ(moved.changed_by(), outer);
    const std::shared_ptr<const actor> both = paragraphs[2]->changed_by();
    ASSERT_TRUE(is_served(both));
    EXPECT_FALSE(*both == *outer);
    EXPECT_FALSE(*both == other);
    EXPECT_EQ(b.changed_by(), nullptr);
    EXPECT_EQ(a.changed_by(), nullptr);

    shown.flush();
    for (const auto& paragraph : paragraphs)
        EXPECT_EQ(paragraph->changed_by(), nullptr);
    EXPECT_EQ(shown.view().causes.size(), 0u);
}

/// A record is made only where it narrows what the element answers anyway. A served page's own code changing its own
/// elements leads the page's scripts to nothing more than their own powers, so a restyle of a group makes none; where
/// the page holds a sheet of another server, whose scripts such code would narrow, the records are made as before;
/// and a served include changing an element of a local page narrows the local element, which keeps one.
TEST(cause_records, are_made_only_where_they_narrow_what_the_element_answers) {
    constexpr std::string_view group = "<style>.on p { color: blue; }</style><div id=g><p>1</p><p>2</p><p>3</p></div>";
    struct served_case {
        const char* name;
        std::string markup;
        bool holds_foreign_text;
    };
    for (const served_case& served :
         {served_case{"own text alone", std::string(group), false},
          served_case{"a sheet of another server",
                      "<link rel=stylesheet href=http://two.test/s.css>" + std::string(group), true}}) {
        SCOPED_TRACE(served.name);
        test::page shown;
        shown.serve("http://two.test/s.css", "b { color: red; }");
        ASSERT_TRUE(shown.load(served.markup, "http://one.test/index.htm"));
        shown.flush();
        EXPECT_EQ(shown.document().holds_foreign_text, served.holds_foreign_text);
        dom::element& g = shown["#g"];
        const dom::element_list paragraphs = shown.all("#g p");
        const cause_records& records = shown.view().causes;
        {
            const actor_scope own(actor(origin::of_url("http://one.test/"), &shown.document()));
            ASSERT_TRUE(actor::is_narrowed_now());
            g.set_attribute(html::attr::class_, L"on");
            for (const auto& paragraph : paragraphs)
                paragraph->forget_style();
        }
        if (served.holds_foreign_text) {
            EXPECT_GT(records.size(), 0u);
            EXPECT_TRUE(is_served(paragraphs[1]->changed_by()));
        } else {
            EXPECT_EQ(records.size(), 0u);
            EXPECT_EQ(g.changed_by(), nullptr);
            EXPECT_EQ(paragraphs[1]->changed_by(), nullptr);
        }
        shown.flush();
        EXPECT_EQ(shown.property_of("#g p", "color"), "#0000ff");
        EXPECT_EQ(records.size(), 0u);
    }

    test::page local("", "<div id=g><p id=one>1</p></div>");
    dom::element& one = local["#one"];
    const cause_records& records = local.view().causes;
    {
        const actor_scope served(served_code(local));
        one.forget_style();
    }
    EXPECT_EQ(records.size(), 1u);
    EXPECT_TRUE(is_served(one.changed_by()));
    EXPECT_FALSE(local.document().holds_foreign_text);
}

/// A served page that is given text of another origin after its own code changed elements without records, and
/// before their styles follow, gives those elements the record that they were spared: the scripts of that text which
/// the change sets going are led by the page's code as they would be had the text come first. So do the children that
/// wait for a parent resolved before the text came.
TEST(cause_records, are_made_for_changes_not_yet_followed_when_a_page_is_given_text_of_another_origin) {
    struct route {
        const char* name;
        std::function<void(test::page&, dom::element&)> give;
    };
    const std::vector<route> routes = {
        {"a sheet of another server",
         [](test::page& shown, dom::element&) {
             ASSERT_TRUE(css::parse_document_sheet_text("", "b { color: red; }", shown.document(),
                                                        "http://two.test/late.css", "all"));
         }},
        {"markup of another server handed to an element",
         [](test::page& shown, dom::element& x) {
             const actor_scope host{actor()};
             ASSERT_TRUE(
                 shown.view().set_element_html(x, "<i>i</i>", html_placement::content, {}, "http://two.test/part.htm"));
         }},
        {"an include of another server in markup that the page's own code hands over",
         [](test::page& shown, dom::element& x) {
             const actor_scope own(actor(origin::of_url("http://one.test/"), &shown.document()));
             ASSERT_TRUE(shown.view().set_element_html(x, "<include src='http://two.test/part.htm'></include>",
                                                       html_placement::content));
             ASSERT_EQ(x.children.size(), 1);
         }},
        {"a style written by code of another server",
         [](test::page& shown, dom::element& x) {
             const actor_scope other(
                 actor(origin::of_url("http://two.test/"), &shown.document(), "http://two.test/b.js"));
             x.set_attribute(html::attr::style, L"color: red");
         }},
    };
    for (const route& given : routes) {
        for (const bool parent_resolved : {false, true}) {
            SCOPED_TRACE(std::string(given.name) + (parent_resolved ? ", the parent resolved first" : ""));
            test::page shown;
            shown.serve("http://two.test/part.htm", "<b>b</b>");
            ASSERT_TRUE(shown.load("<style>.on p { color: blue; }</style>"
                                   "<div id=g><p>1</p><p>2</p></div><div id=x></div>",
                                   "http://one.test/index.htm"));
            shown.flush();
            ASSERT_FALSE(shown.document().holds_foreign_text);
            dom::element& g = shown["#g"];
            dom::element& x = shown["#x"];
            const dom::element_list paragraphs = shown.all("#g p");
            const actor own(origin::of_url("http://one.test/"), &shown.document());
            {
                const actor_scope acting(own);
                g.set_attribute(html::attr::class_, L"on");
                for (const auto& paragraph : paragraphs)
                    paragraph->forget_style();
            }
            EXPECT_EQ(shown.view().causes.made(), 0u);
            if (parent_resolved) {
                const actor_scope host{actor()};
                g.computed_style(shown.view());
            }
            given.give(shown, x);
            ASSERT_TRUE(shown.document().holds_foreign_text);
            for (const auto& paragraph : paragraphs) {
                ASSERT_TRUE(paragraph->is_style_unresolved());
                const std::shared_ptr<const actor> answered = paragraph->changed_by();
                ASSERT_NE(answered, nullptr);
                EXPECT_TRUE(*answered == own);
            }
            shown.flush();
            EXPECT_EQ(shown.property_of("#g p", "color"), "#0000ff");
            EXPECT_EQ(shown.view().causes.size(), 0u);
        }
    }
}

/// The same through scripts: a served page's timer that sets the state of its groups makes no record at any tick,
/// whether the page is the window's or a frame's, and a served include's script that sets the state of a local element
/// makes them, for that element, as its style is forgotten.
TEST(cause_records, are_made_for_a_served_include_s_changes_of_a_local_page_and_not_for_a_served_page_s_own) {
    const std::string served_page = "<style>div.g:checked i { color: blue; } "
                                    "b { assigned!: self.start-timer(10); timer!: self:checked = !self:checked, "
                                    "self:checked ? ($(div.g):checked = true) # ($(div.g):checked = false); }</style>"
                                    "<b></b><div class=g><i></i><i></i><i></i></div><div class=g><i></i><i></i></div>";
    for (const bool in_frame : {false, true}) {
        SCOPED_TRACE(in_frame ? "a frame's" : "the window's");
        test::page served;
        if (in_frame) {
            served.serve("http://one.test/frame.htm", served_page);
            ASSERT_TRUE(served.load("<frame src='http://one.test/frame.htm' style='display:block; height:100px'>"));
        } else {
            ASSERT_TRUE(served.load(served_page, "http://one.test/index.htm"));
        }
        served.flush();
        ASSERT_NE(served.find("div.g i"), nullptr);
        ASSERT_FALSE(served["div.g"].document()->holds_foreign_text);
        for (const char* color : {"#0000ff", "#000000", "#0000ff"}) {
            served.advance(10);
            EXPECT_EQ(served.property_of("div.g i", "color"), color);
        }
        EXPECT_EQ(served.view().causes.made(), 0u);
    }

    test::page local;
    local.serve("http://one.test/part.htm", "<style>b { assigned!: $(div.g):checked = true; }</style><b></b>");
    ASSERT_TRUE(local.load_body("div.g:checked { color: blue; }",
                                "<div class=g>x</div><include src='http://one.test/part.htm'></include>"));
    EXPECT_EQ(local.property_of("div.g", "color"), "#0000ff");
    EXPECT_GT(local.view().causes.made(), 0u);
}

} // namespace
} // namespace view
