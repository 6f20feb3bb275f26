/*
 * Sizes a table from a sample of its rows instead of all its cells. The fixed rows, or the first
 * row if there are none, set the column widths, and a few leading rows set the heights, the last
 * of them standing for the rest of the body. Widths have to be measured before heights, because
 * the sampled cells are laid out in their columns. Cells are finally given only a place and a
 * size, and their row is marked as not yet laid out.
 */
#include "dom/table/table_layout.h"

namespace dom {

// Answers how many leading rows to measure. With 1 fixed row the search starts at row 2: if that
// shows, the answer is 3; if only row 3 does, it is 4. When none shows, all rows are measured.
int table_fixed_layout::sampled_row_count(table& owner) {
    // The first row of the body keeps a height of its own; the next that shows sets that of all the others.
    for (int number = owner.fixed_row_count() + 1; number < owner.children.size(); ++number) {
        if (const tool::handle<table_row> row = owner.row_at(number); row && row->is_chain_visible())
            return number + 1;
    }
    return owner.children.size();
}

void table_fixed_layout::measure_widths() {
    reset_columns();
    const auto measure_cells = [&](table_row& row) {
        row.for_each_cell([&](table_cell& cell) {
            prepare_cell(cell);
            widen_column(cell);
        });
    };
    // The range includes its last row: without fixed rows it is row 0 alone, with 2 it is rows 0
    // and 1.
    table_.for_each_row(measure_cells, {0, std::max(table_.fixed_row_count(), 1) - 1});

    if (const int percentage = declared_percentage().value_or(0); percentage > 0) {
        std::int64_t pixel_widths = 0;
        // Takes the declared pixels themselves, not the maximum measured from content.
        for (const table_column& column : table_.columns)
            pixel_widths += column.declared_width.is_px() ? column.declared_width.value : 0;
        make_room_for_percentages(percentage, pixel_widths);
    }
    store_intrinsic_widths();
}

void table_fixed_layout::measure_heights() {
    const int sampled = sampled_row_count(table_);
    int body_height = 0;
    const auto sample = [&](table_row& row) {
        measure_row(row);
        // Overwritten by each sampled row, so the last one's height remains.
        body_height = row.measured_height;
    };
    table_.for_each_row(sample, {0, sampled - 1});

    const int first_uniform = table_.fixed_row_count() + 1;
    std::int64_t height = 0;
    table_.for_each_row([&](table_row& row) {
        // Rows beyond the sample are not measured in this pass, so a basis from an earlier one
        // must not linger.
        if (row.index >= sampled)
            row.height_basis = {};
        if (row.index >= first_uniform)
            row.measured_height = body_height;
        row.intrinsic.height = row.measured_height;
        // Rows that take no part still receive the uniform height, but add nothing to the table's.
        height += row.takes_part(view_) ? row.measured_height : 0;
    });
    store_intrinsic_height(height);
}

void table_fixed_layout::measure_row(table_row& row) {
    row.measured_height = 0;
    row.height_basis = row.computed_style(view_).height;
    if (!row.takes_part(view_))
        return;

    row.for_each_cell([&](table_cell& cell) {
        if (!is_displayed(cell))
            return;
        cell.used_width(view_, {});
        lay_out_in_columns(cell);
        // A cell over several rows is laid out but does not raise the height of its first one.
        if (cell.rowspan > 1)
            return;
        row.measured_height = std::max(row.measured_height, min_height_of(cell));

        // A length in pixels is in the cell's height already, and only keeps the row from stretching.
        if (const css::length& declared = cell.computed_style(view_).height;
            !row.height_basis.is_set() && declared.is_set())
            row.height_basis =
                declared.is_share() || declared.is_percent() ? declared : css::length::px(row.measured_height);
    });
}

// A row with a basis gets no weight for spare height; the others weigh by their own height.
space_item table_fixed_layout::row_claim(table_row& row, int available) {
    const int height = row.measured_height;
    return proportional_claim(row, height, available)
        .value_or(space_item{.min = height, .share = row.height_basis.is_set() ? 0 : height});
}

void table_fixed_layout::arrange_cells(table_row& row) {
    // Tells that the cells have only their sizes so far, not their inner layout.
    row.cells_laid_out = false;
    row.for_each_cell([&](table_cell& cell) {
        const gfx::rect area = table_.cell_area(view_, cell);
        cell.set_outer_position(area.origin());
        cell.set_cell_size(area.size());
    });
}

} // namespace dom
