#pragma once

// Moving the caret, and selecting.

#include "richtext/editing/editor.h"

namespace richtext {

enum class caret_move : int {
    right = 0,
    left = 1,
    word_right = 2,
    word_left = 3,
    line_start = 4,
    line_end = 5,
    line_up = 6,
    line_down = 7,
    page_up = 8,
    page_down = 9,
    document_start = 10,
    document_end = 11,
    cell_end = 12,
    cell_start = 13,
};

/// Closes the typed word first, and takes the pending format from the text that the caret passes.
void move_caret(editor& target, caret_move move, bool extend = false);

/// Where a move by a word from the position leads: the start of the next word, or of the word before.
bookmark word_edge(const bookmark& from, bool forward);

/// `point` is in document coordinates.
void caret_to_point(editor& target, gfx::point point, bool extend);
/// To the position or the caret stop after it. A detached position leaves the editor without a caret.
void caret_to_bookmark(editor& target, bookmark position);

/// Shows the result of an edit: lays out and repaints, and brings the caret to the position and into view.
void caret_after_edit(editor& target, const bookmark& position);
/// The same for a document that is laid out and repainted already.
void advance_caret(editor& target, const bookmark& position);

/// The anchor goes to `start` and the caret to `end`, whichever comes first.
void select_between(editor& target, bookmark start, bookmark end);
/// The run of letters and digits, of spaces or of punctuation at the start of the selection.
void select_word_at_caret(editor& target);
/// Selects a rectangle of cells, which are laid out.
void select_cells(editor& target, table_element& table, grid_place anchor, grid_place caret);
void select_table_row(editor& target, table_element& table, int row, bool extend);
void select_table_column(editor& target, table_element& table, int column, bool extend);

} // namespace richtext
