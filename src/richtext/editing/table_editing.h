#pragma once

// Edits of a table's grid, and of the sizes that the rulers set. Each records one step of the history.

#include "richtext/editing/editor.h"

#include <optional>

namespace richtext {

/// Before or after the row at whose edge the caret stands; the caret goes into the new row.
bool insert_row(editor& target);
/// Beside the selected columns, or the caret's, and selects the new one.
bool insert_column(editor& target, bool after);

/// Each cell that starts in the selected cells, or the caret's cell, becomes one for each row or column it spans. A
/// cell of one row or column is halved.
bool split_cells(editor& target, bool by_rows);

// These need a cell selection.

/// Without `keep_content` the merged cell is empty; the merged cell is selected.
bool merge_cells(editor& target, bool keep_content);
/// Every row, or column, that the selection touches, whatever else it covers; a neighbour is selected then.
bool remove_rows(editor& target);
bool remove_columns(editor& target);

/// Records a ruler drag of the framed element, which has already been resized from the sizes `before`.
bool record_grid_sizes(editor& target, size_record before);

/// The selected cells, or the cell that holds the caret.
element_list target_cells(const editor& source);
/// Those of the first target cell; none without one.
std::optional<dom::attribute_list> current_cell_attributes(const editor& source);

} // namespace richtext
