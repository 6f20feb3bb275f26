// What comes into an editor and goes out of it: insertion, the clipboard and files.

#include "gfx/pictures.h"
#include "richtext/editing/clipboard.h"
#include "richtext/editing/executor.h"
#include "richtext/editing/html_format.h"
#include "richtext/editing/insertion.h"
#include "richtext/editing/loading.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/plain_text.h"
#include "test_editor.h"
#include "view/host/clipboard.h"

#include <filesystem>

namespace test {
namespace {

using namespace richtext;
using namespace std::string_view_literals;
namespace clipboard = view::clipboard;

auto inserts(const char* markup) {
    return [=](test_editor& subject) { insert_html_source(subject, {}, markup); };
}

auto pastes(std::string block) {
    return [=](test_editor& subject) { paste_html_format(subject, block); };
}

/// Makes `bytes` all that the clipboard holds.
void offer(UINT format, std::string_view bytes) {
    const HGLOBAL block = GlobalAlloc(GHND, bytes.size() + 1);
    std::ranges::copy(bytes, static_cast<char*>(GlobalLock(block)));
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(format, block);
    CloseClipboard();
}

TEST(insertion, puts_markup_and_text_in_the_place_of_the_selection) {
    expect_edits({
        {"<p>a[b]c</p>", inserts("<b>x</b>"), "<p>a<b>x|</b>c</p>"},
        {"<p>a|c</p>", inserts("<h1>x</h1><p>y</p>"), "<p>ax</p><p>y|c</p>"},
        {"<p><b>a|c</b></p>", [](test_editor& subject) { insert_text(subject, L"x\r\ny\tz\r\n"); },
         "<p><b>a</b>x</p><p>yz</p><p>|<b>c</b></p>"},
        // Right past the last cell's end stands at the row's end, where a pasted table's rows join the table and the
        // caret stays at the end of the last of them.
        {"<table><tr><td>a|</td></tr></table>",
         [](test_editor& subject) {
             move_caret(subject, caret_move::right);
             insert_html_source(subject, {}, "<table><tr><td>x</td><td>y</td></tr></table>");
             insert_html_source(subject, {}, "<table><tr><td>z</td></tr></table>");
         },
         "<table><tr><td>a</td><td></td></tr><tr><td>x</td><td>y</td></tr><tr><td>z</td><td></td></tr></table>"},
        {"<table><tr><td colspan=2>a|</td></tr><tr><td>b</td><td>c</td></tr></table>",
         [](test_editor& subject) {
             move_caret(subject, caret_move::right);
             insert_html_source(subject, {}, "<table><tr><td>x</td><td>y</td><td>z</td></tr></table>");
         },
         "<table><tr><td colspan=\"2\">a</td><td></td></tr><tr><td>x</td><td>y</td><td>z</td></tr>"
         "<tr><td>b</td><td>c</td><td></td></tr></table>"},
        {"<p>a|b</p>",
         [](test_editor& subject) {
             insert_html(subject, {}, "<html><body><p>x</p><!--StartFragment--><p>y</p><p>z</p></body></html>");
         },
         "<p>ax</p><p>y</p><p>z|b</p>"},
    });
}

// The first paragraph of a fragment joins the text before the point and the last the text after it; a whole one goes in
// as it is where there is no text to join. However the fragment comes: insertion, a paste of a copy, or a drop.
TEST(insertion, sets_a_fragment_into_a_paragraph) {
    const char* table = "<table><tr><td>t</td></tr></table>";
    expect_edits({
        {"<p>g|i</p>", inserts("<p>c</p><p>d</p>"), "<p>gc</p><p>d|i</p>"},
        {"<p>g|i</p>", inserts("<p>c</p>"), "<p>gc|i</p>"},
        {"<p>g|i</p>", inserts("<p>c</p><h2>m</h2><p>d</p>"), "<p>gc</p><h2>m</h2><p>d|i</p>"},
        {"<p>|gi</p>", inserts("<h1>c</h1><p>d</p>"), "<h1>c</h1><p>d|gi</p>"},
        {"<p>gi|</p>", inserts("<p>c</p><h1>d</h1>"), "<p>gic</p><h1>d|</h1>"},
        {"<p>g|i</p>", inserts((std::string("<p>c</p>") + table).c_str()),
         "<p>gc</p><table><tr><td>t</td></tr></table><p>|i</p>"},
        // After a table the caret has a paragraph to stand in.
        {"<p>gi|</p>", inserts((std::string("<p>c</p>") + table).c_str()),
         "<p>gic</p><table><tr><td>t</td></tr></table><p>| </p>"},
    });

    // A copy carries its paragraph breaks, also one at an end of the range.
    const struct {
        const char* source;
        const char* pasted;
    } copies[] = {
        {"<p>ab[c</p><p>d]ef</p>", "<p>xc</p><p>d|y</p>"},
        {"<p>ab[c</p><p>]def</p>", "<p>xc</p><p>|y</p>"},
        {"<p>abc[</p><p>def]</p>", "<p>x</p><p>def|y</p>"},
        {"<p>[abc</p><p>def</p><p>]ghi</p>", "<p>xabc</p><p>def</p><p>|y</p>"},
        {"<p>a[bc</p><h1>def</h1><p>g]hi</p>", "<p>xbc</p><h1>def</h1><p>g|y</p>"},
    };
    for (const auto& [source, pasted] : copies) {
        test_editor target("<p>x|y</p>");
        paste_html_format(target, html_format_text(test_editor(source)));
        EXPECT_EQ(target.marked(), pasted) << source;
        target.expect_reversible();
    }
}

// What a list cannot hold goes after it, and the list is split at the point; paragraphs become its items, and no item
// is left empty.
TEST(insertion, splits_a_list_for_what_it_cannot_hold) {
    const std::string mixed = "<ol><li>x1</li><li>x2</li></ol><p>para</p><table><tr><td>t</td></tr></table>";
    const std::string items =
        "<ol><li>a</li><li>x1</li><li>x2</li><li>para</li></ol><table><tr><td>t</td></tr></table>";
    expect_edits({
        {"<ol><li>a|</li><li>z</li></ol>", inserts(mixed.c_str()), (items + "<ol><li>z</li></ol>").c_str()},
        {"<ol><li>a|</li></ol><p>after</p>", inserts(mixed.c_str()), (items + "<p>after</p>").c_str()},
        {"<ol><li>a|b</li></ol>", inserts("<p>p1</p><table><tr><td>t</td></tr></table><ul><li>y</li></ul>"),
         "<ol><li>ap1</li></ol><table><tr><td>t</td></tr></table><ol><li>y|b</li></ol>"},
        {"<ul><li>|ab</li></ul>", inserts("<table><tr><td>t</td></tr></table>"),
         "<table><tr><td>t</td></tr></table><ul><li>|ab</li></ul>"},
        // A list in a list is split in its turn.
        {"<ul><li>a</li><ul><li>b|</li><li>c</li></ul><li>d</li></ul>", inserts("<table><tr><td>t</td></tr></table>"),
         "<ul><li>a</li><ul><li>b</li></ul></ul><table><tr><td>t</td></tr></table><ul><ul><li>c</li></ul><li>d</li>"
         "</ul>"},
        // An empty item that nothing joins goes, and so does a list left without items.
        {"<ol><li>a</li><li> |</li><li>z</li></ol>", inserts("<p>p</p><table><tr><td>t</td></tr></table>"),
         "<ol><li>a</li><li>p</li></ol><table><tr><td>t</td></tr></table><ol><li>z</li></ol>"},
        {"<ol><li> |</li></ol>", inserts("<p>p</p><table><tr><td>t</td></tr></table>"),
         "<ol><li>p</li></ol><table><tr><td>t</td></tr></table>"},
        {"<ol><li>a</li><li> |</li></ol>", inserts("<ol><li>x</li><li>y</li></ol>"),
         "<ol><li>a</li><li>x</li><li>y|</li></ol>"},
        {"<p>a</p><p> |</p>", inserts("<p>c</p><p>d</p>"), "<p>a</p><p>c</p><p>d|</p>"},
    });

    // A copy from a list, pasted at the end of an item.
    test_editor source("<ol><li>o[ne</li><li>two</li></ol><p>para</p><table><tr><td>t]</td></tr></table>");
    test_editor target("<ol><li>a|</li><li>z</li></ol>");
    paste_html_format(target, html_format_text(source));
    EXPECT_EQ(target.html(),
              "<ol><li>ane</li><li>two</li><li>para</li></ol><table><tr><td>t</td></tr></table><ol><li>z</li></ol>");
    target.expect_reversible();
}

// Paragraphs that come into a list item become items of its list; the ends join the item's text, and a paragraph
// break at the end of what comes makes no empty item, whether it comes as markup or as text.
TEST(insertion, makes_paragraphs_items_of_the_list) {
    const char* two_lines = "<p>[Dear Sam,</p><p>Thank you.</p><p>]z</p>";
    const struct {
        const char* source;
        const char* target;
        const char* pasted;
    } copies[] = {
        {two_lines, "<ol><li>fi|rst</li></ol>", "<ol><li>fiDear Sam,</li><li>Thank you.</li><li>|rst</li></ol>"},
        {two_lines, "<ol><li>a</li><li> |</li><li>z</li></ol>",
         "<ol><li>a</li><li>Dear Sam,</li><li>Thank you.|</li><li>z</li></ol>"},
        {"<ol><li>[one</li><li>two</li><li>]three</li></ol>", "<ol><li>fi|rst</li></ol>",
         "<ol><li>fione</li><li>two</li><li>|rst</li></ol>"},
        {"<ol><li>[one</li><li>two</li><li>]three</li></ol>", "<ol><li>first|</li></ol>",
         "<ol><li>firstone</li><li>two|</li></ol>"},
        {"<p>[one</p><h2>two</h2><p>]three</p>", "<ul><li>fi|rst</li></ul>",
         "<ul><li>fione</li></ul><h2>two</h2><ul><li>|rst</li></ul>"},
        // What is copied up to the middle of an item ends in that item, which joins the text after the point.
        {"<ol><li>o[ne</li><li>two</li><li>t]hree</li></ol>", "<ol><li>o|hree</li></ol>",
         "<ol><li>one</li><li>two</li><li>t|hree</li></ol>"},
    };
    for (const auto& [source, target, pasted] : copies) {
        SCOPED_TRACE(std::string(source) + " into " + target);
        test_editor subject(target);
        paste_html_format(subject, html_format_text(test_editor(source)));
        EXPECT_EQ(subject.marked(), pasted);
        subject.expect_reversible();
    }
    const auto types = [](const wchar_t* text) { return [=](test_editor& subject) { insert_text(subject, text); }; };
    expect_edits({
        {"<ol><li>first|</li><li>second</li></ol>", types(L"Dear Sam,\r\nThank you.\r\n"),
         "<ol><li>firstDear Sam,</li><li>Thank you.|</li><li>second</li></ol>"},
        {"<ol><li>fi|rst</li></ol>", types(L"Dear Sam,\r\nThank you.\r\n"),
         "<ol><li>fiDear Sam,</li><li>Thank you.</li><li>|rst</li></ol>"},
        {"<p>first|</p>", types(L"Dear Sam,\r\n"), "<p>firstDear Sam,</p><p>| </p>"},
    });
}

// PRE holds lines: what it cannot hold splits it and stands between its parts, as in a paragraph, and paragraphs become
// its lines. What is saved reads back as it stands.
TEST(insertion, splits_preformatted_text_for_what_it_cannot_hold) {
    const std::string table = "<table><tr><td>t</td></tr></table>";
    const struct {
        const char* before;
        std::string markup;
        const char* outline;
    } cases[] = {
        {"<pre>ab|cd\nef</pre>", table, "pre[(ab)] table[tr[td[(t)]]] pre[(cd) (ef)]"},
        {"<pre>ab|cd\nef</pre>", "<p>p1</p><p>p2</p>", "pre[(abp1) (p2cd) (ef)]"},
        {"<pre>ab|cd\nef</pre>", "<p>x</p><h1>m</h1><p>y</p>", "pre[(abx)] h1(m) pre[(ycd) (ef)]"},
        {"<pre>ab|cd\nef</pre>", "<ul><li>l</li></ul>", "pre[(ab)] ul[li(l)] pre[(cd) (ef)]"},
        {"<pre>ab|cd\nef</pre>", "<blockquote><p>q</p></blockquote>", "pre[(ab)] blockquote[p(q)] pre[(cd) (ef)]"},
        {"<pre>ab|cd\nef</pre>", "<pre>l1\nl2</pre>", "pre[(ab) (l1) (l2) (cd) (ef)]"},
        {"<pre>ab|cd\nef</pre>", "<li>l1</li><li>l2</li><li>l3</li>", "pre[(abl1) (l2) (l3cd) (ef)]"},
        {"<pre>|ab\ncd</pre>", table, "table[tr[td[(t)]]] pre[(ab) (cd)]"},
        {"<pre>ab\n|cd</pre>", table, "pre[(ab)] table[tr[td[(t)]]] pre[(cd)]"},
        {"<pre>ab\ncd|</pre><p>z</p>", table, "pre[(ab) (cd)] table[tr[td[(t)]]] p(z)"},
        {"<pre>ab\n|\ncd</pre>", table, "pre[(ab)] table[tr[td[(t)]]] pre[(cd)]"},
        {"<pre>|</pre>", table, "table[tr[td[(t)]]]"},
        // The second part stands where the first does, also in a list, which a list it can hold leaves whole.
        {"<ol><li>a</li><pre>ab|cd</pre><li>b</li></ol>", "<ul><li>l</li></ul>",
         "ol[li(a) pre[(ab)] ul[li(l)] pre[(cd)] li(b)]"},
        {"<ol><li>a</li><pre>ab|cd</pre><li>b</li></ol>", table,
         "ol[li(a) pre[(ab)]] table[tr[td[(t)]]] ol[pre[(cd)] li(b)]"},
    };
    for (const auto& [before, markup, outline] : cases) {
        SCOPED_TRACE(std::string(before) + " + " + markup);
        test_editor subject(before);
        EXPECT_TRUE(insert_html_source(subject, {}, markup));
        EXPECT_EQ(subject.outline(), outline);
        EXPECT_EQ(rich_page(document_html(subject).view()).outline(), outline);
        subject.expect_reversible();
    }
}

// Between two rows only rows go in: other markup and text go into the cell beside the caret.
TEST(insertion, puts_what_is_not_rows_into_the_cell_beside_a_row_edge) {
    const auto at_row_edge = [](int offset, std::function<bool(test_editor&)> insert) {
        return [=](test_editor& subject) {
            subject.selection().set_caret({&subject.at({0, 0}), offset}, false, caret_lean::as_given);
            EXPECT_TRUE(insert(subject));
        };
    };
    const auto markup = [](test_editor& subject) { return insert_html_source(subject, {}, "<b>x</b>"); };
    const auto text = [](test_editor& subject) { return insert_text(subject, L"y"); };
    const char* table = "<table><tr><td>a</td><td>b</td></tr></table>";
    expect_edits({
        {table, at_row_edge(2, markup), "<table><tr><td>a</td><td>b<b>x|</b></td></tr></table>"},
        {table, at_row_edge(-1, markup), "<table><tr><td><b>x|</b>a</td><td>b</td></tr></table>"},
        {table, at_row_edge(2, text), "<table><tr><td>a</td><td>by|</td></tr></table>"},
        {table, at_row_edge(-1, text), "<table><tr><td>y|a</td><td>b</td></tr></table>"},
    });
}

// An insertion that puts nothing in is no edit.
TEST(insertion, answers_false_and_records_nothing_when_nothing_goes_in) {
    for (const bool at_row_edge : {false, true}) {
        test_editor subject("<table><tr><td>a|</td></tr></table>");
        if (at_row_edge)
            subject.selection().set_caret(subject.at({0, 0}).end_position(), false, caret_lean::as_given);
        EXPECT_FALSE(insert_text(subject, L"\r\t"));
        EXPECT_FALSE(insert_html_source(subject, {}, "<!-- nothing -->"));
        EXPECT_FALSE(subject.has_history());
        EXPECT_EQ(subject.html(), "<table><tr><td>a</td></tr></table>");
    }
    // A line end at the end of a list item makes no item.
    test_editor item("<ol><li>a|</li></ol>");
    EXPECT_FALSE(insert_text(item, L"\r\n"));
    EXPECT_FALSE(item.has_history());
}

// With cells selected, markup and text go in at the caret among them; paste keeps to its own rule.
TEST(insertion, goes_in_while_cells_are_selected) {
    test_editor subject("<table><tr><td>a</td><td>b</td></tr></table>");
    select_cells(subject, subject.table(), {0, 0}, {0, 1});
    EXPECT_FALSE(execute(subject, command::paste));
    EXPECT_TRUE(execute(subject, command::insert_html, {.html = "<i>q</i>"}));
    select_cells(subject, subject.table(), {0, 0}, {0, 1});
    EXPECT_TRUE(insert_text(subject, L"z"));
    EXPECT_EQ(subject.html(), "<table><tr><td><i>q</i>za</td><td>b</td></tr></table>");
    subject.expect_reversible();
}

TEST(insertion, names_an_untitled_document_after_its_first_source) {
    const char* page = "<html><head><title>new</title></head><body>x</body></html>";
    for (const wchar_t* title : {L"", L"own"}) {
        test_editor subject;
        subject.document()->set_title(title);
        insert_html(subject, "http://a/", page);
        insert_html(subject, "http://b/", page);
        EXPECT_EQ(subject.document()->title(), *title ? title : L"new");
        ASSERT_EQ(subject.document()->metas().size(), 1u);
        EXPECT_EQ(subject.document()->metas()[0].content, L"http://a/");
    }
}

TEST(html_format, carries_a_selection_to_another_editor) {
    const text_case cases[] = {
        {"<p>a[b]c</p>", "p(<b>)"},
        {"<p>a[ b ]c</p>", "p(< b >)"},
        {"<p>a[b</p><p>c</p><p>d]e</p>", "p(<b) p(c) p(d>)"},
        {"<table><tr><td>[a</td><td>b]</td><td>c</td></tr></table>", "p(<) table[tr[td[(a)] td[(b)]]] p(>)"},
        {"<table><tr><td>[a</td><td>b]</td></tr></table>", "p(<) table[tr[td[(a)] td[(b)]]] p(>)"},
    };
    for (const auto& [source, expected] : cases) {
        test_editor target("<p>&lt;|&gt;</p>");
        EXPECT_TRUE(paste_html_format(target, html_format_text(test_editor(source))));
        EXPECT_EQ(target.outline(), expected) << source;
        target.expect_reversible();
    }
}

TEST(html_format, carries_plain_text) {
    test_editor subject;
    load_plain_text(subject, L"a <b> \nc");
    select_between(subject, {&subject.at({0}), 1}, {&subject.at({0}), 6});
    const tool::string block = html_format_text(subject);
    move_caret(subject, caret_move::document_end);
    paste_html_format(subject, block);
    EXPECT_EQ(plain_text(*subject.document()), L"a <b> \r\nc <b> ");
}

TEST(html_format, trusts_no_offset) {
    const auto block = [](int start_html, int end_html, int start, int end) {
        return std::string(tool::string::format("StartHTML:%04d\nEndHTML:%04d\nStartFragment:%04d\nEndFragment:%04d\n"
                                                "<html><body>abc</body></html>",
                                                start_html, end_html, start, end));
    };
    expect_edits({
        {"|", pastes(block(64, 93, 77, 78)), "<p>b|</p>"},
        {"|", pastes(block(-1, -1, 77, 78)), "<p>b|</p>"},
        {"|", pastes(block(64, 9999, 0, 0)), "<p>abc|</p>"},
        {"|", pastes(block(64, 93, 10, 9999)), "<p>abc|</p>"},
        {"|", pastes(block(9999, 1, 78, 77)), "<p>abc|</p>"},
        {"|", pastes("no header"), "|"},
    });
}

TEST(editor_clipboard, takes_a_copy_as_html_and_as_text) {
    copy(test_editor("<p>[a<b>b</b></p><p>c]</p>"));
    EXPECT_EQ(clipboard::get_text(), L"ab\r\nc");
    const tool::string html = *clipboard::get_html();
    EXPECT_TRUE(
        html.starts_with(tool::string::format("Version:1.0\r\nStartHTML:00000097\r\nEndHTML:%08d", html.size())));
    EXPECT_EQ(parse_html_format(html)->fragment, "a<b>b</b>\r\n  <p>c</p>");

    expect_edits({
        {"|", [](test_editor& subject) { paste(subject); }, "<p>a<b>b</b></p><p>c|</p>"},
        {"|", [](test_editor& subject) { paste(subject, paste_mode::text); }, "<p>ab</p><p>c|</p>"},
        {"<pre>x|</pre>", [](test_editor& subject) { paste(subject); }, "<pre>xabc|</pre>"},
    });

    copy_source_as_text(test_editor("[<i>a</i>]"));
    EXPECT_EQ(clipboard::get_text(), L"<i>a</i>");
    test_editor subject;
    paste(subject, paste_mode::source);
    EXPECT_EQ(subject.html(), "<p><i>a</i></p>");
    subject.read_only = true;
    EXPECT_FALSE(paste(subject));
}

// What is cut from a list and pasted elsewhere keeps its items in a list, and what stays is well formed too.
TEST(editor_clipboard, keeps_list_items_in_a_list_through_cut_and_paste) {
    const auto cut_and_paste_at_end = [](test_editor& subject) {
        EXPECT_TRUE(execute(subject, command::cut));
        move_caret(subject, caret_move::document_end);
        EXPECT_TRUE(execute(subject, command::paste));
    };
    expect_edits({
        {"<ul><li>i[1</li><li>i2</li></ul><table><tr><td>c]1</td><td>c2</td></tr></table><p>after</p>",
         cut_and_paste_at_end,
         "<ul><li>i</li></ul><table><tr><td>1</td><td>c2</td></tr></table><p>after1</p><ul><li>i2</li></ul>"
         "<table><tr><td>c</td></tr></table><p>| </p>"},
        {"<ol><li>i[1</li><li>i2</li></ol><p>a]b</p><p>after</p>", cut_and_paste_at_end,
         "<ol><li>ib</li></ol><p>after1</p><ol><li>i2</li></ol><p>a|</p>"},
        // Into another list, the items join it.
        {"<ul><li>i[1</li><li>i2</li><li>i]3</li></ul><ol><li>x</li></ol>", cut_and_paste_at_end,
         "<ul><li>i3</li></ul><ol><li>x1</li><li>i2</li><li>i|</li></ol>"},
    });
}

// Items cut from an item into a list in its list, and pasted back, stand where they stood: the last keeps its depth
// and takes the text after the point, and a list that the cut left behind and the pasted one stay one list.
TEST(editor_clipboard, keeps_the_depth_of_what_is_cut_into_a_list_in_the_list) {
    const char* cuts[] = {
        "<ul><li>a[b</li><ul><li>c</li><li>d]e</li></ul><li>f</li></ul>",
        "<ul><li>[ab</li><ul><li>]cd</li></ul><li>e</li></ul>",
        "<ul><li>ab[</li><ul><li>cd]</li><li>ef</li></ul></ul>",
        "<ol><li>a[b</li><ol><li>c</li><ol><li>d]e</li></ol><li>f</li></ol><li>g</li></ol>",
    };
    for (const char* cut : cuts) {
        SCOPED_TRACE(cut);
        test_editor subject(cut);
        const std::string before = subject.html();
        EXPECT_TRUE(execute(subject, command::cut));
        EXPECT_TRUE(execute(subject, command::paste));
        EXPECT_EQ(subject.html(), before);
        subject.expect_reversible();
    }
    // Elsewhere too, the items keep their depth below the item that the first part joins.
    test_editor target("<ol><li>x|y</li><li>z</li></ol>");
    paste_html_format(target, html_format_text(test_editor("<ul><li>a[b</li><ul><li>c]d</li></ul></ul>")));
    EXPECT_EQ(target.marked(), "<ol><li>xb</li><ul><li>c|y</li></ul><li>z</li></ol>");
    target.expect_reversible();
}

// Items that another program's markup gives without their list become paragraphs, unless they go into a list.
TEST(insertion, makes_paragraphs_of_list_items_that_come_without_their_list) {
    expect_edits({
        {"<p>x|y</p>", inserts("<li>a</li><li>b</li><li>c</li>"), "<p>xa</p><p>b</p><p>c|y</p>"},
        {"<ul><li>x|y</li></ul>", inserts("<li>a</li><li>b</li><li>c</li>"),
         "<ul><li>xa</li><li>b</li><li>c|y</li></ul>"},
        {"<table><tr><td>x|</td></tr></table>", inserts("<p>p</p><li>a</li>"),
         "<table><tr><td>xp<p>a|</p></td></tr></table>"},
    });
}

// Preformatted text keeps them.
TEST(editor_clipboard, pastes_the_tabs_of_plain_text_as_blanks) {
    clipboard::empty();
    clipboard::put_text(L"x\ty\t\tz");
    expect_edits({
        {"a|b", [](test_editor& subject) { paste(subject); }, "ax y &nbsp;z|b"},
        {"<pre>a|</pre>", [](test_editor& subject) { paste(subject, paste_mode::text); }, "<pre>ax\ty\t\tz|</pre>"},
    });
}

TEST(editor_clipboard, takes_a_copy_of_cells) {
    test_editor source("<table><tr><td>a</td><td>b</td><td>c</td></tr></table>");
    select_cells(source, source.table(), {0, 0}, {0, 1});
    copy(source);
    EXPECT_EQ(clipboard::get_text(), L"a\r\nb");
    const tool::string html = *clipboard::get_html();
    const std::optional<html_format_parts> parts = parse_html_format(html);
    ASSERT_TRUE(parts);
    EXPECT_NE(parts->fragment.find("a</td>"), std::string_view::npos);
    EXPECT_EQ(parts->fragment.find("c</td>"), std::string_view::npos);
}

TEST(editor_clipboard, gives_a_link_that_cannot_break_out_of_its_markup) {
    offer(RegisterClipboardFormatW(L"UniformResourceLocator"), "http://a/\"><b>\xE9");
    test_editor subject("x|y");
    EXPECT_TRUE(paste(subject));
    EXPECT_EQ(subject.outline(), "(xhttp://a/\"><b>éy)");
    EXPECT_NE(subject.at({0}).format_at(1).format_b, 0);
}

TEST(editor_clipboard, gives_a_bitmap_that_is_saved_with_the_document) {
    const struct {
        BITMAPINFOHEADER header = {sizeof header, 2, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        BYTE pixels[8] = {0, 0, 255, 0, 0, 255};
    } packed;
    offer(CF_DIB, {reinterpret_cast<const char*>(&packed), sizeof packed});
    test_editor subject;
    EXPECT_FALSE(paste(subject));
    subject.takes_images = true;
    EXPECT_TRUE(paste(subject));
    EXPECT_TRUE(subject.html().starts_with("<p><img src=\"cid:"));

    test_editor other;
    load_html_buffer(other, document_html(subject, {}, embedding_level::pasted), {}, true);
    other.selection().drop();
    EXPECT_EQ(gfx::testing::bounds_of(*other.picture(), gfx::testing::red).size(), (gfx::size{2, 1}));
}

TEST(loading, finds_the_encoding) {
    const std::string_view inputs[] = {
        "\xEF\xBB\xBF<p>\xC3\xA9",   "<p>\xC3\xA9",       "<p>\xE9",           "\xFF\xFE<\0p\0>\0\xE9\0"sv,
        "\xFE\xFF\0<\0p\0>\0\xE9"sv, "<\0p\0>\0\xE9\0"sv, "\0<\0p\0>\0\xE9"sv,
    };
    for (const std::string_view bytes : inputs) {
        test_editor subject;
        EXPECT_TRUE(load_html_buffer(subject, bytes, {}, false));
        EXPECT_EQ(subject.outline(), "p(é)");
    }
}

TEST(loading, answers_whether_it_had_content_and_starts_afresh) {
    test_editor subject("<b>a|b</b>");
    subject.type(L"x");
    EXPECT_FALSE(load_html_buffer(subject, {}, {}, true));
    EXPECT_FALSE(load_file_url(subject, "file://no-such-file.htm"));
    EXPECT_EQ(subject.outline(), "(axb)");

    EXPECT_FALSE(load_html_buffer(subject, "<!-- nothing -->", {}, true));
    EXPECT_EQ(subject.outline(), "( )");
    EXPECT_FALSE(subject.has_history());
    EXPECT_FALSE(subject.selection().is_placed());
    EXPECT_EQ(subject.pending_format(), format_word());
}

TEST(loading, keeps_plain_text_as_it_is) {
    test_editor subject;
    for (const wchar_t* text : {L"", L"\r\n a\t</plaintext><b>  \r\n\r\n"}) {
        load_plain_text(subject, text);
        EXPECT_EQ(plain_text(*subject.document()), text);
    }
}

TEST(saving, writes_a_file_that_loads_back_or_changes_nothing) {
    const std::string path = (std::filesystem::temp_directory_path() / "pelorid-editor-test.htm").string();
    test_editor subject;
    subject.type(L"é€");
    EXPECT_FALSE(save_file(subject, path + "/no/folder.htm", true));
    EXPECT_TRUE(subject.has_history());
    EXPECT_TRUE(save_file(subject, path, true));
    EXPECT_FALSE(subject.has_history());

    test_editor other;
    EXPECT_TRUE(load_file_url(other, "file://" + path));
    EXPECT_EQ(other.outline(), "p(é€)");
    EXPECT_FALSE(other.is_untitled());
    std::filesystem::remove(path);
}

} // namespace
} // namespace test
