#pragma once

#include "richtext/document/table/table_element.h"

namespace richtext {

/// Fills a new table with the rows and cells of HTML, in reading order. The grid is whole only once the table's
/// `normalize_grid` has run. Its size is kept in proportion to the number of cells, whatever the spans ask for.
class cell_placer {
public:
    static constexpr int max_span = 1000;

    explicit cell_placer(table_element& table) : table_(&table) {}

    row_element& begin_row();

    /// Puts a cell into the first slot of the current row that no span covers. When the grid has no room for it, the
    /// answer is the cell before, which then takes its content.
    cell_element& place_cell(tag id, const dom::attribute_list& attributes);

private:
    tool::handle<table_element> table_;
    tool::handle<cell_element> last_cell_;
    /// For each column, the first row that the cells placed so far leave free.
    std::vector<int> free_from_;
    int next_column_ = 0;
    int cell_count_ = 0;
    int rows_with_cells_ = 0;
};

} // namespace richtext
