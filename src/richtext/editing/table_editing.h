#pragma once

// Edits of a table's grid, and of the sizes that the rulers set. Each records one step of the history.

#include "richtext/editing/editor.h"

#include <optional>

namespace richtext {

// An edit of the grid leaves cells selected only where the user selected them: it puts the caret into the cell that
// it made or that follows what it removed, with nothing selected, so that the next key takes no figure.

/// Before or after the row at whose edge the caret stands; the caret goes into the new row.
bool insert_row(editor& target);
/// Beside the selected columns, or the caret's; the caret goes into the new column, in the first selected row.
bool insert_column(editor& target, bool after);

/// Each cell that starts in the selected cells, or the caret's cell, becomes one for each row or column it spans. A
/// cell of one row or column is halved. What the user selected stays selected.
bool split_cells(editor& target, bool by_rows);

// These need a cell selection.

/// Without `keep_content` the merged cell is empty; the caret goes to the end of the merged cell's text.
bool merge_cells(editor& target, bool keep_content);
/// Every row, or column, that the selection touches, whatever else it covers; the caret goes to the start of the cell
/// that takes the place of the first one removed. Removing them all removes the table.
bool remove_rows(editor& target);
bool remove_columns(editor& target);

/// Records a ruler drag of the framed element, which has already been resized from the sizes `before`.
bool record_grid_sizes(editor& target, size_record before);

/// The selected cells, or the cell that holds the caret.
element_list target_cells(const editor& source);
/// Those of the first target cell; none without one.
std::optional<dom::attribute_list> current_cell_attributes(const editor& source);

} // namespace richtext
