/*
 * Builds small element trees, by hand with create_element or from markup through test::page,
 * changes them, and checks what they then answer: text, markup, order, depth, state and caret
 * positions. Tests by hand work on the child list and the text directly; tests on a page also
 * involve the style sheet and the queue of updates, and read the outcome with text_of or html_of.
 * A position in a text is a bookmark of an element and an offset, in which a child element takes
 * one place among the characters. The walker, the word search and the range writer rest on that
 * count.
 */
#include "dom/bookmark.h"
#include "dom/html_writer.h"
#include "dom/text_block.h"
#include "support/page.h"
#include "tool/text_sink.h"

#include <gtest/gtest.h>

namespace {

using dom::bookmark;
using dom::create_element;
using dom::element;
using dom::element_state;
using html::attr;
using html::tag;
using test::page;

TEST(attributes, read_as_numbers_in_any_base) {
    // A leading 0 makes the text octal, so 010 is 1 * 8 + 0 = 8, and a blank in front or a percent
    // sign behind the digits does no harm. Letters behind the digits, or no digits, give the
    // fallback. The valid -5 shows that a negative number is not itself taken for a failure.
    const std::pair<const wchar_t*, int> cases[] = {{L"010", 8},   {L"0x1F", 31}, {L" 12", 12}, {L"-5%", -5},
                                                    {L"12px", -1}, {L"", -1},     {L"%", -1}};
    for (const auto& [text, number] : cases) {
        dom::attribute_list list;
        list.set(attr::size, text);
        EXPECT_EQ(list.get_int(attr::size, -1), number) << text;
    }
}

TEST(attributes, keep_their_order_and_drive_the_state_of_being_disabled) {
    const auto box = create_element(tag::div);
    box->set_attribute(attr::id, L"a");
    EXPECT_TRUE(box->set_attribute(attr::disabled, L"false"));
    // The atom made from "ID" equals attr::id, so this replaces the text in slot 0. The text
    // "false" set above switches nothing off: that disabled is present is what counts.
    box->set_attribute(dom::attribute_name_atom("ID"), L"b");
    EXPECT_EQ(box->attributes[0].text, L"b");
    EXPECT_TRUE(box->is_disabled());

    dom::attribute_list others;
    others.set(attr::readonly, L"");
    // The new list replaces the old one and the state follows it: disabled goes with its
    // attribute, and read_only comes even from an empty text.
    box->set_attributes(others);
    EXPECT_EQ(box->state, element_state::read_only);
}

TEST(attributes, are_found_by_id_in_document_order_below_the_start) {
    page page("", "<div id=a><p>x</p><p id=b>y</p></div><p id=b>z</p>");
    element& outer = page["#a"];
    EXPECT_EQ(outer.find_by_id(L"a", false), nullptr);
    // The second argument says whether the start itself may match. The later paragraph with id b
    // lies outside the start and must not be found from it.
    EXPECT_EQ(outer.find_by_id(L"a", true), &outer);
    EXPECT_EQ(outer.find_by_id(L"b", false), outer.child_at(1));
    // An empty id matches an element that has none, here the first paragraph.
    EXPECT_EQ(outer.find_by_id(L"", false), outer.child_at(0));
}

/// An element remembers who wrote an attribute only where that differs from what it answers anyway: the document's
/// own code writing over its own markup leaves the element as markup made it.
TEST(attributes, remember_only_writers_that_differ_from_the_markup) {
    const tool::string served = "http://one.test/code.htm";
    const auto made = create_element(tag::div), own = create_element(tag::div), foreign = create_element(tag::div);
    // An empty source stands for the document's own code, so this write leaves nothing that tells
    // the element from an untouched one.
    own->mark_written(attr::src, {});
    EXPECT_TRUE(own->has_markup_sources_of(*made));
    EXPECT_EQ(own->attribute_source(attr::src), "");

    foreign->mark_written(attr::src, served);
    EXPECT_EQ(foreign->attribute_source(attr::src), served);
    EXPECT_EQ(foreign->markup_source(), served);
    // The document's own code then writes over what served code wrote, which the element would not answer.
    foreign->mark_written(attr::src, {});
    EXPECT_EQ(foreign->attribute_source(attr::src), "");
    // href was never marked by itself. It answers with the markup source that the first foreign
    // write gave to the whole element, which is why src needs a record of its own to answer with
    // an empty source.
    EXPECT_EQ(foreign->attribute_source(attr::href), served);
}

TEST(element_factory, makes_the_class_of_the_tag) {
    page page("", "<p>a</p>");
    // An element made with another one as second argument gets uid 0 and is not attached to
    // anything. Without that argument, as below, uids count up.
    const auto row = create_element(tag::tr, &page["p"]);
    EXPECT_EQ(row->uid, 0);
    EXPECT_EQ(row->parent, nullptr);
    EXPECT_EQ(row->tag, tag::tr);
    // A tag number without a class of its own still yields an element, a text block.
    EXPECT_TRUE(create_element(static_cast<tag>(5000))->is_text_block());

    const auto first = create_element(tag::div), second = create_element(tag::div);
    EXPECT_GT(first->uid, 1);
    // Holds only while nothing else creates an element between the two declarators, which run from
    // left to right.
    EXPECT_EQ(second->uid, first->uid + 1);
    EXPECT_EQ(first->index, -1);
}

TEST(element_tree, appends_what_is_inserted_beyond_the_end_and_moves_within_a_parent) {
    page page("", "<div><p#a>a</p><p#b>b</p><p#c>c</p></div>");
    element& list = page["div"];
    // A move within the same parent: a leaves slot 0, and the index 9, beyond the end, becomes the
    // last slot, which gives b, c, a.
    EXPECT_TRUE(element::insert_child(&list, 9, &page["#a"]));
    EXPECT_EQ(page.text_of("div"), "b\r\nc\r\na");
    EXPECT_TRUE(element::insert_child(&list, 0, &page["#c"]));
    EXPECT_EQ(page.text_of("div"), "c\r\nb\r\na");
    // The index kept in each child must match its slot after both moves.
    for (int i = 0; i < list.child_count(); ++i)
        EXPECT_EQ(list.child_at(i)->index, i);

    const auto added = create_element(tag::p);
    // Returns the slot really used: three children hold 0 to 2, so 99 becomes 3.
    EXPECT_EQ(list.child_list_insert(*added, 99), 3);
    EXPECT_EQ(added->index, 3);
    EXPECT_TRUE(list.child_list_remove(*added));
    EXPECT_EQ(added->parent, nullptr);
    // Removal clears the parent but leaves the old index, so the parent, not the index, tells
    // whether an element is attached. The second removal fails for that reason.
    EXPECT_EQ(added->index, 3);
    EXPECT_FALSE(list.child_list_remove(*added));
}

TEST(element_tree, queues_nothing_when_an_empty_text_empties_nothing) {
    page page("", "<div></div><p>a</p>");
    // Empties the queue of what loading put there; otherwise the check for no updates would count
    // those too.
    page.flush();
    // Setting an empty text on an empty element still succeeds; success does not mean that
    // something was queued.
    EXPECT_TRUE(page["div"].set_text(L""));
    EXPECT_TRUE(page.view().updates.empty());
    EXPECT_TRUE(page["p"].set_text(L""));
    EXPECT_FALSE(page.view().updates.empty());
    EXPECT_EQ(page.text_of("p"), "");
}

TEST(element_tree, loads_paints_and_closes_deep_and_wide_markup) {
    std::string deep;
    for (int i = 0; i < 100'000; ++i)
        deep += "<div>";
    {
        // The page lives in a block of its own, so the deep tree is torn down before the wide one
        // is built. Markup nested 100,000 deep has to end up within max_tree_depth, or code that
        // recurses by depth could exhaust the stack.
        page page("", deep + "x");
        EXPECT_LE(page.all("div").back()->depth(), dom::max_tree_depth);
        page.paint();
    }

    std::string wide = "<p>";
    for (int i = 0; i < 7000; ++i)
        wide += "<b>x</b>";
    page page("", wide + "</p>");
    EXPECT_EQ(page["p"].child_count(), 7000);
    EXPECT_EQ(page.text_of("p"), std::string(7000, 'x'));
}

TEST(element_tree, inserts_into_text_at_a_text_position) {
    page page("", "<p>x<b>A</b>y<i>B</i></p>");
    const auto inserted = create_element(tag::u);
    inserted->set_text(L"N");
    // The text positions are x 0, b 1, y 2 and i 3, so position 2 puts u between b and y.
    ASSERT_TRUE(element::insert_child(&page["p"], 2, inserted));
    EXPECT_EQ(page.html_of("p"), "x<b>A</b><u>N</u>y<i>B</i>");

    ASSERT_TRUE(element::insert_child(&page["p"], 0, &page["i"]));
    element::detach(&page["b"]);
    EXPECT_EQ(page.html_of("p"), "<i>B</i>x<u>N</u>y");
    // The index counts child elements only: i is 0 and u is 1, though the x between them puts u at
    // text position 2.
    EXPECT_EQ(inserted->index, 1);
}

TEST(element_tree, refuses_what_would_break_it) {
    page page("", "<div#outer><div#inner><p>a</p></div></div><table><tr><td>c</td></tr></table>");
    const std::string before = page.html_of("body");
    // The three refusals here and below cover an ancestor put into its descendant, an element put
    // into itself, and a table or row given a child that does not belong there.
    EXPECT_FALSE(element::insert_child(&page["#inner"], 0, &page["#outer"]));
    EXPECT_FALSE(element::insert_child(&page["#inner"], 0, &page["#inner"]));
    EXPECT_FALSE(element::insert_child(&page["table"], 0, &page["#inner"]));
    EXPECT_FALSE(element::insert_child(&page["tr"], 0, &page["#inner"]));
    // A refusal must come before anything is detached, or #inner would be missing from its old
    // place.
    EXPECT_EQ(page.html_of("body"), before);
}

TEST(element_tree, grows_no_deeper_than_the_limit) {
    page page("", "");
    element* deepest = &page["body"];
    while (true) {
        const auto next = create_element(tag::div);
        // The refusal at the limit is what ends this loop. The depth must then equal the limit
        // exactly, so neither an early nor a late refusal passes.
        if (!element::insert_child(deepest, 0, next))
            break;
        deepest = next;
    }
    EXPECT_EQ(deepest->depth(), dom::max_tree_depth);
    page.paint();
}

TEST(element_tree, keeps_every_child_of_a_long_text_and_no_false_one) {
    const auto paragraph = create_element(tag::p);
    // The private use area from U+E000 to U+F8FF has 6400 code units, fewer than these 7000
    // children.
    for (int i = 0; i < 7000; ++i) {
        const auto child = create_element(tag::b);
        child->append_char(L'x');
        paragraph->child_list_append(*child);
    }
    // Both ends of that area come in as plain text, one at the end and one at the front. They read
    // back as question marks and not as children; set_text below keeps the same rule.
    paragraph->append_text_run(L"\xE000");
    paragraph->insert_char(0xF8FF, 0);
    EXPECT_EQ(paragraph->inner_text(), L"?" + std::wstring(7000, L'x') + L"?");

    paragraph->set_text(L"\xE005");
    EXPECT_EQ(paragraph->inner_text(), L"?");
}

TEST(element_tree, appends_a_piece_of_its_own_text) {
    const auto paragraph = create_element(tag::p);
    // The source is the text of the very element that grows, so it must stay intact until it is
    // copied. Four doublings turn 2 characters into 2 * 2^4 = 32.
    paragraph->append_text_run(L"ab");
    for (int i = 0; i < 4; ++i)
        paragraph->append_text_run(paragraph->text());
    EXPECT_EQ(paragraph->text(), L"abababababababababababababababab");
}

TEST(element_tree, clones_content_but_not_identity_or_passing_state) {
    page page("", "<div#a><p>x<b>y</b></p><hr></div>");
    element& original = page["#a"];
    // Of these three only checked belongs to the content; hover and busy describe a passing moment
    // and must not reach the copy.
    original.state |= element_state::hover | element_state::checked | element_state::busy;
    // Gives the original an inline style, so that its absence in the copy means something.
    original.set_style_text("width", L"5px");

    const auto copy = original.clone();
    EXPECT_EQ(test::outline_of(*copy), test::outline_of(original));
    EXPECT_NE(copy->uid, original.uid);
    EXPECT_EQ(copy->state, element_state::checked);
    EXPECT_FALSE(copy->parent || copy->inline_style());
}

TEST(element_tree, moves_children_and_leaves_their_slots_empty) {
    page page("", "<div#from><p>a</p><p>b</p><p>c</p></div><div#to><p>z</p></div>");
    element &from = page["#from"], &to = page["#to"];
    // Takes slots 1 up to 9, cut to the end at 3, so b and c move in front of z. The source keeps
    // its count of 3 with two empty slots, and next_sibling has to cope with them.
    EXPECT_EQ(to.move_children_from(0, from, 1, 9), 2);
    EXPECT_EQ(to.inner_text(), L"b\r\nc\r\nz");
    EXPECT_EQ(from.child_count(), 3);
    EXPECT_EQ(from.child_at(0)->next_sibling(), nullptr);
    EXPECT_EQ(dom::common_ancestor(from.child_at(0), to.child_at(2)), &page["body"]);
    // The common ancestor of an element with itself is its parent, not the element.
    EXPECT_EQ(dom::common_ancestor(&to, &to), &page["body"]);
}

TEST(element_tree, transforms_text_that_is_set_later) {
    page page("p{text-transform:uppercase} p.plain{text-transform:none}", "<p>one</p>");
    page["p"].set_text(L"two");
    EXPECT_EQ(page.text_of("p"), "TWO");
    // Turning the transform off brings back the lower case, so the text as it was set must outlive
    // its transformation.
    page["p"].set_attribute(attr::class_, L"plain");
    EXPECT_EQ(page.text_of("p"), "two");
}

TEST(script_element, has_its_text_or_the_json_in_it_as_value) {
    page page("", "<script#a type='text/json'>[1,2]</script><script#b>[1,2]</script>");
    // Only the script typed as JSON is parsed, into an array of 2 items; the other yields its
    // source as a string.
    EXPECT_EQ(page.value_of("#a").item_count(), 2);
    EXPECT_EQ(page.value_of("#b"), tool::value(L"[1,2]"));
}

TEST(position_walker, visits_each_position_once_in_both_directions) {
    page page("", "<p>a<b>c</b>d</p>");
    element *p = &page["p"], *b = &page["b"];
    // Offset -1 lies before the content, and the offset equal to the length closes it. In p, a is
    // 0, b is 1, d is 2 and 3 closes, so the walk enters b after {p, 1} and returns at {p, 2}.
    dom::position_walker walker(*p, true);
    std::vector<bookmark> met;
    for (; walker.position(); walker.next())
        met.push_back(walker.position());
    EXPECT_TRUE((met == std::vector<bookmark>{{p, -1}, {p, 0}, {p, 1}, {b, -1}, {b, 0}, {b, 1}, {p, 2}, {p, 3}}));

    met.clear();
    // After to_end the first prev gives the closing position of p. Going back, {b, 1} is not met,
    // so 7 positions come instead of 8.
    for (walker.to_end(); walker.prev();)
        met.push_back(walker.position());
    EXPECT_TRUE((met == std::vector<bookmark>{{p, 3}, {p, 2}, {b, 0}, {b, -1}, {p, 1}, {p, 0}, {p, -1}}));

    walker.set_position({b, 0});
    // next_stop passes over {b, 1} in the same way.
    EXPECT_TRUE(walker.next_stop() == (bookmark{p, 2}));
}

TEST(bookmarks, step_to_the_closing_position_once) {
    page page("", "<div><p>a</p><p>b</p></div><hr style='width:100px;height:4px'>");
    element& list = page["div"];
    // Offsets 0 and 1 are the two paragraphs and 2 closes the list. A step beyond either end
    // returns false.
    bookmark place{&list, 1};
    EXPECT_TRUE(list.step_forward(place));
    EXPECT_TRUE(place == (bookmark{&list, 2}));
    EXPECT_FALSE(list.step_forward(place));
    place = {&list, 1};
    EXPECT_TRUE(list.step_back(place));
    EXPECT_FALSE(list.step_back(place));
    EXPECT_TRUE(list.end_bookmark() == (bookmark{&list, 2}));

    element& rule = page["hr"];
    page.flush();
    // A rule has no content but two positions, before and after. They part at half its width of
    // 100, so 49 gives 0 and 50 gives 1.
    EXPECT_TRUE(rule.find_positioned_at(page.view(), {50, 1}) == (bookmark{&rule, 1}));
    EXPECT_TRUE(rule.find_positioned_at(page.view(), {49, 1}) == (bookmark{&rule, 0}));
    // The caret is 2 wide, so at the closing position it starts at 100 - 2 = 98 to stay within the
    // rule.
    EXPECT_EQ(rule.caret_rect(page.view(), {&rule, 1}), gfx::rect({98, 0}, {2, 4}));
    EXPECT_EQ(rule.caret_rect(page.view(), {&rule, 0}), gfx::rect({0, 0}, {2, 4}));
}

TEST(position_walker, finds_the_start_of_a_word) {
    page page("", "<p>one two, three</p>");
    // From the start of a word the search goes on to the word before: 4 gives 0, and 9 passes the
    // blank and the comma to reach 4. At 0 it stays, and from the end at 14 it finds "three" at 9.
    const std::pair<int, int> cases[] = {{6, 4}, {4, 0}, {9, 4}, {0, 0}, {14, 9}};
    for (const auto& [from, to] : cases) {
        dom::position_walker walker(page["p"], false);
        walker.set_position({&page["p"], from});
        EXPECT_EQ(walker.word_start([](wchar_t unit) { return tool::is_alpha(unit); }).offset, to) << from;
    }
}

TEST(html_writer, writes_markup_and_text) {
    const struct {
        const char *source, *markup, *text;
    } cases[] = {
        {"<div id='x' class='y'><p>a&lt;b<br>c</p><p>d</p></div>",
         "\r\n<div id=\"x\"  class=\"y\" >\r\n\t<p>a&lt;b<br/>c</p>\r\n\t<p>d</p>\r\n</div>", "a<b\r\nc\r\nd"},
        {"<p title='a&nbsp;&quot;'>b&nbsp;<img></p>", "\r\n<p title=\"a&nbsp;&quot;\" >b&nbsp;<img/></p>", "b "},
        {"<pre>a\nb</pre>", "\r\n<pre>\r\na\r\nb\r\n</pre>", "a\r\nb"},
    };
    for (const auto& [source, markup, text] : cases) {
        page page("", source);
        // The second argument asks for line breaks and tabs. They belong to the markup alone, so
        // the text is checked apart.
        EXPECT_EQ(page.html_of("body > *", true), markup);
        EXPECT_EQ(page.text_of("body > *"), text);
    }
}

TEST(html_writer, keeps_words_apart_across_a_line_feed) {
    const auto paragraph = create_element(tag::p);
    paragraph->append_text_run(L"a\nb");
    tool::ustring_sink sink;
    paragraph->write_markup(sink, false);
    EXPECT_EQ(sink.text(), L"a b");
}

TEST(html_writer, wraps_a_range_in_the_tags_around_it) {
    page page("", "<p>abcdef<b>gh</b></p>");
    element *p = &page["p"], *b = &page["b"];
    // Ends are exclusive: 2 to 5 gives c, d and e. In the second case the end lies inside b, so
    // the end marker precedes the closing tag. The two comments are the markers of the HTML
    // clipboard format of Windows.
    const struct {
        bookmark start, end;
        const wchar_t* fragment;
    } cases[] = {
        {{p, 2}, {p, 5}, L"\r\n<p><!--StartFragment-->cde<!--EndFragment--></p>"},
        {{p, 5}, {b, 1}, L"<!--StartFragment-->f<b>g<!--EndFragment--></b>"},
    };
    for (const auto& [start, end, fragment] : cases) {
        tool::ustring_sink sink;
        dom::html_writer::write_range_fragment(sink, start, end);
        EXPECT_EQ(sink.text(), fragment);
    }
}

} // namespace
