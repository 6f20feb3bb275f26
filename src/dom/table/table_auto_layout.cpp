/*
 * Sizes a table from the content of all its displayed cells. Widths are measured first, because
 * measuring heights lays the cells out in their columns. In both directions, cells that cover one
 * track are taken at once, while spanning cells are collected and spread afterwards over what the
 * others left. Each row carries its result in measured_height and height_basis, from which
 * row_claim states what the row asks of the height available. Placing the cells comes last, when
 * the areas of the grid are known.
 */
#include "dom/table/table_layout.h"

#include <ranges>

namespace dom {
namespace {

using cell_list = std::vector<tool::handle<table_cell>>;

/// Raises one measure of the columns until they add up to `wanted`, each by its weight. Answers the pixels added.
std::int64_t make_up_shortfall(std::span<table_column> columns, int table_column::*measure, std::int64_t wanted,
                               std::int64_t (*weight_of)(const table_column&)) {
    // With 100 wanted and columns of 10 and 30 weighed by that measure, the shortfall is 60. The
    // first column gets 60 * 10 / 40 = 15, the second 45 * 30 / 30 = 45, and they end at 25 and
    // 75.
    std::int64_t shortfall = wanted, weights = 0, added = 0;
    for (const table_column& column : columns) {
        shortfall -= column.*measure;
        weights += weight_of(column);
    }
    // Columns that all weigh nothing count as 1 each, so three empty ones share 90 pixels as 30
    // each.
    weights = std::max<std::int64_t>(weights, std::ssize(columns));

    for (table_column& column : columns) {
        // A shortfall of zero or less changes nothing. The weights can also run out early, as a
        // column of weight 0 is counted as 1, and the division below must not meet a zero.
        if (shortfall <= 0 || weights <= 0)
            break;
        const std::int64_t weight = std::max<std::int64_t>(weight_of(column), 1);
        const std::int64_t part = shortfall * weight / weights;
        column.*measure = saturated_pixels(column.*measure + part);
        added += part;
        // Taking both the part and its weight off the totals carries the rounding remainder on to
        // the later columns.
        shortfall -= part;
        weights -= weight;
    }
    return added;
}

/// A row's height in pixels, within what a length gives any element.
int bounded_pixels(int pixels) {
    return std::clamp(pixels, -css::largest_element_pixels, css::largest_element_pixels);
}

// Splits a width in whole numbers of its own unit and leaves the remainder to the later columns:
// 100 over three gives 33, 33 and 34.
void divide_among(std::span<table_column> columns, const css::length& width) {
    int rest = width.is_percent() ? width.percentage() : width.value;
    auto unserved = static_cast<int>(columns.size());
    for (table_column& column : columns) {
        const int part = rest / unserved--;
        column.declared_width = width.is_percent() ? css::length::percent(part) : css::length(width.unit, part);
        rest -= part;
    }
}

} // namespace

void table_auto_layout::measure_widths() {
    reset_columns();
    // Spanning cells wait until the single ones have widened their columns, so that they add only
    // what is still lacking.
    cell_list spanning;
    table_.for_each_row([&](table_row& row) {
        row.compute_box_edges(view_, table_.size);
        if (!row.computed_style(view_).is_displayed())
            return;
        row.for_each_cell([&](table_cell& cell) {
            if (!is_displayed(cell))
                return;
            prepare_cell(cell);
            if (cell.colspan > 1)
                spanning.emplace_back(&cell);
            else
                widen_column(cell);
        });
    });
    for (const auto& cell : spanning | std::views::reverse)
        spread_over_columns(*cell);

    if (const std::optional<int> percentage = declared_percentage()) {
        std::int64_t pixel_widths = 0;
        // Only columns declared in pixels count here, each with its measured maximum rather than
        // the declared number.
        for (const table_column& column : table_.columns)
            pixel_widths += column.declared_width.is_px() ? column.max_width : 0;
        make_room_for_percentages(*percentage, pixel_widths);
    }
    store_intrinsic_widths();
}

void table_auto_layout::spread_over_columns(table_cell& cell) {
    // The cell also covers the gaps between its columns, so these need not supply them. A cell of
    // 300 across 3 columns with a spacing of 2 asks for 296.
    const std::int64_t gaps = std::int64_t{cell.colspan - 1} * spacing_;
    const std::int64_t min = min_width_of(cell) - gaps, max = max_width_of(cell) - gaps;
    const css::length declared = cell.computed_style(view_).width;
    // The span made below would run past the end of the columns if the grid had fewer than the
    // cell covers.
    if (cell.index + cell.colspan > table_.columns.size())
        return;

    const std::span<table_column> columns(table_.columns.data() + cell.index, cell.colspan);
    make_up_shortfall(columns, &table_column::min_width, min,
                      [](const table_column& column) { return std::int64_t{column.min_width} + column.max_width; });
    // What is added goes into max_sum_ as well, which has to keep up with the columns' maximum
    // widths.
    max_sum_ += make_up_shortfall(columns, &table_column::max_width, max,
                                  [](const table_column& column) { return std::int64_t{column.max_width}; });

    const auto is_declared = [](const table_column& column) { return column.declared_width.is_set(); };
    const bool is_divisible = declared.is_set() && !declared.is_calc() && declared.unit != css::length_unit::keyword;
    // One column with a declared width is enough to keep the cell's width from being divided.
    // Calculated widths and keywords have no single number to split.
    if (is_divisible && std::ranges::none_of(columns, is_declared))
        divide_among(columns, declared);
}

void table_auto_layout::measure_heights() {
    cell_list spanning;
    std::int64_t height = 0;
    table_.for_each_row([&](table_row& row) { height += measure_row(row, spanning); });
    for (const auto& cell : spanning | std::views::reverse)
        height += spread_over_rows(*cell);
    // Copied only now, because spreading the spanning cells can still raise the measured heights.
    table_.for_each_row([](table_row& row) { row.intrinsic.height = row.measured_height; });
    store_intrinsic_height(height);
}

// Sets the row's content height and the basis for its share, and answers the larger of the two in
// pixels. The basis comes from the row's style if it has one, otherwise from the first single-row
// cell that offers one.
int table_auto_layout::measure_row(table_row& row, cell_list& spanning) {
    row.measured_height = 0;
    row.height_basis = {};
    // Comes after the reset, so that a row left out keeps no numbers from an earlier pass.
    if (!row.takes_part(view_))
        return 0;

    // A percentage counts from the table's height, which the rows share later.
    if (const style& computed = row.computed_style(view_); computed.height.is_share() || computed.height.is_percent())
        row.height_basis = computed.height;
    else if (computed.height.is_set())
        row.height_basis =
            css::length::px(bounded_pixels(css::length_to_pixels(computed.height, computed.font_size, 0)));

    row.for_each_cell([&](table_cell& cell) {
        if (!is_displayed(cell))
            return;
        lay_out_in_columns(cell);
        // Such a cell is laid out here, but influences neither the height nor the basis of its
        // first row alone.
        if (cell.rowspan > 1) {
            spanning.emplace_back(&cell);
            return;
        }
        row.measured_height = std::max(row.measured_height, min_height_of(cell));
        if (row.height_basis.is_set())
            return;
        // The height attribute goes before the cell's style, from which only a percentage is
        // taken.
        row.height_basis = cell.height_attribute;
        if (const css::length& declared = cell.computed_style(view_).height;
            !row.height_basis.is_set() && declared.is_percent())
            row.height_basis = declared;
        if (row.height_basis.is_px())
            row.height_basis.value =
                bounded_pixels(saturated_pixels(std::int64_t{row.height_basis.value} + attribute_frame()));
    });
    return std::max(row.measured_height, row.height_basis.absolute_pixels());
}

int table_auto_layout::spread_over_rows(table_cell& cell) {
    if (!cell.parent)
        return 0;
    // One spacing is added for the cell and one taken off for each row, which leaves the gaps
    // between the rows. A cell of 100 over rows of 30 and 40 with a spacing of 2 lacks 102 - 32 -
    // 42 = 28, so each row grows by 14.
    std::int64_t shortfall = std::int64_t{min_height_of(cell)} + spacing_;
    std::vector<tool::handle<table_row>> rows;
    const auto take_in = [&](table_row& row) {
        if (row.takes_part(view_)) {
            shortfall -= std::int64_t{row.measured_height} + spacing_;
            rows.emplace_back(&row);
        }
    };
    table_.for_each_row(take_in, {cell.parent->index, cell.parent->index + cell.rowspan - 1});

    // Rows that are already tall enough give a negative shortfall, which must not shrink them.
    const int added = std::max(saturated_pixels(shortfall), 0);
    int rest = added;
    auto unserved = static_cast<int>(rows.size());
    for (const auto& row : rows) {
        const int part = rest / unserved--;
        row->measured_height += part;
        rest -= part;
    }
    return added;
}

// A percentage or share is tried first. Otherwise the row asks for its height as a minimum, and
// weighs by that height when spare space is given out.
space_item table_auto_layout::row_claim(table_row& row, int available) {
    if (const auto claim = proportional_claim(row, row.measured_height, available))
        return *claim;

    // Spare height reaches even a row that needs none.
    const int empty_weight = table_.intrinsic.height.value_or(0) < table_.size.height ? 1 : 0;
    const int height = std::max(row.measured_height, row.height_basis.absolute_pixels());
    if (height == 0)
        return {.share = empty_weight};
    // A row with a basis takes no part in the spare height, so a declared height holds while the
    // others stretch.
    return {.min = height, .share = row.height_basis.is_set() ? 0 : height};
}

void table_auto_layout::arrange_cells(table_row& row) {
    // True because the loop below lays out the displayed cells at once; hidden ones are only
    // positioned.
    row.cells_laid_out = true;
    row.for_each_cell([&](table_cell& cell) {
        const gfx::rect area = table_.cell_area(view_, cell);
        cell.set_outer_position(area.origin());
        if (is_displayed(cell))
            cell.layout_height(view_, area.height());
    });
}

} // namespace dom
