// Making a rectangular grid of the rows and cells that a table was given.
//
// Spans stay numbers until the tracks in which no cell starts are gone, so a huge span costs nothing.

#include "dom/child_walks.h"
#include "dom/table/table.h"

namespace dom {
namespace {

/// Before the empty columns are deleted, the spans of a long row may add up to more than an int holds.
using track = std::int64_t;

/// The tracks of one cell; the ends are exclusive.
struct placement {
    tool::handle<table_cell> cell;
    track row = 0, row_end = 0;
    track column = 0, column_end = 0;
};

bool is_filler(const table_cell& cell) {
    return cell.has_state(element_state::synthetic) && cell.has_no_content();
}

/// Finds the columns of the cells, row after row. A cell keeps its slot unless a span covers that; then it moves on to
/// the next free one, as it would in markup. A mere filler gives way instead.
class cell_placer {
public:
    /// False when no cell starts in the row.
    bool place_row(const table_row& row, track number) {
        const std::size_t first_placed = placed_.size();
        track column = 0;
        std::size_t above = 0;
        if (!row.children.empty())
            std::erase_if(hanging_, [&](const placement& span) { return span.row_end <= number; });

        for (int slot = 0; slot < row.children.size(); ++slot) {
            table_cell* const cell = row.cell_at(slot);
            if (!cell)
                continue;
            column = std::max<track>(column, slot);
            for (; above < hanging_.size() && hanging_[above].column <= column; ++above)
                column = std::max(column, hanging_[above].column_end);
            if (column != slot && is_filler(*cell))
                continue;
            placed_.push_back({cell, number, number + cell->rowspan, column, column + cell->colspan});
            column += cell->colspan;
        }
        if (placed_.size() == first_placed)
            return false;
        widen_last_cell();
        keep_row_spans(first_placed);
        return true;
    }

    const std::vector<placement>& placed() const { return placed_; }

private:
    /// The last cell of a row may have been cut for want of columns, which other rows have brought since.
    void widen_last_cell() {
        placement& last = placed_.back();
        track end = last.column + last.cell->declared_span(html::attr::colspan);
        const auto next = std::ranges::upper_bound(hanging_, last.column, {}, &placement::column);
        if (next != hanging_.end())
            end = std::min(end, next->column);
        last.column_end = std::max(last.column_end, end);
    }

    void keep_row_spans(std::size_t first_placed) {
        const auto older = std::ssize(hanging_);
        std::copy_if(placed_.begin() + first_placed, placed_.end(), std::back_inserter(hanging_),
                     [](const placement& span) { return span.row_end > span.row + 1; });
        std::ranges::inplace_merge(hanging_, hanging_.begin() + older, {}, &placement::column);
    }

    std::vector<placement> placed_;
    std::vector<placement> hanging_; ///< The cells that reach down into the current row, by column.
};

/// The rows or the columns in which a cell starts, which are the only ones kept.
class kept_tracks {
public:
    kept_tracks(const std::vector<placement>& cells, track placement::*start) {
        for (const placement& cell : cells)
            tracks_.push_back(cell.*start);
        std::ranges::sort(tracks_);
        tracks_.erase(std::unique(tracks_.begin(), tracks_.end()), tracks_.end());
    }

    int count() const { return static_cast<int>(tracks_.size()); }

    /// How many of them lie before a track: the new number of one that is kept.
    int before(track old) const { return static_cast<int>(std::ranges::lower_bound(tracks_, old) - tracks_.begin()); }

private:
    std::vector<track> tracks_;
};

/// Gives each slot of a row that no cell covers a synthetic one. `covered_until` has, for each column, the first row
/// below the cells seen so far.
void fill_row(table_row& row, std::vector<int>& covered_until) {
    const int column_count = static_cast<int>(covered_until.size());
    if (table_cell* caption = row.cell_at(0); caption && caption->tag == html::tag::caption) {
        std::fill_n(covered_until.begin(), caption->colspan, row.index + caption->rowspan);
        caption->colspan = column_count;
        for (int column = 1; column < column_count; ++column)
            row.edit_children()[column] = nullptr;
        return;
    }
    for (int column = 0; column < column_count; ++column) {
        if (const table_cell* cell = row.cell_at(column)) {
            for (int spanned = column; spanned < column + cell->colspan; ++spanned)
                covered_until[spanned] = std::max(covered_until[spanned], row.index + cell->rowspan);
        } else if (covered_until[column] <= row.index) {
            const tool::handle<table_cell> filler = new table_cell(element::anonymous{}, html::tag::td);
            filler->state |= element_state::synthetic;
            row.set_cell(column, *filler);
        }
    }
}

/// Lets go of those of a table's former rows and cells that it no longer holds.
void dismiss_dropped(const element_list& former, view::view* view) {
    element_list dropped;
    for (const auto& node : former) {
        if (node && node->parent && node->parent->element::child_at(node->index) != node) {
            node->parent = nullptr;
            dropped.push(node);
        }
    }
    for (const auto& node : view ? dropped : element_list())
        node->detach_from_view(*view);
}

} // namespace

table_row& table::ensure_row(int number) {
    while (children.size() <= number)
        element::child_list_append(*tool::make_handle<table_row>());
    assert(row_at(number));
    return *row_at(number);
}

table_row& table::set_row(html::tag row_tag, int number, const attribute_list& row_attributes) {
    grid_dirty = true;
    table_row& row = ensure_row(number);
    row.tag = row_tag;
    row.set_attributes(row_attributes);
    return row;
}

table_cell& table::add_cell(html::tag cell_tag, int number, const attribute_list& cell_attributes) {
    grid_dirty = spans_end_with_rows_ = true;
    table_row& row = ensure_row(number);
    const auto cell = tool::make_handle<table_cell>(&row, cell_tag);
    row.set_cell(row.children.size(), *cell);
    cell->set_attributes(cell_attributes);
    return *cell;
}

void table::normalize_grid() {
    const auto self = keep_alive(*this);
    const element_list old_rows = std::move(edit_children());
    element_list former = old_rows;

    cell_placer placer;
    for (int number = 0; number < old_rows.size(); ++number) {
        const tool::handle<element>& row = old_rows[number];
        if (!row || row->content_kind() != content_kind::row ||
            !placer.place_row(static_cast<table_row&>(*row), number))
            continue;
        former.append(element_list(std::move(row->edit_children())));
        if (children.size() != number)
            row->drop_style(true);
        row->index = edit_children().push(row);
    }

    const kept_tracks kept_rows(placer.placed(), &placement::row), kept_columns(placer.placed(), &placement::column);
    longest_rowspan_ = 1;
    for (const placement& place : placer.placed()) {
        const int row = kept_rows.before(place.row), column = kept_columns.before(place.column);
        const track added_rows = spans_end_with_rows_ ? 0 : std::max<track>(place.row_end - old_rows.size(), 0);
        table_cell& cell = *place.cell;
        cell.colspan = kept_columns.before(place.column_end) - column;
        cell.rowspan = kept_rows.before(place.row_end) - row + static_cast<int>(added_rows);
        longest_rowspan_ = std::max(longest_rowspan_, cell.rowspan);
        if (cell.index != column)
            cell.drop_style(true);
        ensure_row(row + cell.rowspan - 1);
        row_at(row)->set_cell(column, cell);
    }

    columns.resize(kept_columns.count());
    std::vector<int> covered_until(columns.size());
    for_each_row([&](table_row& row) {
        row.edit_children().resize(columns.size());
        fill_row(row, covered_until);
    });

    invalidate_grid();
    grid_dirty = spans_end_with_rows_ = false;
    spans_measured_ = true;
    dismiss_dropped(former, view());
}

} // namespace dom
