/*
 * Runs character and block format commands through test_editor and compares the HTML that comes
 * out, where `|` marks the caret and `[` `]` the ends of the selection. Rows handed to
 * expect_edits hold a page, an edit and the expected page, and small helpers here build the edits.
 * Tests that need an undo count, the tree's outline or a computed alignment drive an editor
 * directly instead.
 */
#include "richtext/editing/formats.h"
#include "richtext/editing/movement.h"
#include "test_editor.h"

namespace test {
namespace {

using namespace richtext;

// The command tells only which group of formats is meant; the format itself goes along as its
// index in the document. tag::code uses toggle_format_b and any other tag toggle_format_a.
bool toggle(test_editor& subject, tag id) {
    const command code = id == tag::code ? command::toggle_format_b : command::toggle_format_a;
    return change_char_style(subject, code, subject.document()->format_index(id));
}

// The returned function runs after this call has ended, so it captures its own copy of the tags.
auto toggles(std::vector<tag> ids) {
    return [=](test_editor& subject) {
        for (const tag id : ids)
            toggle(subject, id);
    };
}

// The fold over the comma runs the commands from left to right on one editor, so a later command
// works on what an earlier one left. Their results are dropped.
auto blocks(auto... codes) {
    return [=](test_editor& subject) { (change_block_format(subject, codes), ...); };
}

TEST(character_formats, toggle_in_two_fields) {
    // Strong, em and code toggled in turn leave em within code: em takes the place of strong,
    // since both go by toggle_format_a, while code is kept beside em. A selection over two
    // paragraphs gets one element in each.
    expect_edits({
        {"<p>a[b</p><p>c]d</p>", toggles({tag::strong}), "<p>a[<strong>b</strong></p><p><strong>c]</strong>d</p>"},
        {"[a]", toggles({tag::strong, tag::strong}), "[a]"},
        {"[a]", toggles({tag::strong, tag::em, tag::code}), "[<code><em>a]</em></code>"},
        {"[<b>a</b>b]", [](test_editor& subject) { change_char_style(subject, command::clear_format_a); }, "[ab]"},
        {"<p>[ab]</p>",
         [](test_editor& subject) {
             // Redo has to bring back the selection as well as the markup, which is why the
             // expected page carries both brackets.
             toggle(subject, tag::strong);
             subject.history()->undo();
             subject.history()->redo();
         },
         "<p>[<strong>ab]</strong></p>"},
        {"<table><tr><td>[a</td><td>b]</td><td>c</td></tr></table>", toggles({tag::u}),
         "<table><tr><td><u>a</u></td><td><u>b</u></td><td>c</td></tr></table>"},
    });
}

TEST(character_formats, with_only_a_caret_apply_to_what_is_typed) {
    test_editor subject;
    // With nothing selected no text changes, so the result is false, yet the "a" typed next comes
    // out strong.
    EXPECT_FALSE(toggle(subject, tag::strong));
    subject.type(L"a");
    toggle(subject, tag::strong);
    subject.type(L"b");
    EXPECT_EQ(subject.html(), "<p><strong>a</strong>b</p>");
    // The two typed letters make up the two undo steps; toggling at a bare caret adds none of its
    // own.
    EXPECT_EQ(subject.undo_all(), 2);
}

TEST(block_formats, make_lists_and_indent) {
    using enum command;
    // A paragraph made into an item joins the lists of that kind on both sides of it. An item
    // given the kind of list it has stays as it is, while the other kind nests a new list.
    // Outdenting a middle item splits its list around a paragraph, and preformatted text takes
    // neither list nor indent.
    expect_edits({
        {"<p>[a</p><p>b]</p>", blocks(ordered_list), "<ol><li>[a</li><li>b]</li></ol>"},
        {"<ol><li>a</li></ol><p>b|</p><ol><li>c</li></ol>", blocks(ordered_list),
         "<ol><li>a</li><li>b|</li><li>c</li></ol>"},
        {"<ul><li>a|</li></ul>", blocks(unordered_list), "<ul><li>a|</li></ul>"},
        {"<ul><li>a|</li></ul>", blocks(ordered_list), "<ul><ol><li>a|</li></ol></ul>"},
        {"<p>[a</p><p>b]</p>", blocks(increase_indent), "<blockquote>[a<p>b]</p></blockquote>"},
        {"<ul><li>a</li><li>b|</li></ul>", blocks(increase_indent), "<ul><li>a</li><ul><li>b|</li></ul></ul>"},
        {"<ul><li>a</li><li>b|</li><li>c</li><li>d</li></ul>", blocks(decrease_indent),
         "<ul><li>a</li></ul><p>b|</p><ul><li>c</li><li>d</li></ul>"},
        {"<ul><li>[a</li><li>b]</li></ul>", blocks(decrease_indent), "<p>[a</p><p>b]</p>"},
        {"<pre>a|</pre>", blocks(ordered_list, increase_indent), "<pre>a|</pre>"},
        // Text that a quotation holds bare comes out of it as a paragraph, except into another quotation or a cell.
        {"<p>a|</p>", blocks(increase_indent, decrease_indent), "<p>a|</p>"},
        {"<blockquote>[a<p>b]</p></blockquote><p>c</p>", blocks(decrease_indent), "<p>[a</p><p>b]</p><p>c</p>"},
        {"<blockquote><blockquote>a|</blockquote></blockquote>", blocks(decrease_indent),
         "<blockquote>a|</blockquote>"},
        {"<table><tr><td><blockquote>a|</blockquote></td></tr></table>", blocks(decrease_indent),
         "<table><tr><td>a|</td></tr></table>"},
    });
}

TEST(block_formats, retag_and_preformat) {
    using enum command;
    // Preformatting joins the selected blocks into one, also when an item lies two lists deep.
    // Taking it back concerns only the caret's line: of a, b and c, b becomes a paragraph and the
    // lines around it stay as two blocks.
    expect_edits({
        {"<p>[a</p><p>b]</p><p>c</p>", blocks(heading_2), "<h2>[a</h2><h2>b]</h2><p>c</p>"},
        {"<p>a|</p>", blocks(anonymous_paragraph), "a|"},
        {"<p>[a</p><p>b]</p>", blocks(toggle_preformatted), "<pre>[ab]</pre>"},
        {"<pre>a\nb|\nc</pre>", blocks(toggle_preformatted), "<pre>a</pre><p>b|</p><pre>c</pre>"},
        {"<p>[a</p><ul><ul><li>b]</li></ul></ul>", blocks(toggle_preformatted), "<pre>[ab]</pre>"},
        {"<p class=x>a|</p>",
         [](test_editor& subject) {
             // Attributes passed along replace those of the same name on the retagged block, so
             // class x becomes y.
             dom::attribute_list attributes;
             attributes.set(html::attr::class_, L"y");
             change_block_format(subject, heading_1, &attributes);
         },
         "<h1 class=\"y\">a|</h1>"},
    });
}

TEST(block_formats, leave_a_grid_whole) {
    const char* table = "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>";
    for (const command code : {command::ordered_list, command::increase_indent, command::toggle_preformatted}) {
        test_editor subject(std::string("<p>x</p>") + table);
        // A selected row, and below it a caret at a row's end, lie on the grid itself and not in a
        // cell's text, so each command must refuse and return false.
        select_table_row(subject, subject.table(1), 0, false);
        EXPECT_FALSE(change_block_format(subject, code));
        subject.selection().set_caret(subject.at({1, 0}).end_position(), false, caret_lean::as_given);
        EXPECT_FALSE(change_block_format(subject, code));

        // This range starts in the paragraph and ends after the d of the last cell, so the command
        // has text to work on and succeeds.
        select_between(subject, {&subject.at({0}), 0}, {&subject.at({1, 1, 1, 0}), 1});
        EXPECT_TRUE(change_block_format(subject, code));
        // The searched text stops just inside the last cell: three cells must keep their bare
        // text, while what happens to d is left open.
        EXPECT_NE(subject.outline().find("table[tr[td[(a)] td[(b)]] tr[td[(c)] td["), std::string::npos);
        subject.expect_reversible();
    }
}

TEST(block_formats, survive_the_copies_that_other_undos_make) {
    // The typed newline splits off b, which is retagged and put in a list before it is made
    // strong. Each step builds on the elements that the one before it left, so undoing has to pass
    // back through all of them.
    test_editor subject("<p>a|b</p>");
    subject.type(L"\n");
    change_block_format(subject, command::heading_1);
    change_block_format(subject, command::unordered_list);
    move_caret(subject, caret_move::right, true);
    toggle(subject, tag::strong);
    EXPECT_EQ(subject.html(), "<p>a</p><ul><li><strong>b</strong></li></ul>");
    subject.expect_reversible();
}

TEST(block_formats, align_and_take_it_back) {
    test_editor subject("<p>[a</p><blockquote>b</blockquote><p>c]</p>");
    // The element is looked up anew on each call, so no reference is held across an undo or redo.
    // Child 1 is the quotation, a container in the middle of the selection.
    const auto alignment = [&] { return subject.at({1}).horizontal_alignment(); };
    change_block_format(subject, command::align_right);
    EXPECT_EQ(alignment(), css::alignment::right);
    subject.undo_all();
    EXPECT_EQ(alignment(), css::alignment::left);
    subject.redo_all();
    EXPECT_EQ(alignment(), css::alignment::right);
    // Giving the alignment that the blocks already have takes it off again.
    change_block_format(subject, command::align_right);
    EXPECT_EQ(alignment(), css::alignment::left);
}

} // namespace
} // namespace test
