// The operations that change the grid of a table.

#include "richtext/document/table/table_element.h"

#include <algorithm>

namespace richtext {
namespace {

/// The numbers that rows or columns have once some of them are gone.
class renumbering {
public:
    // The prefix sum holds, for each index, how many kept tracks come before it, with one more
    // entry for the total. Dropping the middle one of three gives {0, 1, 1, 2}.
    explicit renumbering(const std::vector<bool>& dropped) : kept_before_(dropped.size() + 1) {
        for (std::size_t i = 0; i < dropped.size(); ++i)
            kept_before_[i + 1] = kept_before_[i] + (dropped[i] ? 0 : 1);
    }

    int kept() const { return kept_before_.back(); }
    bool drops_any() const { return kept() + 1 < std::ssize(kept_before_); }

    /// Empty when none of the tracks stays.
    gfx::span operator()(gfx::span tracks) const {
        // A span that reaches past the last track is cut there. With {0, 1, 1, 2}, the span 0 to 2
        // becomes 0 to 1, while 1 to 1 becomes 1 to 0, which is the empty span.
        const int end = std::min(tracks.last + 1, static_cast<int>(kept_before_.size()) - 1);
        return {kept_before_[tracks.first], kept_before_[end] - 1};
    }

private:
    std::vector<int> kept_before_;
};

// Tracks of the span that lie outside 0 to count - 1 are ignored, so callers may pass a range that
// is too long.
std::vector<bool> marks_for(gfx::span marked, int count) {
    std::vector<bool> marks(count);
    for (int i = 0; i < count; ++i)
        marks[i] = marked.contains(i);
    return marks;
}

gfx::rect grid_area(const cell_element& cell) {
    return gfx::rect::from_spans(cell.columns(), cell.rows());
}

tool::handle<cell_element> new_cell() {
    const auto cell = tool::make_handle<cell_element>();
    cell->ensure_text_block();
    return cell;
}

} // namespace

// Reading

row_element* table_element::row_at(int row) const {
    element* child = child_at(row);
    return child ? child->as<row_element>() : nullptr;
}

// Null stands for a slot that a neighbour's span covers as well as for a real hole. Only the spans
// tell the two apart, as fill_holes() works out.
cell_element* table_element::cell_at(int row, int column) const {
    const row_element* holder = row_at(row);
    return holder ? holder->cell_at(column) : nullptr;
}

// Each cell is listed once, for the slot where it starts, row by row and from left to right.
// clip_spans() depends on this order, and sizes() and set_sizes() match cells by it.
std::vector<cell_element*> table_element::cells() const {
    std::vector<cell_element*> found;
    for (const element* row : children_) {
        for (element* slot : row->children()) {
            if (slot)
                found.push_back(slot->as<cell_element>());
        }
    }
    return found;
}

// Takes only cells whose whole area lies in the range; one that sticks out with part of its span
// is left out.
element_list table_element::cells_in_range(gfx::span rows, gfx::span columns) const {
    element_list found;
    for (cell_element* cell : cells()) {
        if (gfx::rect::from_spans(columns, rows).contains(grid_area(*cell)))
            found.push_back(cell);
    }
    return found;
}

gfx::rect table_element::cells_rect(gfx::span rows, gfx::span columns) const {
    gfx::rect bounds;
    for (const cell_element* cell : cells()) {
        if (rows.contains(cell->rows().first) && columns.contains(cell->index()))
            bounds |= cell->content_rect() + cell->parent()->position();
    }
    return bounds;
}

// Steps that leave the grid unfinished

void table_element::set_cell(int row, int column, tool::handle<element> cell) {
    // The row must exist, but a missing column is added to the row and to columns_. Spans are not
    // looked at, so the caller has to bring the grid back in order afterwards.
    element& holder = *children_[row];
    if (column >= holder.child_count())
        holder.children_.resize(column + 1);
    if (column >= column_count())
        columns_.resize(column + 1);
    holder.set_child(column, std::move(cell));
}

void table_element::insert_blank_row(int index, tool::handle<element> row) {
    row->children_.resize(column_count());
    insert_child(index, std::move(row));
}

void table_element::insert_blank_column(int index) {
    columns_.emplace(columns_.begin() + index);
    for (element* row : children_) {
        row->children_.emplace(row->children_.begin() + index);
        // The slots from index on have moved one to the right. A cell's column is read from its
        // index(), so the links must be renewed before anything asks for it.
        row->link_children(index);
    }
}

// The marks need one entry for each row and each column. A cell that starts in a dropped row but
// reaches further survives with a shorter span: of three rows with row 1 dropped, a cell on rows 1
// to 2 ends up on row 1 alone.
bool table_element::drop_tracks(const std::vector<bool>& dropped_rows, const std::vector<bool>& dropped_columns) {
    const renumbering new_rows(dropped_rows), new_columns(dropped_columns);
    if (!new_rows.drops_any() && !new_columns.drops_any())
        return false;

    // The new areas have to be worked out while the cells still stand in the old grid, and the
    // handles hold the cells while their rows are emptied.
    std::vector<std::pair<tool::handle<cell_element>, gfx::rect>> places;
    for (cell_element* cell : cells())
        places.emplace_back(cell, gfx::rect::from_spans(new_columns(cell->columns()), new_rows(cell->rows())));

    const element_list rows = take_children(0, row_count());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->clear_children();
        if (!dropped_rows[i])
            append_child(rows[i]);
    }
    // The column records start afresh, so the measured widths are lost until the next measure().
    columns_.assign(new_columns.kept(), {});
    for (const auto& [cell, area] : places) {
        if (area.empty())
            continue;
        cell->row_span_ = area.height();
        cell->column_span_ = area.width();
        set_cell(area.top, area.left, cell);
    }
    return true;
}

// A track counts as empty when no cell starts in it, even if spans cover it. Two neighbours that
// both span the same two rows therefore shrink to one row. A table without cells loses all its
// tracks, which normalize_grid() makes up for.
bool table_element::drop_empty_tracks() {
    std::vector<bool> empty_rows(row_count(), true), empty_columns(column_count(), true);
    for (const cell_element* cell : cells())
        empty_rows[cell->rows().first] = empty_columns[cell->index()] = false;
    return drop_tracks(empty_rows, empty_columns);
}

/// A CAPTION that has its row to itself becomes a centred cell across the table.
bool table_element::widen_captions() {
    bool changed = false;
    for (int row = 0; row < row_count(); ++row) {
        if (cell_element* cell = cell_at(row, 0); cell && cell->tag_ == tag::caption) {
            // With the tag changed, a second run finds nothing to do here and reports no change.
            cell->tag_ = tag::td;
            cell->horizontal_alignment_ = css::alignment::center;
            cell->vertical_alignment_ = css::alignment::middle;
            // The span may run over other cells of the row. clip_spans(), which normalize_grid()
            // runs next, cuts it back to end before the first of them.
            cell->column_span_ = column_count();
            changed = true;
        }
    }
    return changed;
}

// Shortens spans until no two cells overlap and none leaves the grid. It goes through the cells in
// reading order, so above always describes what earlier cells cover.
bool table_element::clip_spans() {
    bool changed = false;
    const auto limit = [&](int& span, int most) {
        changed = changed || span > most;
        span = std::min(span, most);
    };
    // For each column, the cell that covered it last.
    std::vector<cell_element*> above(column_count());
    const auto is_covered = [&](int row, int column) { return above[column] && above[column]->rows().contains(row); };

    for (cell_element* cell : cells()) {
        const int row = cell->rows().first, column = cell->index();
        // A cell that starts inside a taller one wins the slot: if a cell from row 0 spans 3 rows
        // and another starts below it in row 1, the first is cut to 1 - 0 = 1 row.
        if (is_covered(row, column))
            limit(above[column]->row_span_, row - above[column]->rows().first);
        // The width grows from one column until it meets the declared end, the table's edge,
        // another cell or a tall cell from above. In a table of 4 columns, a cell in column 1 with
        // span 4 and a neighbour in column 3 keeps a span of 2.
        int end = column + 1;
        while (end <= cell->columns().last && end < column_count() && !cell_at(row, end) && !is_covered(row, end))
            ++end;
        limit(cell->column_span_, end - column);
        limit(cell->row_span_, row_count() - row);
        std::fill(above.begin() + column, above.begin() + end, cell);
    }
    return changed;
}

// Needs spans that already fit the grid, since the fill below writes column_span_ entries without
// a check.
bool table_element::fill_holes() {
    bool changed = false;
    // For each column, the first row that the cells so far leave free.
    std::vector<int> free_from(column_count());
    for (int row = 0; row < row_count(); ++row) {
        // Rows can be shorter than the table, and the loop below needs a slot for every column.
        children_[row]->children_.resize(column_count());
        for (int column = 0; column < column_count(); ++column) {
            if (const cell_element* cell = cell_at(row, column)) {
                // A cell in row 0 that spans 2 rows sets its columns to 2. In row 1 their slots
                // are null, but 2 is greater than 1, so they count as covered and stay null.
                std::fill_n(free_from.begin() + column, cell->column_span_, row + cell->row_span_);
            } else if (free_from[column] <= row) {
                set_cell(row, column, new_cell());
                changed = true;
            }
        }
    }
    return changed;
}

// The order matters: captions are widened before spans are clipped, and holes are filled last
// because that step relies on clipped spans. The result is a grid with at least one row and one
// cell, where each slot holds a cell or is covered by one.
bool table_element::normalize_grid() {
    bool changed = drop_empty_tracks();
    if (children_.empty()) {
        append_child(tool::make_handle<row_element>());
        columns_.resize(1);
    }
    // The operator |= runs each step whatever the earlier ones returned; with || a first change
    // would skip the rest.
    changed |= widen_captions();
    changed |= clip_spans();
    changed |= fill_holes();
    if (changed)
        reset_layout(true);
    return changed;
}

// The layout is reset even if normalize_grid() finds nothing to mend, because the caller has
// already changed the grid.
void table_element::grid_changed() {
    normalize_grid();
    reset_layout(true);
    relayout();
}

// Rows and columns

int table_element::insert_row(int row, bool after) {
    // A row past the end means appending after the last row. The clamp needs a table with at least
    // one row, as normalize_grid() leaves it.
    after = after || row >= row_count();
    row = std::clamp(row, 0, row_count() - 1);
    const int index = after ? row + 1 : row;
    const tool::handle<row_element> model = row_at(row);

    // Inserted after a row, the new one is covered by the tall cells that reach that row.
    for (cell_element* cell : cells()) {
        if (after && cell->row_span_ > 1 && cell->rows().contains(row))
            ++cell->row_span_;
    }
    insert_blank_row(index, model->element_copy());
    for (int column = 0; column < column_count(); ++column) {
        // A tall cell in the model row already covers the new row when that goes below it, so it
        // gets no copy there.
        if (const cell_element* cell = model->cell_at(column); cell && !(after && cell->row_span_ > 1)) {
            const auto copy = cell->empty_copy();
            copy->column_span_ = cell->column_span_;
            set_cell(index, column, copy);
        }
    }
    // A row that tall cells cover entirely would be dropped at once; they make way for it instead.
    if (std::ranges::none_of(children_[index]->children(), [](const element* slot) { return slot != nullptr; }))
        set_cell(index, 0, new_cell());
    grid_changed();
    return index;
}

int table_element::insert_column(int column, bool after) {
    column = std::clamp(column, 0, column_count() - 1);
    const int index = after ? column + 1 : column;

    std::vector<tool::handle<cell_element>> copies(row_count());
    for (cell_element* cell : cells()) {
        // A cell that reaches across the insertion point grows by one column. Otherwise, a cell
        // that starts in the model column gets an empty copy of the same height. The copies wait
        // until the column exists, since inserting it shifts the slots.
        if (cell->index() < index && cell->columns().contains(index)) {
            ++cell->column_span_;
        } else if (cell->index() == column) {
            auto& copy = copies[cell->rows().first] = cell->empty_copy();
            copy->row_span_ = cell->row_span_;
        }
    }
    insert_blank_column(index);
    for (int row = 0; row < row_count(); ++row)
        set_cell(row, index, copies[row]);
    // Holes must be filled before grid_changed(), whose first step drops columns in which no cell
    // starts. The new column would vanish if it held only holes and covered slots, and
    // merge_rows() counts on gaining one.
    fill_holes();
    grid_changed();
    return index;
}

// Cells that reach beyond the removed rows stay with a shorter span. Removing every row leaves a
// table with a single empty cell.
void table_element::remove_rows(gfx::span rows) {
    drop_tracks(marks_for(rows, row_count()), std::vector<bool>(column_count()));
    grid_changed();
}

void table_element::remove_columns(gfx::span columns) {
    drop_tracks(std::vector<bool>(row_count()), marks_for(columns, column_count()));
    grid_changed();
}

// Merging and splitting

int table_element::merge_cells(gfx::span& rows, gfx::span& columns, bool keep_content) {
    const gfx::rect area = gfx::rect::from_spans(columns, rows);
    // A cell is cut when it lies partly inside the area. One such cell, or fewer than two whole
    // ones, makes the merge return 0 with nothing changed.
    const auto is_cut = [&](cell_element* cell) {
        return area.overlaps(grid_area(*cell)) && !area.contains(grid_area(*cell));
    };
    const element_list parts = cells_in_range(rows, columns);
    if (parts.size() < 2 || std::ranges::any_of(cells(), is_cut))
        return 0;

    cell_element& merged = *parts.front()->as<cell_element>();
    if (!keep_content) {
        merged.clear_children();
        merged.ensure_text_block();
    }
    for (element* part : std::span(parts).subspan(1)) {
        if (keep_content && !part->is_empty())
            merged.insert_range(merged.child_count(), *part, 0, part->child_count());
        // The emptied slot is then covered by the merged cell, whose spans are set below.
        part->parent()->set_child(part->index(), nullptr);
    }
    merged.row_span_ = rows.last - merged.rows().first + 1;
    merged.column_span_ = columns.last - merged.index() + 1;
    grid_changed();

    // The ranges are read again because grid_changed() may have dropped tracks. Merging the two
    // cells of a table with one column empties row 1, so the result is row 0 with a span of 1.
    rows = merged.rows();
    columns = merged.columns();
    return static_cast<int>(parts.size());
}

int table_element::split_cells(gfx::span rows, gfx::span columns, bool by_rows) {
    // The targets are picked before the first split, so the cells that splitting adds are not
    // split in turn.
    std::vector<cell_element*> targets = cells();
    std::erase_if(targets, [&](const cell_element* cell) {
        return !rows.contains(cell->rows().first) || !columns.contains(cell->index());
    });
    int added = 0;
    for (cell_element* cell : targets)
        added += by_rows ? split_into_rows(*cell) : split_into_columns(*cell);
    grid_changed();
    return added;
}

int table_element::split_into_rows(cell_element& cell) {
    const int row = cell.rows().first;
    if (cell.row_span_ == 1) {
        // All cells on this row grow, the split one included, so its span is now 2 and the code
        // below is the same for both cases. A neighbour that is split next finds its span at 2
        // already and shares the new row.
        for (cell_element* other : cells())
            other->row_span_ += other->rows().contains(row) ? 1 : 0;
        insert_blank_row(row + 1, tool::make_handle<row_element>());
    }
    // The cell keeps its first row, and each further row of its old span gets an empty copy: a
    // span of 3 gives 2 new cells.
    const int span = std::exchange(cell.row_span_, 1);
    for (int i = 1; i < span; ++i) {
        const auto copy = cell.empty_copy();
        copy->column_span_ = cell.column_span_;
        set_cell(row + i, cell.index(), copy);
    }
    return span - 1;
}

int table_element::split_into_columns(cell_element& cell) {
    const int column = cell.index();
    if (cell.column_span_ == 1) {
        // As with rows, the split cell grows with the others, which leaves a second column for its
        // copy.
        for (cell_element* other : cells())
            other->column_span_ += other->columns().contains(column) ? 1 : 0;
        insert_blank_column(column + 1);
    }
    const int span = std::exchange(cell.column_span_, 1);
    for (int i = 1; i < span; ++i) {
        const auto copy = cell.empty_copy();
        copy->row_span_ = cell.row_span_;
        set_cell(cell.rows().first, column + i, copy);
    }
    return span - 1;
}

int table_element::merge_rows(int row, bool after, table_element& other) {
    // The narrower table, which may be the other one, gets columns at its right edge until both
    // are equally wide.
    while (column_count() != other.column_count()) {
        table_element& narrower = column_count() < other.column_count() ? *this : other;
        narrower.insert_column(narrower.column_count() - 1, true);
    }
    const int index = std::clamp(after ? row + 1 : row, 0, row_count());
    for (cell_element* cell : cells()) {
        // Tall cells must not reach into the inserted rows: one from row 1 with span 3 is cut to 2
        // - 1 = 1 when the rows go in at 2. The slots it gives up below are filled by
        // grid_changed().
        if (const int first = cell->rows().first; first < index)
            cell->row_span_ = std::min(cell->row_span_, index - first);
    }
    const int end = insert_range(index, other, 0, other.row_count());
    grid_changed();
    return end - 1;
}

} // namespace richtext
