/*
 * Checks where moves, clicks and drags put the caret and the selection, on pages whose `|` marks
 * the caret and `[` `]` the selection. Single outcomes are rows for expect_edits; longer walks use
 * route, which notes the caret's place as text after each step. Tests of wrapped lines, clicks and
 * scrolling compare rectangles taken from the layout, and so depend on the view's size. The tests
 * at the end turn a position or selection into element names, shared formats, plain text and
 * offsets.
 */
#include "gfx/pictures.h"
#include "richtext/document/text/text_block.h"
#include "richtext/editing/caret_context.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/plain_text.h"
#include "test_editor.h"

namespace test {
namespace {

using namespace richtext;

// The steps run from left to right and do not extend, so a selection on the page collapses at the
// first one.
auto moves(auto... steps) {
    return [=](test_editor& subject) { (move_caret(subject, steps), ...); };
}

// The first paragraph is there from the start and the count is lowered before it is tested:
// paragraphs(3) adds two, and any count below two gives just the one with the caret.
std::string paragraphs(int count) {
    std::string html = "<p>|line</p>";
    while (--count > 0)
        html += "<p>line</p>";
    return html;
}

TEST(caret, moves_by_stops_words_and_cells) {
    using enum caret_move;
    // A selection collapses to the side moved to, without a further step. A surrogate pair is
    // passed as one character. A word move stops at its block's end before it crosses over: from
    // "a |so" the first goes after "so" and only the second into the next paragraph. A cell move
    // from outside a table goes to the cell that follows, or nowhere if there is none.
    expect_edits({
        {"<p>a|</p><p>b</p>", moves(right), "<p>a</p><p>|b</p>"},
        {"<p>|a</p>", moves(left), "<p>|a</p>"},
        {"<p>a[b]c</p>", moves(right), "<p>ab|c</p>"},
        {"<p>a[b]c</p>", moves(left), "<p>a|bc</p>"},
        {"<p>|\U0001F600b</p>", moves(right), "<p>\U0001F600|b</p>"},
        {"<p>|it's, so</p><p>b</p>", moves(word_right), "<p>it's, |so</p><p>b</p>"},
        {"<p>a |so</p><p>b</p>", moves(word_right), "<p>a so|</p><p>b</p>"},
        {"<p>a |so</p><p>b</p>", moves(word_right, word_right), "<p>a so</p><p>|b</p>"},
        {"<p>ab, |cd</p>", moves(word_left), "<p>|ab, cd</p>"},
        {"<p>ab cd|</p>", moves(word_left), "<p>ab |cd</p>"},
        {"<p>a</p><p>|b</p>", moves(word_left), "<p>a|</p><p>b</p>"},
        {"<p>ab<br>c|d<br>e</p>", moves(line_start), "<p>ab<br/>|cd<br/>e</p>"},
        {"<p>ab<br>c|d<br>e</p>", moves(line_end), "<p>ab<br/>cd|<br/>e</p>"},
        {"<p>a|b</p><p>cd</p>", moves(document_end), "<p>ab</p><p>cd|</p>"},
        {"<p>a|b</p>", moves(cell_end), "<p>a|b</p>"},
        {"<p>|a</p><table><tr><td>bc</td></tr></table>", moves(cell_end),
         "<p>a</p><table><tr><td>bc|</td></tr></table>"},
        {"<table><tr><td>a</td><td>bc|d</td></tr></table>", moves(cell_start),
         "<table><tr><td>a</td><td>|bcd</td></tr></table>"},
    });
}

TEST(caret, keeps_its_column_from_line_to_line) {
    using enum caret_move;
    // The step right sets the column, here after three letters. The short line holds the caret at
    // its end but does not change that column, so the next step down is back after three letters.
    // Up on the first line goes to its start, and Down on the last to its end.
    expect_edits({
        {"<p>aa|aa</p><p>a</p><p>aaaa</p>", moves(right, line_down), "<p>aaaa</p><p>a|</p><p>aaaa</p>"},
        {"<p>aa|aa</p><p>a</p><p>aaaa</p>", moves(right, line_down, line_down), "<p>aaaa</p><p>a</p><p>aaa|a</p>"},
        {"<p>aaaa<br>|aaaa</p>", moves(right, line_up), "<p>a|aaa<br/>aaaa</p>"},
        {"<p>a|b</p>", moves(line_up), "<p>|ab</p>"},
        {"<p>a|b</p>", moves(line_down), "<p>ab|</p>"},
    });
}

/// Where the caret stands: the text of its block and the offset, or the row whose end it stands at.
std::string caret_place(const test_editor& subject) {
    const bookmark& caret = subject.selection().caret_bookmark();
    // The caret's element is the row itself here, not a text block. A caret at a row's start is
    // not singled out and ends up as "elsewhere".
    if (caret.at_row_edge() && !caret.at_start())
        return "row " + std::to_string(caret.element->index()) + " end";
    const text_block* block = caret.element ? caret.element->as<text_block>() : nullptr;
    if (!block)
        return "elsewhere";
    return std::string(tool::ustring(block->text()).to_utf8().c_str()) + ":" + std::to_string(caret.offset);
}

/// The places that a run of the same move leads to, one for each step.
std::vector<std::string> route(test_editor& subject, caret_move move, int steps, bool extend = false) {
    std::vector<std::string> places;
    for (int step = 0; step < steps; ++step) {
        move_caret(subject, move, extend);
        places.push_back(caret_place(subject));
    }
    return places;
}

// A table's cells and rows are lines like any other, whatever the column and however the table is framed.
TEST(caret, goes_up_and_down_through_tables_from_any_column) {
    using enum caret_move;
    const std::string rows = "<tr><td>c1</td><td>c2</td></tr><tr><td>c3</td><td>c4</td></tr>"
                             "<tr><td>c5</td><td>c6</td></tr></table><p>after</p>";
    const std::vector<std::string> down_left = {"c1:0", "c3:0", "c5:0", "after:0"};
    const std::vector<std::string> up_left = {"c5:0", "c3:0", "c1:0", "ab:0"};
    for (const char* framing : {"<table>", "<table border=1>", "<table cellspacing=6 cellpadding=4>"}) {
        SCOPED_TRACE(framing);
        for (const bool extend : {false, true}) {
            test_editor subject("<p>|ab</p>" + std::string(framing) + rows);
            // The second walk starts where the first one ended, so it passes the same rows in
            // reverse and ends in the paragraph above. When extending, the places are those of the
            // moving end.
            EXPECT_EQ(route(subject, line_down, 4, extend), down_left);
            EXPECT_EQ(route(subject, line_up, 4, extend), up_left);
        }
        // Right of the table the caret stands at the rows' ends.
        test_editor subject("<p>abcdefghij|klmnop</p>" + std::string(framing) + rows);
        // The step to offset 11 fixes the column anew, at a place to the right of the whole table.
        move_caret(subject, right);
        EXPECT_EQ(route(subject, line_down, 4),
                  (std::vector<std::string>{"row 0 end", "row 1 end", "row 2 end", "after:5"}));
        // The last place is offset 11 again, although "after" held the caret at its fifth letter:
        // neither the short paragraph nor the rows' ends replace the column.
        EXPECT_EQ(route(subject, line_up, 4),
                  (std::vector<std::string>{"row 2 end", "row 1 end", "row 0 end", "abcdefghijklmnop:11"}));
    }
}

// A table at the edge of the document can be left: Down from its last line (Up from its first) goes to a paragraph
// after (before) it, which is made when there is none.
TEST(caret, leaves_a_table_at_the_edge_of_the_document) {
    using enum caret_move;
    // The typed letter proves where the caret is: it must turn up in the paragraph that the moves
    // led to.
    const auto then_types = [](auto... steps) {
        return [=](test_editor& subject) {
            (move_caret(subject, steps), ...);
            subject.type(L"x");
        };
    };
    // Lines within the cell come first: with two paragraphs in it, one step down reaches the
    // second and only the next leaves the table. From the text's end, Right first stops at the
    // row's end, so it takes two. In the last case the first Down makes the paragraph, the second
    // stays in it, Up returns to the table and the final Down finds the paragraph already there.
    expect_edits({
        {"<table><tr><td>a|</td><td>b</td></tr></table>", then_types(line_down),
         "<table><tr><td>a</td><td>b</td></tr></table><p>x|</p>"},
        {"<p>p|</p><table><tr><td>a</td></tr><tr><td>b</td></tr></table>", then_types(line_down, line_down, line_down),
         "<p>p</p><table><tr><td>a</td></tr><tr><td>b</td></tr></table><p>x|</p>"},
        {"<table><tr><td><p>a|</p><p>b</p></td></tr></table>", then_types(line_down, line_down),
         "<table><tr><td><p>a</p><p>b</p></td></tr></table><p>x|</p>"},
        {"<table><tr><td>a</td></tr><tr><td>b|</td></tr></table><p>z</p>", then_types(line_up, line_up),
         "<p>x|</p><table><tr><td>a</td></tr><tr><td>b</td></tr></table><p>z</p>"},
        {"<table><tr><td>a|</td></tr></table>", then_types(right, line_down),
         "<table><tr><td>a</td></tr></table><p>x|</p>"},
        // So does a step along the text past the document's end or start.
        {"<table><tr><td>a|</td></tr></table>", then_types(right, right),
         "<table><tr><td>a</td></tr></table><p>x|</p>"},
        {"<table><tr><td>|a</td></tr></table><p>z</p>", then_types(left),
         "<p>x|</p><table><tr><td>a</td></tr></table><p>z</p>"},
        // One step makes one paragraph, and only where there is none.
        {"<table><tr><td>a|</td></tr></table>", then_types(line_down, line_down, line_up, line_down),
         "<table><tr><td>a</td></tr></table><p>x|</p>"},
    });

    // Extending the selection makes nothing.
    test_editor subject("<table><tr><td>a|</td></tr></table>");
    move_caret(subject, line_down, true);
    EXPECT_EQ(subject.html(), "<table><tr><td>a</td></tr></table>");
    // Not even an empty undo step may be recorded.
    EXPECT_FALSE(subject.history()->can_undo());
}

/// The tops of the lines of a text block, in document coordinates, and the offsets where they start.
std::vector<std::pair<int, int>> lines_of(const element& block) {
    // Runs with the same top are one line, so a line of several runs is entered once, with the
    // offset of its first run. This counts on the runs coming in line order. The block must be a
    // text block, as the result of the cast is used unchecked.
    std::vector<std::pair<int, int>> lines;
    for (const text_run& run : block.as<text_block>()->runs()) {
        if (lines.empty() || lines.back().first != run.y + block.document_origin().y)
            lines.emplace_back(run.y + block.document_origin().y, run.start);
    }
    return lines;
}

/// Walks down through each line of a short first line's block and back up, then types on its first line.
void walk_wrapped_lines(test_editor& subject) {
    using enum caret_move;
    // Moves from offset 9 to 10, which fixes the column before the walk goes down.
    move_caret(subject, right);
    move_caret(subject, line_down);
    const element* block = subject.selection().caret_bookmark().element.get();
    ASSERT_TRUE(block && block->as<text_block>());
    const auto lines = lines_of(*block);
    // Three lines are the least that give a middle line, one with neighbors both above and below.
    ASSERT_GE(lines.size(), 3U);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        if (line > 0)
            move_caret(subject, line_down);
        EXPECT_EQ(subject.selection().caret_bookmark().element.get(), block);
        // The caret's top tells its line where the offset can't: at a wrap without a blank, the
        // end of one line and the start of the next share an offset.
        EXPECT_EQ(subject.selection().caret_rect().top, lines[line].first) << line;
    }
    for (std::size_t line = lines.size() - 1; line-- > 0;) {
        move_caret(subject, line_up);
        EXPECT_EQ(subject.selection().caret_rect().top, lines[line].first) << line;
    }
    // At the first line's end, before the blank after which it breaks; what is typed goes in there.
    const std::wstring chars(block->as<text_block>()->text());
    // The second line's first offset is also the first line's end, unless a blank lies between. In
    // "Pears and plums" the second line starts at 10 and character 9 is a blank, so the end is 9;
    // after "Re-" the second line starts at 3 and the end is 3 too.
    const int end = lines[1].second - (chars[lines[1].second - 1] == L' ' ? 1 : 0);
    ASSERT_EQ(subject.selection().caret_bookmark().offset, end);
    subject.type(L"X");
    // The first characters must be unchanged with the X right behind them, so nothing went in at
    // the start of the second line.
    EXPECT_EQ(block->as<text_block>()->text().substr(0, end + 1), chars.substr(0, end) + L"X");
}

// Up and Down go to the very next line, also where the column lies right of the end of a short wrapped line: the
// caret stands at that line's end.
TEST(caret, goes_through_wrapped_lines_one_at_a_time) {
    // The first lines break after a space, after a hyphen and after an ideograph.
    for (const std::string text :
         {"Pears and plums from the south", "Re-Northumbrian plums", "\u6728Northumbrian plums"}) {
        // In a narrow cell, and in a paragraph of a narrow editor.
        for (const std::string frame : {"<table><tr><td width=90>%</td></tr></table>", "<p>%</p>"}) {
            std::string body = frame;
            body.replace(body.find('%'), 1, text);
            SCOPED_TRACE(body);
            test_editor subject("<p>abcdefghi|jk</p>" + body + "<p>after</p>");
            // The cell brings its own width, but the bare paragraph wraps by the view, which
            // therefore has to be narrow.
            if (frame == "<p>%</p>")
                subject.set_view_size({110, 200});
            walk_wrapped_lines(subject);
        }
    }

    // End goes to the same place on a first line, and Home back from there to that line's start; a click at the
    // second line's start goes there, also from the end of the first.
    const struct {
        const char* text;
        int end;
        // With a blank at the break the two offsets differ, 9 and 10. After the hyphen both are 3,
        // so only the caret's rectangle shows which line it is on.
        int second_line;
    } first_lines[] = {{"Pears and plums from the south", 9, 10}, {"Re-Northumbrian plums", 3, 3}};
    for (const auto& [text, end, second_line] : first_lines) {
        SCOPED_TRACE(text);
        test_editor subject("<p>|" + std::string(text) + "</p>");
        subject.set_view_size({110, 200});
        const int top = subject.selection().caret_rect().top;
        // The second press starts from the line's end already. Where that offset also begins the
        // next line, it must not run on to the end of that one.
        for (int press = 0; press < 2; ++press) {
            move_caret(subject, caret_move::line_end);
            EXPECT_EQ(caret_place(subject), text + (":" + std::to_string(end)));
            EXPECT_EQ(subject.selection().caret_rect().top, top);
        }
        move_caret(subject, caret_move::line_start);
        EXPECT_EQ(caret_place(subject), text + std::string(":0"));
        move_caret(subject, caret_move::line_end);
        // The rectangle for the second line's start is taken while the caret still stands at the
        // first line's end, and the click at its middle height has to move the caret there. Whole
        // rectangles are compared because the offset may not change at all.
        const gfx::rect start = subject.at({0}).caret_rect(second_line);
        caret_to_point(subject, {start.left, start.center().y}, false);
        EXPECT_EQ(subject.selection().caret_rect(), start);
    }

    // At a column at a line's end, within the last character's trailing half, the caret goes to that end, not one
    // character short; also where the line wraps after it.
    const struct {
        const char* above;
        // The path leads to the text block above the clicked paragraph, through table, row and
        // cell where there is a table. The third block wraps after its sixteen letters, so it
        // takes two steps up to get past its second line.
        std::initializer_list<int> block;
        int ups;
        const char* place;
    } ends[] = {
        {"<p>abcdefghijklmnop</p>", {0}, 1, "abcdefghijklmnop:16"},
        {"<table><tr><td width=150>abcdefghijklmnop</td></tr></table>", {0, 0, 0, 0}, 1, "abcdefghijklmnop:16"},
        {"<table><tr><td width=150>abcdefghijklmnop qrstuvwxyz</td></tr></table>",
         {0, 0, 0, 0},
         2,
         "abcdefghijklmnop qrstuvwxyz:16"},
    };
    for (const auto& [above, path, ups, place] : ends) {
        SCOPED_TRACE(above);
        test_editor subject(std::string(above) + "<p>|abcdefghijklmnopqrstuvwxyz</p>");
        // x is where the caret stands after the sixteenth letter above, and y lies just inside the
        // paragraph below, so the click sets exactly the column under test.
        const int x = subject.at(path).caret_rect(16).left, y = subject.at({1}).document_content_rect().top + 2;
        // Zero to two pixels short of the end is still nearer to the end than to the offset before
        // it.
        for (const int before_end : {0, 1, 2}) {
            caret_to_point(subject, {x - before_end, y}, false);
            for (int up = 0; up < ups; ++up)
                move_caret(subject, caret_move::line_up);
            EXPECT_EQ(caret_place(subject), place) << before_end;
        }
    }
}

// Right past a row's last cell stands at the row's end; Left comes back to it from the next row.
TEST(caret, stops_at_the_end_of_a_row) {
    using enum caret_move;
    test_editor subject("<table><tr><td>c1</td><td>c2|</td></tr><tr><td>c3</td><td>c4</td></tr></table><p>after</p>");
    // The walk right ends after the 3 of c3, and the walk left retraces it: start of c3, end of
    // row 0, end of c2.
    EXPECT_EQ(route(subject, right, 3), (std::vector<std::string>{"row 0 end", "c3:0", "c3:1"}));
    EXPECT_EQ(route(subject, left, 3), (std::vector<std::string>{"c3:0", "row 0 end", "c2:2"}));
    // From the start of the paragraph below, one step left reaches the end of the last row and a
    // second the end of its last cell.
    move_caret(subject, document_end);
    move_caret(subject, line_start);
    EXPECT_EQ(route(subject, left, 2), (std::vector<std::string>{"row 1 end", "c4:2"}));
}

// A click lands in the text nearest to it: above a table, between its rows, between two tables and beside a row.
TEST(caret, goes_to_the_text_nearest_to_a_click) {
    using enum caret_move;
    // The cells are wider than their text, so that a point near a cell's right edge lies past the text.
    test_editor subject("<p>|ab</p><table cellspacing=8 style='margin-top:20px'><tr><td width=60>c1</td>"
                        "<td width=60>c2</td></tr><tr><td>c3</td><td>c4</td></tr></table>"
                        "<table border=3><tr><td width=60>d1</td></tr></table>");
    const auto box = [&](std::initializer_list<int> path) { return subject.at(path).document_border_rect(); };
    const gfx::rect paragraph = box({0}), first_row = box({1, 0}), second_row = box({1, 1}), other = box({2, 0});
    // One pixel inside the right edge is still in the cell but past its two letters, so a hit
    // gives offset 2.
    const int inside_c2 = box({1, 0, 1}).right - 1, inside_d1 = box({2, 0, 0}).right - 1;
    // The points lie in the gaps that the margin and the cell spacing leave. With 8 pixels between
    // the rows, a point 3 below the first is nearer to c2 and one 3 above the second nearer to c4.
    // To the right of the table the row whose height is nearest gets the caret at its end.
    const struct {
        gfx::point point;
        const char* place;
    } cases[] = {
        {{inside_c2, paragraph.bottom + 2}, "ab:2"},
        {{inside_c2, first_row.top - 3}, "c2:2"},
        {{inside_c2, first_row.bottom + 3}, "c2:2"},
        {{inside_c2, second_row.top - 3}, "c4:2"},
        {{inside_c2, second_row.bottom + 1}, "c4:2"},
        {{inside_d1, other.top - 2}, "d1:2"},
        {{first_row.right + 20, first_row.top + 4}, "row 0 end"},
        {{first_row.right + 20, second_row.top - 2}, "row 1 end"},
    };
    for (const auto& [point, place] : cases) {
        // The caret goes back to "ab:0" before each click. None of the expected places is that
        // one, so a click without effect would fail.
        move_caret(subject, document_start);
        caret_to_point(subject, point, false);
        EXPECT_EQ(caret_place(subject), place) << point.x << ", " << point.y;
    }
}

TEST(caret, pages_and_takes_the_view_along) {
    test_editor subject(paragraphs(50));
    const gfx::rect first = subject.selection().caret_rect();
    move_caret(subject, caret_move::page_down);
    const gfx::rect second = subject.selection().caret_rect();
    // The view is 200 high, so a page is at least that much, and at most a little more.
    EXPECT_GE(second.top - first.top, 200);
    EXPECT_LT(second.top - first.top, 250);
    EXPECT_TRUE(gfx::rect(subject.view_size()).contains(subject.to_view_rect(second)));
    move_caret(subject, caret_move::page_up);
    // Paging back may land a little off the start, but within 30 pixels of it.
    EXPECT_LT(subject.selection().caret_rect().top - first.top, 30);
}

TEST(editor_view, scrolls_within_the_content) {
    test_editor subject(paragraphs(50));
    // The farthest position is the content's height less the view's 200.
    const int last = subject.document()->content_size().height - 200;
    // Each row gives the position after its step, counted on from the row before: 20 for a line,
    // then 200 more for a page. A step forward at the end stays there.
    const std::pair<view::scroll_code, int> steps[] = {{view::scroll_code::step_forward, 20},
                                                       {view::scroll_code::page_forward, 220},
                                                       {view::scroll_code::to_end, last},
                                                       {view::scroll_code::step_forward, last},
                                                       {view::scroll_code::page_back, last - 200}};
    for (const auto& [code, y] : steps) {
        subject.scroll_by(true, code);
        EXPECT_EQ(subject.scroll_position(), (gfx::point{0, y}));
    }
    // Ten pixels up from last - 200. The horizontal position is already 0 and can go no lower.
    subject.auto_scroll({-5, -5});
    EXPECT_EQ(subject.scroll_position(), (gfx::point{0, last - 210}));
}

TEST(selection, extends_from_its_anchor_and_selects_runs) {
    const auto word = [](test_editor& subject) { select_word_at_caret(subject); };
    const auto extend = [](auto... steps) {
        return [=](test_editor& subject) { (move_caret(subject, steps, true), ...); };
    };
    // Going back to the anchor leaves a bare caret. Letters and digits make up a word together,
    // and a run of dots counts as one of its own.
    expect_edits({
        {"ab|c", extend(caret_move::left), "a[b]c"},
        {"ab|c", extend(caret_move::left, caret_move::right), "ab|c"},
        {"a b|c1.d", word, "a [bc1].d"},
        {"a.|..b", word, "a[...]b"},
        // At the end of a block the word is the one that ends there, never one of the next block or cell; an empty
        // block or cell has none.
        {"<p>ab cd|</p><p>ef</p>", word, "<p>ab [cd]</p><p>ef</p>"},
        {"<table><tr><td>Rent|</td><td>120</td></tr></table>", word,
         "<table><tr><td>[Rent]</td><td>120</td></tr></table>"},
        {"<table><tr><td>|</td><td>120</td></tr></table>", word, "<table><tr><td>|</td><td>120</td></tr></table>"},
        {"<p>ab|</p><p>ef</p>",
         [](test_editor& subject) {
             // The break puts the caret on a blank line; the word before the break must not be
             // taken.
             subject.type(L"\r");
             select_word_at_caret(subject);
         },
         "<p>ab<br/>|<br/></p><p>ef</p>"},
        {"<table><tr><td>Rent</td><td>120</td></tr><tr><td>Food</td><td>80</td></tr></table>",
         [](test_editor& subject) {
             // This caret belongs to the row and not to a cell; the word chosen is the one that
             // ends the row's last cell.
             subject.selection().set_caret(subject.at({0, 0}).end_position(), false, caret_lean::as_given);
             select_word_at_caret(subject);
         },
         "<table><tr><td>Rent</td><td>[120]</td></tr><tr><td>Food</td><td>80</td></tr></table>"},
        {"abc",
         [](test_editor& subject) {
             const element& text = subject.at({0});
             // The first click sets the anchor after the a. The second lies far below and to the
             // right of the text, so it extends to the text's end.
             caret_to_point(subject, text.caret_rect(1).origin(), false);
             caret_to_point(subject, {290, 190}, true);
         },
         "a[bc]"},
    });
}

TEST(selection, is_of_cells_when_its_ends_lie_in_two) {
    // The selection ends in f, which spans columns 1 and 2, so the range widens to take in c above
    // it. That makes five cells: a, b, c, e and f.
    test_editor subject("<table><tr><td>[a</td><td>b</td><td>c</td><td>d</td></tr>"
                        "<tr><td>e</td><td colspan=2>f]</td><td>g</td></tr></table>");
    const selection& current = subject.selection();
    ASSERT_EQ(current.mode(), selection_mode::cells);
    EXPECT_EQ(current.column_range(), (gfx::span{0, 2}));
    // The range covers both rows, which makes its columns whole.
    EXPECT_TRUE(current.has_whole_columns());
    EXPECT_EQ(current.selected_cells().size(), 5u);
    // The paths name table, row, cell and text: c lies in the range and d does not.
    EXPECT_TRUE(is_in_selection(subject, {&subject.at({0, 0, 2, 0}), 0}, false));
    EXPECT_FALSE(is_in_selection(subject, {&subject.at({0, 0, 3, 0}), 0}, false));
    EXPECT_EQ(current_object_names(subject), (std::vector<tool::ustring>{L"body", L"table", L"cells"}));

    // These steps take the end from f into the last column, and the range follows to {0, 3}.
    for (int step = 0; step < 2; ++step)
        move_caret(subject, caret_move::right, true);
    EXPECT_EQ(current.column_range(), (gfx::span{0, 3}));
    // A step that does not extend collapses to the start of the range, in the first cell, and
    // there is no table of selected cells any more.
    move_caret(subject, caret_move::left);
    EXPECT_EQ(current.caret_bookmark(), (bookmark{&subject.at({0, 0, 0, 0}), 0}));
    EXPECT_EQ(current.cell_range_table(), nullptr);

    // With false as the editor's second argument, ends in two cells give a plain range.
    EXPECT_EQ(test_editor("<table><tr><td>[a</td><td>b]</td></tr></table>", false).selection().mode(),
              selection_mode::range);
}

TEST(selection, stays_while_a_drag_moves_the_caret) {
    test_editor subject("[ab]cd");
    // After keep() the caret moves alone: it is at offset 3 while the selection still covers ab.
    subject.selection().keep();
    subject.selection().set_caret({&subject.at({0}), 3});
    EXPECT_EQ(subject.marked(), "[ab]cd");
    EXPECT_EQ(subject.selection().caret_bookmark().offset, 3);
}

TEST(selection, repaints_all_that_it_changes) {
    test_editor subject("<p>a|b</p><ul><li>c</li></ul><table><tr><td>d</td></tr></table><p>ef</p>");
    subject.set_focused(true);
    for (int step = 0; step < 16; ++step) {
        const auto before = subject.picture();
        // Cleared before each move, so that it holds only what this one invalidates.
        subject.invalid = {};
        // Eight steps extend to the right, the next six extend back to the left, and the last two
        // move without extending, so growing, shrinking and collapsing are all covered.
        step < 8 ? move_caret(subject, caret_move::right, true) : move_caret(subject, caret_move::left, step < 14);
        const auto after = subject.picture();

        // Grows to the box around all pixels of the 300 by 200 view that differ between the two
        // pictures.
        gfx::rect changed;
        for (gfx::point at; at.y < 200; ++at.y) {
            for (at.x = 0; at.x < 300; ++at.x) {
                if (gfx::testing::pixel_at(*before, at) != gfx::testing::pixel_at(*after, at))
                    changed |= {at, {1, 1}};
            }
        }
        // A step that changes no pixel would make the next check pass without proving anything.
        ASSERT_FALSE(changed.empty()) << step;
        EXPECT_TRUE(subject.invalid.contains(changed)) << step;
    }
}

TEST(caret_context, names_what_is_around_the_caret) {
    // For a selection, only the elements around all of it are named: b holds just half of the
    // third one and is left out. An image next to the caret is named as the innermost.
    const text_case cases[] = {
        {"<p class=x>|a</p>", "body p.x"},
        {"<p><a href=x><b>a|b</b></a></p>", "body p a b"},
        {"<p><a href=x>[<b>a</b>b]</a></p>", "body p a"},
        {"<ul><li>[a</li><li>b]</li></ul>", "body ul"},
        {"<table><tr><td>|<img src=x></td></tr></table>", "body table tr td img"},
    };
    for (const auto& [html, expected] : cases) {
        tool::ustring names;
        for (const tool::ustring& name : current_object_names(test_editor(html)))
            names += name + L' ';
        // Each name is followed by a blank, so the last one is trimmed off.
        EXPECT_EQ(names.trimmed().to_utf8(), expected);
    }

    const test_editor subject("<table><tr><td>|<img src=x></td></tr></table>");
    // An image beside a bare caret counts as image and as character at once, together with the
    // table and cell around them.
    EXPECT_EQ(caret_context(subject), context::image | context::character | context::table | context::cell);
    EXPECT_EQ(framed_object(subject)->tag(), tag::img);
}

TEST(caret_context, tells_the_formats_that_the_selection_shares) {
    // Puts the four parts of the state into a tuple, which can be compared in one go.
    const auto blocks = [](const char* html) {
        const auto [block, list, outdentable, preformatted] = block_format_state(test_editor(html));
        return std::tuple(block, list, outdentable, preformatted);
    };
    EXPECT_EQ(blocks("<ul><li>[a</li><li>b]</li></ul>"), std::tuple(tag::li, tag::ul, true, false));
    // An item and a paragraph share neither block nor list, so both are unknown, yet the two can
    // still be outdented.
    EXPECT_EQ(blocks("<ul><li>[a</li><p>b]</p></ul>"), std::tuple(tag::unknown, tag::unknown, true, false));
    EXPECT_EQ(blocks("<pre>a|</pre>"), std::tuple(tag::text, tag::unknown, false, true));

    // A differing class does not make it another format, but unformatted text between two
    // formatted pieces does away with the shared one.
    EXPECT_EQ(inline_format_tags(test_editor("<p><em>[a</em></p><p><em class=x>b]</em></p>")).format_a, tag::em);
    EXPECT_EQ(inline_format_tags(test_editor("<em>[a</em>b<em>c]</em>")).format_a, tag::unknown);
    // The paragraphs and the item are searched at their different depths. The d after the
    // selection has no em and must not count.
    EXPECT_EQ(
        inline_format_tags(test_editor("<p><em>[a</em></p><ul><li><em>b</em></li></ul><p><em>c]</em>d</p>")).format_a,
        tag::em);
    EXPECT_EQ(inline_format_tags(test_editor("<p><em>[a</em></p><ul><li>b</li></ul><p><em>c]</em></p>")).format_a,
              tag::unknown);
    EXPECT_TRUE(is_all_selected(test_editor("<p>[a</p><p>b]</p>")));
    // The selection takes in the paragraph break but not the b.
    EXPECT_FALSE(is_all_selected(test_editor("<p>[a</p><p>]b</p>")));
}

TEST(plain_text, parts_all_blocks_and_leaves_objects_out) {
    const test_editor subject("<p>a|b</p><dt>c<img src=x>d</dt><table><tr><td>e<br>f</td></tr></table>");
    // Each block, line break and cell starts a new line, while the image leaves no trace and c and
    // d stay together.
    EXPECT_EQ(plain_text(*subject.document()), L"ab\r\ncd\r\ne\r\nf");
    caret_walker nothing;
    // The editor has only a caret, so start and end are the same place and the range holds no
    // text.
    nothing.set_range(subject.selection().start(), subject.selection().end());
    EXPECT_EQ(plain_text(nothing), L"");
}

TEST(plain_text, offsets_and_indexes_lead_back_to_their_positions) {
    test_editor subject("<p>ab</p><p>c</p>");
    document& whole = *subject.document();
    element *first = &subject.at({0}), *second = &subject.at({1});
    // The break between the paragraphs counts as two characters, \r and \n, so after offset 2 at
    // the end of ab, c starts at 4.
    const std::pair<int, bookmark> places[] = {{0, {first, 0}}, {2, {first, 2}}, {4, {second, 0}}, {5, {second, 1}}};
    for (const auto& [offset, position] : places) {
        EXPECT_EQ(position_to_offset(whole, position), offset);
        EXPECT_EQ(offset_to_position(whole, offset), position);
        // The index is taken relative to the position given second, here between a and b, and must
        // lead back from there to the same place.
        EXPECT_EQ(position_at_index(whole, position_index(whole, {first, 1}, position)), position);
    }
    // Counted from the end, the last position is 0; from the start, the first is.
    EXPECT_EQ(position_index(whole, {first, 0}, {second, 1}), 0);
    EXPECT_EQ(position_index(whole, {first, 0}, {second, 0}), -1);
    EXPECT_EQ(position_at_index(whole, 0), (bookmark{second, 1}));
    EXPECT_EQ(position_at_index(whole, 2), (bookmark{first, 0}));
    // Offset 3 falls inside the line break, where there is no position, and 99 lies past the text;
    // both give the end of the last block.
    EXPECT_EQ(offset_to_position(whole, 3), second->end_position());
    EXPECT_EQ(offset_to_position(whole, 99), second->end_position());
}

} // namespace
} // namespace test
