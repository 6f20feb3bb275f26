/*
 * Places cells from left to right, stepping over the columns that row spans from above still
 * cover. `begin_row` has to come before the first `place_cell`, which works on the table's last
 * row. A limit on columns, worked out anew for each cell, keeps wide spans from blowing up the
 * grid.
 */
#include "richtext/document/table/cell_placer.h"

#include <algorithm>

namespace richtext {
namespace {

// The number of slots that a grid may have. Every slot that no cell covers costs an empty cell.
constexpr long long free_slots = 65536;
constexpr long long slots_per_cell = 16;

int span_attribute(const dom::attribute_list& attributes, html::attr name) {
    return std::clamp(attributes.get_int(name, 1), 1, cell_placer::max_span);
}

} // namespace

row_element& cell_placer::begin_row() {
    const auto row = tool::make_handle<row_element>();
    table_->append_child(row);
    next_column_ = 0;
    return *row;
}

cell_element& cell_placer::place_cell(tag id, const dom::attribute_list& attributes) {
    const int row_index = table_->row_count() - 1;
    row_element& row = *table_->row_at(row_index);
    const auto is_covered = [&](int column) {
        return column < std::ssize(free_from_) && free_from_[column] > row_index;
    };
    // A cell in row 0 with a row span of 3 leaves 3 in `free_from_`, so rows 1 and 2 skip its
    // columns.
    while (is_covered(next_column_))
        ++next_column_;

    const int rows = rows_with_cells_ + (row.is_empty() ? 1 : 0);
    // With 100 cells in 10 rows this is (65536 + 1600) / 10 = 6713 columns. The divisor is at
    // least 1, since a row still without cells is counted in.
    const long long max_columns = (free_slots + slots_per_cell * cell_count_) / rows;
    // The very first cell needs 1 column of 65536 and always passes, so `last_cell_` is set by the
    // time it is answered here.
    if (std::max<long long>(next_column_ + 1, std::ssize(free_from_)) > max_columns)
        return *last_cell_;

    const int column = next_column_++;
    const auto end = std::min<long long>(column + span_attribute(attributes, html::attr::colspan), max_columns);
    // The span stops at the first covered slot: a colspan of 3 at column 1, with column 3 covered,
    // becomes 2.
    while (next_column_ < end && !is_covered(next_column_))
        ++next_column_;

    last_cell_ = tool::make_handle<cell_element>(id);
    last_cell_->set_attributes(attributes);
    last_cell_->column_span_ = next_column_ - column;
    // May reach below the last row; `normalize_grid` shortens it once all rows are known.
    last_cell_->row_span_ = span_attribute(attributes, html::attr::rowspan);
    table_->set_cell(row_index, column, last_cell_);

    // New columns start at 0, which means free from the first row on.
    free_from_.resize(std::max<std::size_t>(free_from_.size(), next_column_));
    std::fill(free_from_.begin() + column, free_from_.begin() + next_column_, row_index + last_cell_->row_span_);
    rows_with_cells_ = rows;
    ++cell_count_;
    return *last_cell_;
}

} // namespace richtext
