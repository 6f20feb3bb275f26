/*
 * Runs the table edits on small HTML tables in a test editor and compares the document afterwards,
 * written as HTML with a bar where the caret stands. The edits take their target from the editor's
 * selection, so a test first places a caret or selects a block of cells, then calls the edit and
 * checks its result. Many tests also look at the history, because an edit has to be taken back and
 * done again as one step, spans and sizes included. Rows and columns count from 0.
 */
#include "richtext/editing/executor.h"
#include "richtext/editing/keyboard.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/table_editing.h"
#include "richtext/editing/typing.h"
#include "test_editor.h"

namespace test {
namespace {

using namespace richtext;

// The letters run in reading order, so the expected HTML shows at once which cells moved or went.
// The cell at row r and column c holds letter 3r + c, counted from a as 0: row 1, column 2 gives
// 5, which is f.
const char* const three_by_three = "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td>"
                                   "</tr><tr><td>g</td><td>h</td><td>i</td></tr></table>";

/// The caret into the text of the cell at a row and column of the first table.
void caret_in_cell(test_editor& subject, int row, int column) {
    // The path names the document's first block, a row, a cell in that row and the cell's first
    // child. It works only where the table opens the document; with a paragraph before it the path
    // has to start with 1. Offset 0 puts the caret before the text.
    caret_to_bookmark(subject, {&subject.at({0, row, column, 0}), 0});
}

// Builds a step for expect_edits that selects the block between two corners and then edits. The
// lambda captures by value because it runs after this function has returned, when references to
// the parameters would dangle.
auto cells(grid_place anchor, grid_place caret, std::function<bool(test_editor&)> edit) {
    return [=](test_editor& subject) {
        select_cells(subject, subject.table(), anchor, caret);
        EXPECT_TRUE(edit(subject));
    };
}

// The counterpart of cells() for edits that work from a caret alone, such as a split of the cell
// around it.
auto in_cell(int row, int column, std::function<bool(test_editor&)> edit) {
    return [=](test_editor& subject) {
        caret_in_cell(subject, row, column);
        EXPECT_TRUE(edit(subject));
    };
}

// Gives the selected block as a rectangle with columns across and rows down. Both ends count as
// inside, so the first two cells of row 0 give (0, 0, 1, 0).
gfx::rect selected_area(const test_editor& subject) {
    const selection& current = subject.selection();
    EXPECT_EQ(current.mode(), selection_mode::cells);
    return gfx::rect::from_spans(current.column_range(), current.row_range());
}

// Enter at a row's end adds a row below it and at a row's start one above it. Either way the caret
// goes into the new row's first cell.
TEST(table_editing, enter_at_a_row_edge_adds_a_row) {
    const auto enter_at_start = [](test_editor& subject) {
        // As a document of its own may have it: no move of the caret leads to a row's start.
        subject.selection().set_caret(subject.at({0, 0}).start_position(), false, caret_lean::as_given);
        subject.type(L"\n");
    };
    // Right past the last cell's end, or a click right of the row, stands at its end.
    const auto enter_after_right = [](test_editor& subject) {
        // From behind the b this step leaves the cell's text and stops at the end of the row,
        // where Enter adds a row.
        move_caret(subject, caret_move::right);
        subject.type(L"\n");
    };
    const auto enter_after_click = [](test_editor& subject) {
        const gfx::rect row = subject.at({0, 0}).document_border_rect();
        // The point lies 30 pixels past the row's border and 2 below its top, so it is beside the
        // first row and in none of its cells. The new row must therefore come between the two
        // existing rows.
        caret_to_point(subject, {row.right + 30, row.top + 2}, false);
        subject.type(L"\n");
    };
    // An entry holds the HTML to start from, the step to run and the HTML expected. The last one
    // starts without a bar because its step sets the caret itself.
    expect_edits({
        {"<table><tr><td>a</td><td>b|</td></tr></table>", enter_after_right,
         "<table><tr><td>a</td><td>b</td></tr><tr><td>|</td><td></td></tr></table>"},
        {"<table><tr><td>a|</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", enter_after_click,
         "<table><tr><td>a</td><td>b</td></tr><tr><td>|</td><td></td></tr><tr><td>c</td><td>d</td></tr></table>"},
        {"<table><tr><td>a</td><td>b</td></tr></table>", enter_at_start,
         "<table><tr><td>|</td><td></td></tr><tr><td>a</td><td>b</td></tr></table>"},
    });
}

// No key is lost at a row's end: what is typed there goes into the row's last cell.
TEST(table_editing, types_at_a_row_end_into_the_last_cell) {
    test_editor subject("<table><tr><td>a</td><td>b|</td></tr><tr><td>c</td><td>d</td></tr></table>");
    move_caret(subject, caret_move::right);
    // Without this check the test could pass with the caret still behind the b, where an x would
    // give the same HTML.
    ASSERT_EQ(subject.selection().caret_bookmark(), subject.at({0, 0}).end_position());
    EXPECT_TRUE(on_key(subject, view::key_code::character, L'x', 0));
    EXPECT_EQ(subject.marked(), "<table><tr><td>a</td><td>bx|</td></tr><tr><td>c</td><td>d</td></tr></table>");
    subject.expect_reversible();
}

// Inserting a column puts the caret into the new column, in the caret's row, with nothing selected.
TEST(table_editing, insert_a_column_and_put_the_caret_into_it) {
    const char* table = "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td></tr></table>";
    for (const bool after : {true, false}) {
        test_editor subject(table);
        // The caret is in e, at column 1. Inserting after it makes the new column number 2, and
        // inserting before it makes it number 1 and moves e to 2.
        caret_in_cell(subject, 1, 1);
        ASSERT_TRUE(insert_column(subject, after));
        EXPECT_EQ(subject.marked(), after ? "<table><tr><td>a</td><td>b</td><td></td><td>c</td></tr><tr><td>d</td>"
                                            "<td>e</td><td>|</td><td>f</td></tr></table>"
                                          : "<table><tr><td>a</td><td></td><td>b</td><td>c</td></tr><tr><td>d</td>"
                                            "<td>|</td><td>e</td><td>f</td></tr></table>");
        EXPECT_EQ(subject.selection().mode(), selection_mode::none);
        subject.expect_reversible();
    }
}

// A merge leaves the caret at the end of the merged cell's text, with nothing selected, so the next key takes nothing.
TEST(table_editing, merge_cells_with_or_without_their_content) {
    test_editor subject(three_by_three);
    select_cells(subject, subject.table(), {0, 0}, {0, 1});
    // With true the contents are kept: the text of b follows that of a as a block of its own
    // within the merged cell. With false, as further down, the merged cell is left empty.
    ASSERT_TRUE(merge_cells(subject, true));
    EXPECT_EQ(subject.marked(), "<table><tr><td colspan=\"2\">a<div>b|</div></td><td>c</td></tr><tr><td>d</td>"
                                "<td>e</td><td>f</td></tr><tr><td>g</td><td>h</td><td>i</td></tr></table>");
    EXPECT_EQ(subject.selection().mode(), selection_mode::none);
    subject.expect_reversible();
    // Undo selects again what the user had selected.
    ASSERT_TRUE(subject.history()->undo());
    EXPECT_EQ(selected_area(subject), gfx::rect(0, 0, 1, 0));
    // The next check needs the state after the merge, with just a caret. Right after the undo two
    // cells are selected, and a merge would have something to work on.
    ASSERT_TRUE(subject.history()->redo());

    // The caret alone merges nothing.
    EXPECT_FALSE(merge_cells(subject, true));

    expect_edits({
        {three_by_three, cells({1, 1}, {1, 2}, [](test_editor& s) { return merge_cells(s, false); }),
         "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td colspan=\"2\">|</td></tr>"
         "<tr><td>g</td><td>h</td><td>i</td></tr></table>"},
        {three_by_three,
         [](test_editor& s) {
             // Typing over a selected block merges it too. The four cells e, f, h and i become one
             // that spans two rows and two columns, so the last row keeps only g of its own.
             select_cells(s, s.table(), {1, 1}, {2, 2});
             // The literal is in two parts because a hex escape takes in as many hex digits as
             // follow it. Written together, the 5 would become part of the character's number.
             s.type(L"\x7F"
                    L"5");
         },
         "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td rowspan=\"2\" colspan=\"2\">5|</td></tr>"
         "<tr><td>g</td></tr></table>"},
    });
}

// True splits along the rows and false along the columns. The first piece keeps the content and
// the others are empty: a cell of rowspan 3 leaves an empty cell at the start of both rows below
// it.
TEST(table_editing, split_cells_by_rows_and_columns) {
    expect_edits({
        {"<table><tr><td rowspan=3>a</td><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td></tr></table>",
         in_cell(0, 0, [](test_editor& s) { return split_cells(s, true); }),
         "<table><tr><td>|a</td><td>b</td></tr><tr><td></td><td>c</td></tr><tr><td></td><td>d</td></tr></table>"},
        {"<table><tr><td colspan=2>a</td></tr><tr><td>b</td><td>c</td></tr></table>",
         in_cell(0, 0, [](test_editor& s) { return split_cells(s, false); }),
         "<table><tr><td>|a</td><td></td></tr><tr><td>b</td><td>c</td></tr></table>"},
    });
}

// A removal puts the caret at the start of the cell that takes the place of the first one removed, in the first row or
// column that the selection touched, and selects nothing: what is typed next goes in there, and takes no figure.
TEST(table_editing, remove_what_the_selection_touches_and_put_the_caret_after_it) {
    // The flag chooses between removing rows and removing columns. The last member is the document
    // after a 5 is typed, which shows both where the caret went and that the 5 replaced nothing.
    const struct {
        grid_place anchor, caret;
        bool rows;
        const char* typed;
    } cases[] = {
        {{0, 0},
         {0, 1},
         true,
         "<table><tr><td>5|d</td><td>e</td><td>f</td></tr><tr><td>g</td><td>h</td><td>i</td></tr></table>"},
        {{2, 1}, {1, 2}, true, "<table><tr><td>a</td><td>5|b</td><td>c</td></tr></table>"},
        {{0, 0}, {0, 1}, false, "<table><tr><td>5|c</td></tr><tr><td>f</td></tr><tr><td>i</td></tr></table>"},
        {{1, 2},
         {1, 2},
         false,
         "<table><tr><td>a</td><td>b</td></tr><tr><td>d</td><td>5|e</td></tr><tr><td>g</td><td>h</td></tr></table>"},
        // Every row, or every column, takes the table.
        {{0, 1}, {2, 1}, true, "<p>5|</p>"},
        {{1, 0}, {1, 2}, false, "<p>5|</p>"},
    };
    for (const auto& [anchor, caret, rows, typed] : cases) {
        SCOPED_TRACE(typed);
        test_editor subject(three_by_three);
        // The anchor may lie below the caret. From (2, 1) to (1, 2) the selection touches rows 1
        // and 2; no row follows them, so the caret moves up to row 0 and keeps the anchor's
        // column, before the b.
        select_cells(subject, subject.table(), anchor, caret);
        ASSERT_TRUE(rows ? remove_rows(subject) : remove_columns(subject));
        EXPECT_EQ(subject.selection().mode(), selection_mode::none);
        subject.type(L"5");
        EXPECT_EQ(subject.marked(), typed);
        subject.expect_reversible();
    }
}

TEST(table_editing, undo_gives_back_the_spans_that_a_removal_cut) {
    const char* table = "<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr>"
                        "<tr><td colspan=2>d</td></tr></table>";
    // Row 1 runs through the cell a, which starts in row 0 and so has to lose a row of its span
    // rather than go. Row 2 holds a cell of colspan 2, which goes as a whole and must come back
    // with its span.
    for (const int row : {1, 2}) {
        test_editor subject(table);
        select_table_row(subject, subject.table(), row, false);
        ASSERT_TRUE(remove_rows(subject));
        subject.expect_reversible();
    }
}

TEST(table_editing, need_a_table_and_a_history) {
    test_editor subject(std::string("<p>x|</p>") + three_by_three);
    EXPECT_FALSE(insert_column(subject, true));
    EXPECT_FALSE(split_cells(subject, true));
    // The caret is now in a cell, but removing and merging still refuse, because they want
    // selected cells. The path starts with 1 since the paragraph is block 0.
    caret_to_bookmark(subject, {&subject.at({1, 0, 0, 0}), 0});
    for (const auto edit : {remove_rows, remove_columns})
        EXPECT_FALSE(edit(subject));
    EXPECT_FALSE(merge_cells(subject, true));
    // An edit that refuses must not leave an empty step behind for the user to undo.
    EXPECT_FALSE(subject.history()->can_undo());
    // Without a selection, the target is the one cell around the caret.
    EXPECT_EQ(target_cells(subject).size(), 1u);
    EXPECT_EQ(current_cell_attributes(subject).has_value(), true);

    test_editor read_only(three_by_three, false);
    // Selecting still works in this editor: the corners (0, 0) and (1, 1) give 2 by 2 target
    // cells. The edits refuse, and the table keeps its nine.
    select_cells(read_only, read_only.table(), {0, 0}, {1, 1});
    EXPECT_EQ(target_cells(read_only).size(), 4u);
    EXPECT_FALSE(merge_cells(read_only, true));
    EXPECT_FALSE(insert_column(read_only, true));
    EXPECT_EQ(read_only.table().cells().size(), 9u);
}

TEST(table_editing, ruler_records_give_back_the_sizes_before_and_after) {
    test_editor subject("<table width=50% height=40><tr><td width=30%>a|</td><td>b</td></tr>"
                        "<tr><td>c</td><td>d</td></tr></table>");
    table_element& table = subject.table();
    // The sizes have to be read before the resizing, which changes the table directly. The later
    // call takes this record as the state to go back to and the table's present sizes as the state
    // to redo.
    const size_record before = table.sizes();
    table.resize_row(0, 30);
    table.resize_column(0, 90);
    const size_record after = table.sizes();
    // If the resizing had changed nothing, the comparisons after undo and redo would prove
    // nothing.
    ASSERT_NE(after, before);
    ASSERT_TRUE(record_grid_sizes(subject, before));
    EXPECT_EQ(subject.history()->last_done()->name(), L"merge cells");

    subject.history()->undo();
    EXPECT_EQ(subject.table().sizes(), before);
    subject.history()->redo();
    EXPECT_EQ(subject.table().sizes(), after);

    test_editor outside("<p>a|</p>");
    EXPECT_FALSE(record_grid_sizes(outside, {}));
}

TEST(table_editing, merge_add_a_column_and_a_row_and_take_all_back) {
    test_editor subject(three_by_three);
    const std::string first = subject.html();
    select_cells(subject, subject.table(), {0, 0}, {0, 1});
    ASSERT_TRUE(execute(subject, command::merge_cells));
    EXPECT_TRUE(on_key(subject, view::key_code::down, '4', view::key_modifier::control) == false);
    // The merged cell still covers two columns, so the grid has its three columns and the new one.
    EXPECT_EQ(subject.table().column_count(), 4);
    subject.selection().set_caret(subject.at({0, 1}).end_position(), false, caret_lean::as_given);
    ASSERT_TRUE(on_key(subject, view::key_code::down, VK_RETURN, 0));
    EXPECT_EQ(subject.table().row_count(), 4);
    // The merge, the column and the row are one step each. A higher count would mean that an edit
    // had split into several.
    EXPECT_EQ(subject.undo_all(), 3);
    EXPECT_EQ(subject.html(), first);
}

TEST(table_editing, names_in_the_history) {
    test_editor subject(three_by_three);
    caret_in_cell(subject, 0, 0);
    insert_column(subject, false);
    EXPECT_EQ(subject.history()->last_done()->name(), L"change char style");
    split_cells(subject, true);
    EXPECT_EQ(subject.history()->last_done()->name(), L"split cells");
    // A caret is not enough for removing rows, so the row is selected first.
    select_table_row(subject, subject.table(), 0, false);
    remove_rows(subject);
    EXPECT_EQ(subject.history()->last_done()->name(), L"remove row(s)");
}

} // namespace
} // namespace test
