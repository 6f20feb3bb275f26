/*
 * Feeds key strings to test_editor and compares the marked HTML that comes out. Tables of cases go
 * through expect_edits(), which also undoes and redoes each edit, so that a row tests the history
 * along with the edit. Tests that look at single undo steps, at compositions or at what the host
 * hears build an editor of their own and drive its history and selection directly.
 */
#include "richtext/editing/deletion.h"
#include "richtext/editing/formats.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/typing.h"
#include "test_editor.h"

namespace test {
namespace {

using namespace richtext;

auto keys(const wchar_t* typed) {
    // Captures the pointer and not the text, so the text must outlive the edit, as a string
    // literal does.
    return [=](test_editor& subject) { subject.type(typed); };
}

TEST(typing, replaces_the_selection_and_splits_paragraphs) {
    // '\r' breaks the line within its paragraph, '\n' starts a new one. In a list or quotation the
    // second '\n' meets the empty paragraph that the first one made and moves it out, so "\n\nb"
    // puts "b" after the list.
    expect_edits({
        {"<p>a|d</p>", keys(L"bc"), "<p>abc|d</p>"},
        {"<p>a[b</p><p>c]d</p>", keys(L"x"), "<p>ax|d</p>"},
        {"<p>a|b</p>", keys(L"\r"), "<p>a<br/>|b</p>"},
        {"<p>ab|cd</p>", keys(L"\n"), "<p>ab</p><p>|cd</p>"},
        {"<p>a[bc]de</p>", keys(L"\n"), "<p>a</p><p>|de</p>"},
        {"<ul><li>a|</li></ul>", keys(L"\nb"), "<ul><li>a</li><li>b|</li></ul>"},
        {"<ul><li>a|</li></ul>", keys(L"\n\nb"), "<ul><li>a</li></ul><p>b|</p>"},
        {"<blockquote><p>a|</p></blockquote>", keys(L"\n\nb"), "<blockquote><p>a</p></blockquote><p>b|</p>"},
        {"<p>a|</p><hr>",
         [](test_editor& subject) {
             // The caret leaves the paragraph for the rule, a place that no '|' in text can show.
             // Enter there opens a paragraph after the rule.
             move_caret(subject, caret_move::right);
             subject.type(L"\nb");
         },
         "<p>a</p><hr/><p>b|</p>"},
    });
}

TEST(typing, deletes_characters_breaks_and_empty_blocks) {
    // Where two keys follow each other, the first often empties a block and the second removes it:
    // from "b|" between "a" and "c", "\b\b" ends after "a" and "\b\x7F" before "c". The emoji take
    // two UTF-16 units each, yet one key must take a whole one. The last paragraph of a document
    // stays even when Backspace finds it empty.
    expect_edits({
        {"<p>ab|cd</p>", keys(L"\b\x7F"), "<p>a|d</p>"},
        {"<p>ab</p><p>|cd</p>", keys(L"\b"), "<p>ab|cd</p>"},
        {"<h1>ab|</h1><p>cd</p>", keys(L"\x7F"), "<h1>ab|cd</h1>"},
        {"<p>|a</p>", keys(L"\b"), "<p>|a</p>"},
        {"<p>a\U0001F600|\U0001F600b</p>", keys(L"\b\x7F"), "<p>a|b</p>"},
        {"<p>a<img src='x.png'>|b</p>", keys(L"\b"), "<p>a|b</p>"},
        {"<p>a</p><p>b|</p><p>c</p>", keys(L"\b\b"), "<p>a|</p><p>c</p>"},
        {"<p>a</p><p>b|</p><p>c</p>", keys(L"\b\x7F"), "<p>a</p><p>|c</p>"},
        {"<p>a</p><ul><li>b|</li></ul>", keys(L"\b\b"), "<p>a|</p>"},
        {"<p>a</p><hr><p>|b</p>", keys(L"\b\b"), "<p>a|</p><p>b</p>"},
        {"<p>a|</p>", keys(L"\b\bb"), "<p>b|</p>"},
        {"<p>a[b</p><ul><li>c</li><li>d]e</li></ul>", keys(L"\b"), "<p>a|e</p>"},
    });
}

// The edges of a list or a quotation stand between two paragraphs as a paragraph break does.
TEST(typing, joins_a_paragraph_to_a_list_or_quotation_beside_it) {
    // The block that comes first decides the form of the joined text, whichever key joins them: a
    // list item takes in the quotation's "c" and stays an item. With a nested list it is the
    // innermost last item that takes the text. In the table case, the "y" shows that Delete left
    // the caret where it was.
    expect_edits({
        {"<ol><li>a</li><li>b</li></ol><p>|c</p>", keys(L"\b"), "<ol><li>a</li><li>b|c</li></ol>"},
        {"<ol><li>a</li><li>b|</li></ol><p>c</p>", keys(L"\x7F"), "<ol><li>a</li><li>b|c</li></ol>"},
        {"<ul><li>a</li><ul><li>b</li></ul></ul><p>|c</p>", keys(L"\b"), "<ul><li>a</li><ul><li>b|c</li></ul></ul>"},
        {"<blockquote><p>a|</p></blockquote><p>c</p>", keys(L"\x7F"), "<blockquote><p>a|c</p></blockquote>"},
        {"<ul><li>a</li></ul><blockquote><p>|c</p></blockquote>", keys(L"\b"), "<ul><li>a|c</li></ul>"},
        // A table is no such edge.
        {"<ul><li>a|</li></ul><table><tr><td>x</td></tr></table>", keys(L"\x7Fy"),
         "<ul><li>ay|</li></ul><table><tr><td>x</td></tr></table>"},
    });
}

TEST(typing, joins_nothing_across_a_cell_border) {
    // In the second case the first Backspace takes "a"; the other two keys find the cell empty and
    // must leave it and its neighbour as they are.
    expect_edits({
        {"<table><tr><td>a</td><td>|b</td></tr></table>", keys(L"\b"), "<table><tr><td>a</td><td>|b</td></tr></table>"},
        {"<table><tr><td>a|</td><td>b</td></tr></table>", keys(L"\b\b\x7F"),
         "<table><tr><td>|</td><td>b</td></tr></table>"},
    });
}

// A selection that runs into a table or out of it loses every character, and what is left of the table keeps its grid.
TEST(typing, deletes_all_of_a_selection_that_runs_into_a_table) {
    const char* two_rows = "<table><tr><td>c1</td><td>c2</td></tr><tr><td>c3</td><td>c4</td></tr></table>";
    const auto with = [&](const char* before, const char* after) { return std::string(before) + two_rows + after; };
    // The bracket is put in by replacing a cell's text in the finished HTML: "c3]" ends the
    // selection after that text, "c]3" inside it. The strings have names because an edit_case
    // holds bare pointers, which must stay valid until expect_edits() returns.
    const std::string into = with("<p>before[</p>", "").replace(with("<p>before[</p>", "").find("c3"), 2, "c3]");
    const std::string partly = with("<p>be[fore</p>", "").replace(with("<p>be[fore</p>", "").find("c3"), 2, "c]3");
    const std::string out_of = with("", "<p>af]ter</p>").replace(with("", "<p>af]ter</p>").find("c2"), 2, "c[2");
    const std::string whole = "<p>a[b</p>" + std::string(two_rows) + "<p>c]d</p>";
    const std::string from_first_cell =
        std::string(two_rows).replace(std::string(two_rows).find("c1"), 2, "[c1") + "<p>after]</p>";
    // In the first case the top row lies wholly inside the selection and goes. The cell of c3
    // loses its text but stays, because c4 beside it keeps the row. A table that is covered from
    // end to end goes altogether, and the paragraphs around it join.
    expect_edits({
        {into.c_str(), keys(L"\b"), "<p>before|</p><table><tr><td></td><td>c4</td></tr></table>"},
        {partly.c_str(), keys(L"x"), "<p>bex|</p><table><tr><td>3</td><td>c4</td></tr></table>"},
        {out_of.c_str(), keys(L"\x7F"), "<table><tr><td>c1</td><td>c|</td></tr></table><p>ter</p>"},
        {whole.c_str(), keys(L"\b"), "<p>a|d</p>"},
        {from_first_cell.c_str(), keys(L"x"), "<p>x|</p>"},
    });
}

// A row's end holds nothing: a selection that ends there takes the row's text, and one that starts there what follows.
TEST(typing, deletes_a_selection_to_or_from_a_row_end_as_one_that_ends_at_its_text) {
    const char* two_rows = "<table><tr><td>c1</td><td>c2</td></tr><tr><td>c3</td><td>c4</td></tr></table>";
    // Starts after "k" and extends to the end of the first row. So "lmnop", c1 and c2 go, the
    // emptied cells stay, and "x" lands after "k".
    const auto to_row_end = [](test_editor& subject) {
        move_caret(subject, caret_move::right);
        move_caret(subject, caret_move::line_down, true);
        subject.type(L"x");
    };
    const auto from_last_row_end = [](test_editor& subject) {
        // The path {0, 1} is the table's second row, and its end lies behind the text of c4, which
        // must survive.
        subject.selection().set_caret(subject.at({0, 1}).end_position());
        move_caret(subject, caret_move::document_end, true);
        subject.type(L"\b");
    };
    // The temporary strings behind c_str() live until this whole statement ends, and so through
    // the call.
    expect_edits({
        {(std::string("<p>abcdefghij|klmnop</p>") + two_rows).c_str(), to_row_end,
         "<p>abcdefghijkx|</p><table><tr><td></td><td></td></tr><tr><td>c3</td><td>c4</td></tr></table>"},
        {(std::string(two_rows) + "<p>after</p>").c_str(), from_last_row_end,
         "<table><tr><td>c1</td><td>c2</td></tr><tr><td>c3</td><td>c4</td></tr></table><p>| </p>"},
    });
}

TEST(typing, deletes_a_table_that_is_selected_whole) {
    test_editor subject("<table><tr><td>[a</td><td>b]</td></tr></table>");
    EXPECT_TRUE(delete_char(subject, true));
    EXPECT_EQ(subject.outline(), "p()");
    subject.expect_reversible();
    // The check above ended with a redo, so there is a deletion to take back. It must bring back
    // the selection of both cells, not only the table.
    subject.history()->undo();
    EXPECT_EQ(subject.selection().selected_cells().size(), 2u);
}

TEST(typing, types_in_place_of_a_selection_that_starts_past_a_list) {
    test_editor subject("<ul><li>a</li></ul><p>bc</p><hr>");
    // As a document of its own may have it: no move of the caret ends past a list.
    subject.selection().set_caret(subject.at({0}).end_position(), false, caret_lean::as_given);
    // Child 2 is the rule, so the selection covers the paragraph and the rule. With both gone only
    // the list is left, and "x" joins the "a" of its last item.
    subject.selection().set_caret(subject.at({2}).end_position(), true, caret_lean::as_given);
    EXPECT_TRUE(insert_char(subject, L'x'));
    EXPECT_EQ(subject.outline(), "ul[li(ax)]");
    subject.expect_reversible();
}

TEST(history, takes_a_word_back_at_a_time_and_says_when_it_is_empty) {
    test_editor subject;
    std::vector<bool> reports;
    subject.on_modified = [&](bool modified) { reports.push_back(modified); };
    // Makes two steps, "ab" with its space and then "cd". The single undo takes "cd", which leaves
    // one step for undo_all() and two for redo_all().
    subject.type(L"ab cd");
    subject.history()->undo();
    EXPECT_EQ(subject.marked(), "<p>ab&nbsp;|</p>");
    EXPECT_EQ(subject.undo_all(), 1);
    EXPECT_EQ(subject.marked(), "|");
    EXPECT_EQ(subject.redo_all(), 2);
    EXPECT_EQ(subject.marked(), "<p>ab cd|</p>");
    // Reports come when the state changes, not with each step: true at the first key, false when
    // the last step is undone, true at the first redo. The undo of "cd" alone reports nothing.
    EXPECT_EQ(reports, (std::vector{true, false, true}));
}

TEST(history, selects_again_what_typing_replaced) {
    test_editor subject("<p>a[bc]d</p>");
    // The removal of "bc" and both keys count as one step, so one undo is enough to restore text
    // and selection.
    subject.type(L"xy");
    EXPECT_EQ(subject.undo_all(), 1);
    EXPECT_EQ(subject.marked(), "<p>a[bc]d</p>");
}

TEST(history, forgets_what_was_undone_when_a_word_goes_on) {
    test_editor subject;
    subject.type(L"ab\n");
    subject.history()->undo();
    // With the paragraph break undone, "c" continues the word "ab". It joins that word's step,
    // hence the single undo below, and must still discard the break that could have been redone.
    subject.type(L"c");
    EXPECT_FALSE(subject.history()->can_redo());
    EXPECT_EQ(subject.undo_all(), 1);
}

TEST(history, lets_the_host_load_another_document_when_it_hears_of_the_first_edit) {
    // One key for each of insert_char(), break_paragraph() and delete_char(), since each has to
    // cope with this by itself.
    for (const wchar_t* typed : {L"x", L"\n", L"\b"}) {
        test_editor subject("<p>a|b</p>");
        // Runs in the middle of the edit that it hears of. The key must then leave no trace in the
        // new document, neither in its text nor in its history.
        subject.on_modified = [&](bool) { subject.load("<p>new|</p>"); };
        subject.type(typed);
        EXPECT_EQ(subject.marked(), "<p>new|</p>");
        EXPECT_FALSE(subject.has_history());
    }
}

TEST(composition, stays_out_of_the_history_and_takes_no_other_text_with_it) {
    test_editor subject("<p>ab|cd</p>");
    show_composition(subject, L"x");
    // Replaces the "x" shown before: the result has "xyz", not "xxyz".
    show_composition(subject, L"xyz");
    EXPECT_EQ(subject.marked(), "<p>abxyz|cd</p>");
    // The position is taken while "xyz" still stands in the paragraph. When "e" is typed the
    // composition is gone, and the caret must still be at the end.
    subject.selection().set_caret(subject.at({0}).end_position());
    subject.type(L"e");
    EXPECT_EQ(subject.marked(), "<p>abcde|</p>");

    show_composition(subject, L"xy");
    // The composition goes and the move counts from the "e" before it, so the caret passes one
    // character of real text.
    move_caret(subject, caret_move::left);
    EXPECT_EQ(subject.marked(), "<p>abcd|e</p>");
    show_composition(subject, L"xy");
    // Takes away the composition on show as well as the typed "e", the only step in the history.
    subject.undo_all();
    EXPECT_EQ(subject.marked(), "<p>abcd|</p>");
}

TEST(typing, links_an_address_except_in_preformatted_text) {
    // The space after the address sets off the linking, and the text that follows stays outside
    // the link.
    expect_edits({
        {"|", keys(L"www.example.org x"), "<p><a href=\"http://www.example.org\">www.example.org</a> x|</p>"},
        {"<pre>a|</pre>", keys(L" www.example.org "), "<pre>a www.example.org |</pre>"},
    });

    test_editor subject;
    subject.type(L"www.example.org");
    EXPECT_TRUE(end_typing(subject));
    EXPECT_FALSE(auto_link(subject)) << "it is a link already";
    // The link is a step apart from the typing: undoing it leaves the address as plain text,
    // selected.
    subject.history()->undo();
    EXPECT_EQ(subject.marked(), "<p>[www.example.org]</p>");
}

} // namespace
} // namespace test
