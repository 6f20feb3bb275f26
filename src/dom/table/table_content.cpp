// What tables, rows and cells hold, and the changes to it. Each change leaves the grid to be normalised.

#include "dom/child_walks.h"
#include "dom/table/table.h"

namespace dom {
namespace {

// The kind is checked before the cast, so a null or an element of another kind gives null. Much of
// the code below relies on this for empty slots and missing parents.
template <typename Class>
Class* as_kind(element* node, content_kind kind) {
    return node && node->content_kind() == kind ? static_cast<Class*>(node) : nullptr;
}

/// The first element of a kind in parsed markup. Its cells get back the columns that the markup alone had no use for.
tool::handle<element> source_in(element& fragment, content_kind kind) {
    element* source = nullptr;
    // The visit ends as soon as the callback answers true, which leaves the first match in source.
    fragment.visit([&](element& node) { return (source = as_kind<element>(&node, kind)) != nullptr; });
    if (!source)
        return {};

    const auto restore_span = [](element& node) {
        if (auto* cell = as_kind<table_cell>(&node, content_kind::cell))
            cell->colspan = cell->declared_span(html::attr::colspan);
        // Answering false keeps the walk going, so that every cell within its depth is reached.
        return false;
    };
    // Cells lie two levels below a table, through its rows, and one level below a row. The limit
    // keeps the walk out of tables nested inside the cells.
    source->visit(restore_span, {}, kind == content_kind::table ? 2 : 1);
    return source;
}

} // namespace

// Begins with the element itself, so a row answers itself. The climb ends at the first table,
// which keeps anything in a nested table from being given a row of the outer one.
table_row* nearest_row(element& inner) {
    for (element* node = &inner; node && !node->is_table(); node = node->parent) {
        if (auto* row = as_kind<table_row>(node, content_kind::row))
            return row;
    }
    return nullptr;
}

// ---- Cells ----

table_cell::table_cell(const table_cell& source)
    : block(source), colspan(source.colspan), rowspan(source.rowspan), width_attribute(source.width_attribute),
      height_attribute(source.height_attribute) {}

// The copy constructor takes over the spans and the size attributes, and the children follow in a
// separate step.
tool::handle<element> table_cell::clone() {
    const tool::handle<element> copy = new table_cell(*this);
    copy->copy_content_from(*this);
    return copy;
}

table_row* table_cell::row() const {
    return as_kind<table_row>(parent, content_kind::row);
}

// Null when the cell is not in a row or the row is not in a table, so callers have to check.
table* table_cell::owner_table() const {
    const table_row* holder = row();
    return holder ? holder->owner_table() : nullptr;
}

// A single text block without text counts as no content too.
bool table_cell::has_no_content() const {
    const element* first = child_at(0);
    return children.empty() || (children.size() == 1 && first && first->is_text_block() && first->text().empty());
}

// ---- Rows ----

tool::handle<element> table_row::clone() {
    const tool::handle<element> copy = new table_row(*this);
    copy->copy_content_from(*this);
    return copy;
}

table* table_row::owner_table() const {
    return as_kind<table>(parent, content_kind::table);
}

// Positions in the child list are column numbers, and slots covered by a span are empty. Null
// therefore means an empty slot as well as a column out of range.
table_cell* table_row::cell_at(int column) const {
    return as_kind<table_cell>(child_at(column), content_kind::cell);
}

// Puts the cell in its slot and keeps its parent and index in step with it. The list grows when
// needed but is never shortened, and the grid is not marked as changed.
void table_row::set_cell(int column, table_cell& cell) {
    if (column >= children.size())
        edit_children().resize(column + 1);
    edit_children()[column] = &cell;
    cell.parent = this;
    cell.index = column;
}

// Steps from cell to cell by their colspans and stops at the first slot without one. Two cells of
// colspan 2 in 4 slots go 0, 2, 4 and leave no gap; with slot 2 empty the walk ends at 2.
bool table_row::has_gaps() const {
    int column = 0;
    while (const table_cell* cell = cell_at(column))
        column += cell->colspan;
    return column != children.size();
}

void table_row::invalidate_grid() {
    if (table* owner = owner_table())
        owner->invalidate_grid();
}

int table_row::child_list_insert(element& child, int index) {
    invalidate_grid();
    return element::child_list_insert(child, index);
}

bool table_row::child_list_remove(element& child) {
    invalidate_grid();
    return element::child_list_remove(child);
}

// Common frame for the methods that bring parsed cells into the row, with the move itself passed
// in. Markup that holds no row changes nothing.
void table_row::take_cells(element& fragment, const std::function<void(element&)>& move) {
    const tool::handle<element> source = source_in(fragment, content_kind::row);
    if (!source)
        return;
    // Keeps the row alive until the grid is normalised, even if the move drops the last other
    // reference to it.
    const auto self = keep_alive(*this);
    invalidate_grid();
    move(*source);
    // The owner is looked up after the move, as the row may by then stand elsewhere. A row outside
    // a table just keeps its new cells.
    if (const tool::handle<table> owner = owner_table()) {
        owner->normalize_grid();
        owner->request_update(true);
    }
}

void table_row::swap_content(view::view& view, element& fragment) {
    // Naming the base class matters: a plain call would come back to this method.
    take_cells(fragment, [&](element& source) { element::swap_content(view, source); });
}

void table_row::adopt_children(view::view& view, element& fragment, bool at_end) {
    take_cells(fragment, [&](element& source) { element::adopt_children(view, source, at_end); });
}

void table_row::adopt_children_at(view::view& view, element& fragment, int index, bool replace) {
    take_cells(fragment, [&](element& source) { element::adopt_children_at(view, source, index, replace); });
}

// ---- Tables ----

table::table(const table& source)
    : block(source), fixed_layout(source.fixed_layout), cellpadding(source.cellpadding),
      cellspacing(source.cellspacing), border_attribute(source.border_attribute), bordercolor(source.bordercolor) {}

tool::handle<element> table::clone() {
    const tool::handle<element> copy = new table(*this);
    copy->copy_content_from(*this);
    return copy;
}

// Copies the rows slot by slot so that the copy has the same grid as the original. Content from
// anything but a table goes through the base class, and its grid has to be worked out afresh.
void table::copy_content_from(element& source) {
    const tool::handle<table> original = as_kind<table>(&source, content_kind::table);
    if (!original) {
        block::copy_content_from(source);
        return invalidate_grid();
    }

    // Unlike a row that is cloned by itself, these keep their empty slots.
    element_list rows;
    original->for_each_row([&](table_row& row) {
        const tool::handle<table_row> copy = new table_row(row);
        copy->edit_children().resize(row.children.size());
        // The temporary handle from clone lasts until the end of the statement, by which time
        // set_cell has put the cell in the list.
        row.for_each_cell(
            [&](table_cell& cell) { copy->set_cell(cell.index, static_cast<table_cell&>(*cell.clone())); });
        copy->parent = this;
        copy->index = rows.push(copy);
    });
    // The new rows are complete before the old content goes.
    drop_content();
    edit_children() = std::move(rows);
    columns = original->columns;
    // Goes along with the columns: the copy of a normalised table needs no normalising, and that
    // of a changed one still does.
    grid_dirty = original->grid_dirty;
    longest_rowspan_ = original->longest_rowspan_;
}

table_row* table::row_at(int number) const {
    return as_kind<table_row>(element::child_at(number), content_kind::row);
}

// Counts cells row by row, skipping empty slots, and remembers in cursor_ the row it reached and
// the cells before it. With 3 cells in each row, asking for 7 stops in row 2 with 6 before it; 8
// goes on from there, while 5 starts again at the top.
table_cell* table::nth_cell(int number) const {
    // The remembered counts hold only for an unchanged grid, so a dirty one is counted from the
    // first row at each call.
    if (number < cursor_.cells_before || grid_dirty)
        cursor_ = {};
    for (; number >= 0 && cursor_.row < children.size(); ++cursor_.row) {
        const table_row* row = row_at(cursor_.row);
        int counted = cursor_.cells_before;
        for (int column = 0; row && column < row->children.size(); ++column) {
            if (table_cell* cell = row->cell_at(column); cell && counted++ == number)
                return cell;
        }
        cursor_.cells_before = counted;
    }
    return nullptr;
}

// Marks the grid for normalising and drops the sizes and the span measurement that were based on
// it.
void table::invalidate_grid() {
    grid_dirty = true;
    spans_measured_ = false;
    reset_intrinsic_sizes();
    reset_layout_sizes();
}

// Must run while the row is still in place, since it uses the row numbers as they stand. Spans
// from above that cross the row lose one row each, unless other rows are about to take its place.
void table::remove_row(int number) {
    if (row_at(number) && !rows_take_its_place_) {
        // The measurement outlives the removal, so the next one can use it without walking the
        // whole table again.
        if (!spans_measured_) {
            longest_rowspan_ = 1;
            for_each_row([&](const table_row& row) {
                row.for_each_cell(
                    [&](const table_cell& cell) { longest_rowspan_ = std::max(longest_rowspan_, cell.rowspan); });
            });
        }
        const auto shorten = [&](const table_row& row) {
            row.for_each_cell([&](table_cell& cell) {
                // A cell in row 3 with a rowspan of 2 ends before row 5 and stays as it is; with a
                // rowspan of 3 it covers row 5 and goes down to 2.
                if (std::int64_t{row.index} + cell.rowspan <= number)
                    return;
                // The markup says what is shown, so that the table reads back as it stands.
                const bool declared = cell.declared_span(html::attr::rowspan) == cell.rowspan;
                --cell.rowspan;
                if (declared)
                    cell.attributes.set(html::attr::rowspan, tool::ustring(std::to_wstring(cell.rowspan)));
            });
        };
        // Only rows within reach of the longest span can matter. For row 5 and a longest span of
        // 3, these are rows 3 and 4.
        for_each_row(shorten, {std::max(number - longest_rowspan_ + 1, 0), number - 1});
    }
    // Spans only shrink, so the longest one found stays an upper bound.
    const bool measured = row_at(number) != nullptr;
    // Clears spans_measured_, so the flag can be set again only after this call.
    invalidate_grid();
    spans_measured_ = measured;
    spans_end_with_rows_ = true;
}

int table::child_list_insert(element& child, int index) {
    invalidate_grid();
    return block::child_list_insert(child, index);
}

bool table::child_list_remove(element& child) {
    // The child's index counts only if the child really stands there. Otherwise -1 matches no row,
    // and the grid is marked without shortening a span.
    remove_row(element::child_at(child.index) == &child ? child.index : -1);
    return block::child_list_remove(child);
}

void table::remove_child_at(int index) {
    remove_row(index);
    block::remove_child_at(index);
}

tool::handle<element> table::take_child_at(int index) {
    // The row leaves a gap that keeps the numbers of the others, which normalising closes with the spans across it.
    invalidate_grid();
    spans_end_with_rows_ = true;
    return block::take_child_at(index);
}

bool table::insert_child_at(int index, element& child) {
    // Only rows may stand directly in a table, and a refusal leaves the grid untouched.
    if (child.content_kind() != content_kind::row)
        return false;
    invalidate_grid();
    return block::insert_child_at(index, child);
}

int table::move_children_from(int index, element& source, int from, int to) {
    invalidate_grid();
    return block::move_children_from(index, source, from, to);
}

// The counterpart of take_cells for whole rows: find the table in the markup, move its rows, then
// normalise the grid once for all of them.
void table::take_rows(element& fragment, const std::function<void(element&)>& move) {
    const tool::handle<element> source = source_in(fragment, content_kind::table);
    if (!source)
        return;
    const auto self = keep_alive(*this);
    invalidate_grid();
    move(*source);
    normalize_grid();
}

void table::swap_content(view::view& view, element& fragment) {
    take_rows(fragment, [&](element& source) { block::swap_content(view, source); });
}

void table::adopt_children(view::view& view, element& fragment, bool at_end) {
    take_rows(fragment, [&](element& source) { block::adopt_children(view, source, at_end); });
}

void table::adopt_children_at(view::view& view, element& fragment, int index, bool replace) {
    take_rows(fragment, [&](element& source) {
        // Rows that take a row's place stand under the spans that crossed it, as that row did.
        const bool outer = std::exchange(rows_take_its_place_, replace && source.child_count() > 0);
        block::adopt_children_at(view, source, index, replace);
        rows_take_its_place_ = outer;
    });
}

} // namespace dom
