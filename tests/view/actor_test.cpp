#include "support/page.h"
#include "view/actor.h"
#include "view/document.h"
#include "view/view.h"

#include <gtest/gtest.h>

namespace view {
namespace {

/// Local pages, a page of one server and a page of another, each with a paragraph that code may look at.
struct documents {
    documents() {
        for (const auto& page : {local, other_local, served, elsewhere})
            page->child_list_append(*dom::create_element(html::tag::p));
    }
    dom::element& paragraph(const tool::handle<document>& page) const { return *page->child_at(0); }

    const tool::handle<document> local = tool::make_handle<document>("file:///C:/page.htm");
    const tool::handle<document> other_local = tool::make_handle<document>("file:///C:/other.htm");
    const tool::handle<document> served = tool::make_handle<document>("http://one.test/page.htm");
    const tool::handle<document> elsewhere = tool::make_handle<document>("http://two.test/page.htm");
};

actor code_of(const tool::handle<document>& running, std::string_view source = {}) {
    return actor(source_origin(*running, source), running.get(), source);
}

/// Code that other code sets going keeps within the powers of both: it uses nothing that either may not, and sees
/// only what both see; nobody (the user, the host) takes nothing away.
TEST(actor, acts_with_the_least_powers_of_the_code_that_led_to_it) {
    const documents pages;
    const actor local = code_of(pages.local);
    const actor included = code_of(pages.local, "http://one.test/code.htm");
    const actor served = code_of(pages.served);
    const struct {
        const char* what;
        actor acting;
        bool uses_files;
        bool sees_other_local;
        bool sees_served;
    } cases[] = {
        {"local code alone", local, true, true, false},
        {"local code that local code set going", actor::least(local, code_of(pages.other_local)), true, true, false},
        {"local code that the user set going", actor::least(local, actor()), true, true, false},
        {"local code that a served include set going", actor::least(local, included), false, false, false},
        {"a served page's code that the user set going", actor::least(actor(), served), false, false, true},
        {"served code that local code set going", actor::least(served, local), false, false, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.acting.may_use(capability::files), each.uses_files) << each.what;
        EXPECT_EQ(each.acting.may_see(pages.paragraph(pages.other_local)), each.sees_other_local) << each.what;
        EXPECT_EQ(each.acting.may_see(pages.paragraph(pages.served)), each.sees_served) << each.what;
        EXPECT_FALSE(each.acting.may_see(pages.paragraph(pages.elsewhere))) << each.what;
        EXPECT_EQ(each.acting.is_narrowed(), !each.uses_files) << each.what;
    }
    // What a led run hands on is of the origin that led to it.
    EXPECT_EQ(actor::least(local, included).code_url(), "http://one.test/code.htm");
    EXPECT_EQ(*actor::least(local, included).least_origin(), origin::of_url("http://one.test/"));
}

/// The least of two servers' origins is the same whichever comes first, and has the powers of neither beyond the
/// other's: code that both led to sees neither page, and reads what was had for neither.
TEST(actor, takes_between_two_servers_what_both_may) {
    const origin one = origin::of_url("http://one.test/"), two = origin::of_url("http://two.test/"), local;
    EXPECT_EQ(origin::least(local, one), one);
    EXPECT_EQ(origin::least(one, local), one);
    EXPECT_EQ(origin::least(one, one), one);
    const origin both = origin::least(one, two);
    EXPECT_EQ(both, origin::least(two, one));
    for (const origin& other : {one, two, local})
        EXPECT_FALSE(both == other);
    EXPECT_FALSE(both.is_local());

    const documents pages;
    const actor first = code_of(pages.served), second = code_of(pages.elsewhere);
    for (const actor& acting : {actor::least(first, second), actor::least(second, first)}) {
        EXPECT_EQ(*acting.least_origin(), both);
        EXPECT_FALSE(acting.may_see(pages.paragraph(pages.served)));
        EXPECT_FALSE(acting.may_see(pages.paragraph(pages.elsewhere)));
        EXPECT_FALSE(acting.may_read(one, "http://one.test/data.txt"));
        EXPECT_FALSE(acting.may_read(two, "http://two.test/data.txt"));
        EXPECT_FALSE(acting.may_request("file:///C:/secret.txt"));
        EXPECT_TRUE(acting.may_request("http://one.test/data.txt"));
        EXPECT_FALSE(acting.may_use(capability::host_methods));
    }
    EXPECT_TRUE(first.may_read(one, "http://one.test/data.txt"));
    EXPECT_TRUE(actor().may_read(one, "file:///C:/secret.txt"));
}

/// What a run that two servers' includes led to hands on is of neither origin, whichever led first: neither include's
/// code acts for what it made.
TEST(actor, hands_on_what_two_servers_led_to_as_neither_origin) {
    const documents pages;
    const actor first = code_of(pages.local, "http://one.test/a.htm");
    const actor second = code_of(pages.local, "http://two.test/b.htm");
    const origin neither = origin::least(origin::of_url("http://one.test/"), origin::of_url("http://two.test/"));
    for (const actor& acting : {actor::least(first, second), actor::least(second, first),
                                actor::least(code_of(pages.local), actor::least(first, second))}) {
        tool::string handed;
        {
            const actor_scope scope(acting);
            handed = handed_source(*pages.local, {});
        }
        EXPECT_EQ(source_origin(*pages.local, handed), neither) << handed;
        const tool::handle<dom::element> made = dom::create_element(html::tag::p);
        pages.local->child_list_append(*made);
        made->mark_markup_source(handed);
        EXPECT_FALSE(first.may_act_for(*made)) << handed;
        EXPECT_FALSE(second.may_act_for(*made)) << handed;
        EXPECT_TRUE(code_of(pages.local).may_act_for(*made)) << handed;
    }
    // One server's runs hand on that server's text, however many led.
    EXPECT_EQ(actor::least(first, code_of(pages.local, "http://one.test/c.htm")).code_url(), "http://one.test/c.htm");
}

/// What an element's markup says is of the least of the origins that made and wrote it, whichever came first: of two
/// servers, of neither. What made it still answers for it alone, so that its maker's code acts for it as before.
TEST(actor, takes_the_least_origin_of_what_made_and_wrote_an_element_in_any_order) {
    const documents pages;
    const std::string one = "http://one.test/a.htm", also_one = "http://one.test/b.htm", two = "http://two.test/c.htm";
    const origin neither = origin::least(origin::of_url(one), origin::of_url(two));
    const struct {
        std::string made_by;
        std::vector<std::string> written_by;
        origin says;
    } cases[] = {
        {one, {two}, neither},
        {two, {one}, neither},
        {"", {one, two}, neither},
        {"", {two, one}, neither},
        {one, {two, one}, neither},
        {one, {also_one}, origin::of_url(one)},
        {"", {one}, origin::of_url(one)},
        {one, {""}, origin::of_url(one)},
    };
    for (const auto& [made_by, written_by, says] : cases) {
        const tool::handle<dom::element> made = dom::create_element(html::tag::p);
        pages.local->child_list_append(*made);
        made->mark_markup_source(tool::string(made_by));
        html::attr atom = html::attr::src;
        for (const std::string& writer : written_by) {
            made->mark_written(atom, tool::string(writer));
            atom = html::attr::href;
        }
        const std::string what = made_by + " written by " + written_by.front();
        EXPECT_EQ(markup_origin(*made), says) << what;
        EXPECT_EQ(maker_origin(*made), source_origin(*pages.local, made_by)) << what;
        EXPECT_EQ(made->attribute_source(html::attr::src), tool::string(written_by.front())) << what;
        EXPECT_EQ(code_of(pages.local, made_by).may_act_for(*made), true) << what;
        // A copy answers the same.
        const tool::handle<dom::element> copy = made->clone();
        EXPECT_EQ(copy->markup_source(), made->markup_source()) << what;
        EXPECT_EQ(copy->maker_source(), made->maker_source()) << what;
    }
}

/// What remembers a run keeps no document that the run was for: the document goes when its last holder lets it go,
/// and a page made later is not taken for it.
TEST(actor, keeps_no_document_alive) {
    tool::handle<document> page = tool::make_handle<document>("file:///C:/page.htm");
    const int held = page->ref_count();
    const actor included = code_of(page, "http://one.test/code.htm");
    const actor led = actor::least(code_of(page), included);
    EXPECT_EQ(page->ref_count(), held);
    page->child_list_append(*dom::create_element(html::tag::p));
    EXPECT_TRUE(led.may_see(*page->child_at(0)));
    page = nullptr;
    const tool::handle<document> later = tool::make_handle<document>("file:///C:/page.htm");
    later->child_list_append(*dom::create_element(html::tag::p));
    EXPECT_FALSE(led.may_see(*later->child_at(0)));
    EXPECT_TRUE(code_of(later).may_see(*later->child_at(0)));
}

/// What served code changed is remembered by the view alone: handed down to the children restyled after it, gone once
/// their styles follow, and gone with an element that leaves the view before they do. Local code leaves no record.
TEST(actor, records_of_a_change_go_with_the_styles_that_follow_it_and_with_the_element) {
    test::page shown(".on { color: red; } .on p { color: blue; }",
                     "<div id=a><p>x</p><p>y</p></div><div id=hidden style='display: none'><p id=c>z</p></div>");
    dom::element& changed = shown["#a"];
    dom::element& hidden = shown["#c"];
    const ::view::cause_records& records = shown.view().causes;
    {
        const actor_scope local(actor(origin(), &shown.document()));
        changed.set_attribute(html::attr::class_, L"on");
    }
    EXPECT_EQ(records.size(), 0u);
    shown.flush();
    changed.set_attribute(html::attr::class_, L"");
    {
        const actor_scope served(actor(origin::of_url("http://one.test/"), &shown.document(), "http://one.test/a.css"));
        changed.set_attribute(html::attr::class_, L"on");
        hidden.set_attribute(html::attr::class_, L"on");
    }
    ASSERT_NE(changed.changed_by(), nullptr);
    EXPECT_FALSE(changed.changed_by()->may_use(capability::files));
    EXPECT_EQ(records.size(), 2u);
    shown.flush();
    EXPECT_EQ(changed.changed_by(), nullptr);
    EXPECT_EQ(changed.child_at(0)->changed_by(), nullptr);
    dom::element::detach(&hidden);
    EXPECT_EQ(records.size(), 0u);
}

/// A scope of code that opens while code acts is led to by it; one of nobody's, the user's input or the host's call,
/// starts afresh.
TEST(actor, scopes_of_code_are_led_to_by_the_code_around_them) {
    const documents pages;
    const actor_scope included(code_of(pages.local, "http://one.test/code.htm"));
    {
        const actor_scope local(code_of(pages.local));
        EXPECT_FALSE(actor::now().may_use(capability::files));
        EXPECT_TRUE(actor::is_narrowed_now());
        {
            const actor_scope user{actor()};
            EXPECT_TRUE(actor::now().may_use(capability::files));
            const actor_scope local_again(code_of(pages.local));
            EXPECT_TRUE(actor::now().may_use(capability::files));
            EXPECT_FALSE(actor::is_narrowed_now());
        }
        EXPECT_FALSE(actor::now().may_use(capability::files));
    }
}

} // namespace
} // namespace view
