#pragma once

// Edits of a table's grid.

#include "richtext/editing/editor.h"

namespace richtext {

/// Before or after the row at whose edge the caret stands.
bool insert_row(editor& target);

/// These need a cell selection.
bool merge_cells(editor& target, bool keep_content);
bool remove_rows(editor& target);
bool remove_columns(editor& target);

} // namespace richtext
