#include "richtext/editing/deletion.h"
#include "richtext/editing/formats.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/typing.h"
#include "test_editor.h"

namespace test {
namespace {

using namespace richtext;

auto keys(const wchar_t* typed) {
    return [=](test_editor& subject) { subject.type(typed); };
}

TEST(typing, replaces_the_selection_and_splits_paragraphs) {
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
             move_caret(subject, caret_move::right);
             subject.type(L"\nb");
         },
         "<p>a</p><hr/><p>b|</p>"},
    });
}

TEST(typing, deletes_characters_breaks_and_empty_blocks) {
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
        {"<p>a|</p>", keys(L"\b\bb"), "b|"},
        {"<p>a[b</p><ul><li>c</li><li>d]e</li></ul>", keys(L"\b"), "<p>a|e</p>"},
    });
}

TEST(typing, deletes_nothing_across_a_cell_border) {
    expect_edits({
        {"<table><tr><td>a</td><td>|b</td></tr></table>", keys(L"\b"), "<table><tr><td>a</td><td>|b</td></tr></table>"},
        {"<table><tr><td>a|</td><td>b</td></tr></table>", keys(L"\b\b\x7F"),
         "<table><tr><td>|</td><td>b</td></tr></table>"},
        {"<table><tr><td>a[b</td></tr></table><p>c]d</p>", keys(L"\b"), "<table><tr><td>a|</td></tr></table><p>cd</p>"},
    });
}

TEST(typing, deletes_a_table_that_is_selected_whole_and_types_nothing_into_cells) {
    test_editor subject("<table><tr><td>[a</td><td>b]</td></tr></table>");
    EXPECT_FALSE(insert_char(subject, L'x'));
    EXPECT_FALSE(break_paragraph(subject));
    EXPECT_TRUE(delete_char(subject, true));
    EXPECT_EQ(subject.outline(), "()");
    subject.expect_reversible();
    subject.history()->undo();
    EXPECT_EQ(subject.selection().selected_cells().size(), 2u);
}

TEST(typing, gives_the_selection_back_when_nothing_can_be_typed_in_its_place) {
    test_editor subject("<ul><li>a</li></ul><p>bc</p><hr>");
    select_between(subject, subject.at({0}).end_position(), subject.at({2}).end_position());
    EXPECT_FALSE(insert_char(subject, L'x'));
    EXPECT_EQ(subject.outline(), "ul[li(a)] p(bc) hr[]");
    EXPECT_FALSE(subject.has_history());
}

TEST(history, takes_a_word_back_at_a_time_and_says_when_it_is_empty) {
    test_editor subject;
    std::vector<bool> reports;
    subject.on_modified = [&](bool modified) { reports.push_back(modified); };
    subject.type(L"ab cd");
    subject.history()->undo();
    EXPECT_EQ(subject.marked(), "ab |");
    EXPECT_EQ(subject.undo_all(), 1);
    EXPECT_EQ(subject.marked(), "|");
    EXPECT_EQ(subject.redo_all(), 2);
    EXPECT_EQ(subject.marked(), "ab cd|");
    EXPECT_EQ(reports, (std::vector{true, false, true}));
}

TEST(history, selects_again_what_typing_replaced) {
    test_editor subject("<p>a[bc]d</p>");
    subject.type(L"xy");
    EXPECT_EQ(subject.undo_all(), 1);
    EXPECT_EQ(subject.marked(), "<p>a[bc]d</p>");
}

TEST(history, forgets_what_was_undone_when_a_word_goes_on) {
    test_editor subject;
    subject.type(L"ab\n");
    subject.history()->undo();
    subject.type(L"c");
    EXPECT_FALSE(subject.history()->can_redo());
    EXPECT_EQ(subject.undo_all(), 1);
}

TEST(history, lets_the_host_load_another_document_when_it_hears_of_the_first_edit) {
    for (const wchar_t* typed : {L"x", L"\n", L"\b"}) {
        test_editor subject("<p>a|b</p>");
        subject.on_modified = [&](bool) { subject.load("<p>new|</p>"); };
        subject.type(typed);
        EXPECT_EQ(subject.marked(), "<p>new|</p>");
        EXPECT_FALSE(subject.has_history());
    }
}

TEST(composition, stays_out_of_the_history_and_takes_no_other_text_with_it) {
    test_editor subject("<p>ab|cd</p>");
    show_composition(subject, L"x");
    show_composition(subject, L"xyz");
    EXPECT_EQ(subject.marked(), "<p>abxyz|cd</p>");
    subject.selection().set_caret(subject.at({0}).end_position());
    subject.type(L"e");
    EXPECT_EQ(subject.marked(), "<p>abcde|</p>");

    show_composition(subject, L"xy");
    move_caret(subject, caret_move::left);
    EXPECT_EQ(subject.marked(), "<p>abcd|e</p>");
    show_composition(subject, L"xy");
    subject.undo_all();
    EXPECT_EQ(subject.marked(), "<p>abcd|</p>");
}

TEST(typing, links_an_address_except_in_preformatted_text) {
    expect_edits({
        {"|", keys(L"www.example.org x"), "<a href=\"http://www.example.org\">www.example.org</a> x|"},
        {"<pre>a|</pre>", keys(L" www.example.org "), "<pre>a www.example.org |</pre>"},
    });

    test_editor subject;
    subject.type(L"www.example.org");
    EXPECT_TRUE(end_typing(subject));
    EXPECT_FALSE(auto_link(subject)) << "it is a link already";
    subject.history()->undo();
    EXPECT_EQ(subject.marked(), "[www.example.org]");
}

} // namespace
} // namespace test
