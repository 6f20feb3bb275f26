#pragma once

// What the grids share about a table's rows. The first "fixedrows" children of a table are its header rows.

#include "product_behaviors/element.h"

namespace product {

/// The last child with the current state, or null.
element current_row(const element& table);

/// The ancestor-or-self of `target` whose parent is `container`, or null.
element child_containing(const element& container, element target);

/// "fixedrows", clamped to 0 and the child count.
int header_row_count(const element& table);

/// Reports a click on a header cell to the table: event 129 with the cell's index.
void post_header_click(const element& table, const element& cell);

/// Reports a click on a row to the table: event 131 for a double click, else 130, with the row's index.
void report_row_click(const element& table, const element& row, bool double_click);

} // namespace product
