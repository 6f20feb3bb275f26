#include "richtext/editing/table_editing.h"

#include "richtext/editing/caret_context.h"
#include "richtext/editing/deletion.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/typing.h"

#include <algorithm>

namespace richtext {
namespace {

/// The cells that a command works on: the selected ones, or the caret's.
struct grid_target {
    tool::handle<table_element> table;
    gfx::span rows, columns;
};

cell_element* caret_cell(const editor& source) {
    const bookmark& caret = source.selection().caret_bookmark();
    if (!caret.is_attached())
        return nullptr;
    element* cell = caret.element->ancestor_of_kind(element_kind::cell);
    return cell && cell->as<cell_element>()->table() ? cell->as<cell_element>() : nullptr;
}

std::optional<grid_target> find_target(const editor& source) {
    const selection& current = source.selection();
    if (table_element* table = current.cell_range_table())
        return grid_target{table, current.row_range(), current.column_range()};
    if (const cell_element* cell = caret_cell(source)) {
        const int row = cell->parent()->index();
        return grid_target{cell->table(), {row, row}, {cell->index(), cell->index()}};
    }
    return std::nullopt;
}

/// An edit of the grid notes the whole table, so that undo gives back its spans and sizes as well, and redo the very
/// cells that the edit made.
class grid_edit {
public:
    grid_edit(editor& target, table_element& table, std::wstring_view name)
        : editor_(target), action_(std::make_unique<snapshot_action>(target, name)) {
        action_->snapshots.append(table);
    }

    bool record() {
        editor_.history()->push(std::move(action_));
        return true;
    }

private:
    editor& editor_;
    std::unique_ptr<snapshot_action> action_;
};

bool can_edit(editor& target) {
    remove_composition(target);
    return target.history() && target.root();
}

/// Repaints what was selected, and forgets it.
void drop_selection(editor& target) {
    target.selection().invalidate();
    target.selection().drop();
}

/// What an edit of the grid leaves: the caret at the start, or the end, of the text of the cell that covers a place of
/// the grid (the nearest one that the grid still has), and nothing selected, so that the next key takes no figure.
/// Cells stay selected only where the user selected them.
void caret_into_cell(editor& target, table_element& table, grid_place place, bool at_end) {
    target.relayout();
    target.refresh();
    const int row = std::clamp(place.row, 0, std::max(table.row_count() - 1, 0));
    const int column = std::clamp(place.column, 0, std::max(table.column_count() - 1, 0));
    const std::vector<cell_element*> cells = table.cells();
    // A slot that a span covers belongs to the cell that spans it.
    const auto covers = [&](const cell_element* cell) {
        return cell->rows().contains(row) && cell->columns().contains(column);
    };
    const auto found = std::ranges::find_if(cells, covers);
    element& holder = found != cells.end() ? static_cast<element&>(**found) : static_cast<element&>(table);
    const bookmark edge = at_end ? holder.end_position() : holder.start_position();
    advance_caret(target, text_stop_near(edge, at_end ? caret_lean::backward : caret_lean::forward));
}

/// A ruler drag, which has been made already. The element is found by uid, which undo and redo of other edits keep.
class grid_sizes_action final : public edit_action {
public:
    grid_sizes_action(const editor& target, const element& resized, size_record before)
        : edit_action(target, L"merge cells"), uid_(resized.uid()), before_(std::move(before)),
          after_(resized.sizes()) {}

    void undo(editor& target) override { apply(target, before_); }
    void redo(editor& target) override { apply(target, after_); }

private:
    void apply(editor& target, const size_record& sizes) {
        if (element* resized = target.root() ? target.root()->find_by_uid(uid_) : nullptr)
            resized->set_sizes(sizes);
        target.document_changed();
        restore_selection(target, saved);
    }

    element_uid uid_;
    size_record before_, after_;
};

} // namespace

bool insert_row(editor& target) {
    if (!can_edit(target))
        return false;
    const bookmark caret = target.selection().caret_bookmark();
    table_element* table =
        caret.at_row_edge() && caret.is_attached() ? caret.element->parent()->as<table_element>() : nullptr;
    if (!table)
        return false;

    grid_edit edit(target, *table, L"change char style");
    drop_selection(target);
    const int index = table->insert_row(caret.element->index(), caret.at_end());
    caret_walker walker;
    walker.walk_document(*target.document());
    walker.set_position({table->row_at(index), -1});
    caret_after_edit(target, walker.next_caret_position());
    return edit.record();
}

bool insert_column(editor& target, bool after) {
    if (!can_edit(target))
        return false;
    const std::optional<grid_target> found = find_target(target);
    if (!found)
        return false;

    table_element& table = *found->table;
    grid_edit edit(target, table, L"change char style");
    drop_selection(target);
    const int index = table.insert_column(after ? found->columns.last : found->columns.first, after);
    caret_into_cell(target, table, {found->rows.first, index}, false);
    return edit.record();
}

bool split_cells(editor& target, bool by_rows) {
    if (!can_edit(target))
        return false;
    const std::optional<grid_target> found = find_target(target);
    if (!found)
        return false;

    grid_edit edit(target, *found->table, L"split cells");
    if (found->table->split_cells(found->rows, found->columns, by_rows) == 0)
        return false;
    target.document_changed();
    return edit.record();
}

bool merge_cells(editor& target, bool keep_content) {
    if (!can_edit(target))
        return false;
    const tool::handle<table_element> table = target.selection().cell_range_table();
    if (!table)
        return false;

    grid_edit edit(target, *table, L"merge cells");
    gfx::span rows = target.selection().row_range(), columns = target.selection().column_range();
    // Too few cells leave the selection as it was.
    if (table->merge_cells(rows, columns, keep_content) == 0)
        return false;
    drop_selection(target);
    caret_into_cell(target, *table, {rows.first, columns.first}, true);
    return edit.record();
}

namespace {

/// Removes the columns or the rows that the cell selection spans, as one step of the history, and puts the caret into
/// the cell that takes the place of the first one removed in the first row or column that the selection touched. A
/// removal of every row or column takes the table.
template <typename Lines, typename Remove>
bool remove_lines(editor& target, const wchar_t* action_name, Lines lines_of, Remove remove) {
    if (!can_edit(target))
        return false;
    const tool::handle<table_element> table = target.selection().cell_range_table();
    if (!table)
        return false;

    const selection& current = target.selection();
    const grid_place first = {current.row_range().first, current.column_range().first};
    const auto [lines, count] = lines_of(current, *table);
    if (lines.first <= 0 && lines.last >= count - 1)
        return remove_element(target, *table, true);
    grid_edit edit(target, *table, action_name);
    drop_selection(target);
    caret_into_cell(target, *table, remove(*table, lines, first), false);
    return edit.record();
}

} // namespace

bool remove_columns(editor& target) {
    return remove_lines(
        target, L"remove column(s)",
        [](const selection& current, const table_element& table) {
            return std::pair(current.column_range(), table.column_count());
        },
        [](table_element& table, gfx::span columns, grid_place first) {
            table.remove_columns(columns);
            return grid_place{first.row, columns.first};
        });
}

bool remove_rows(editor& target) {
    return remove_lines(
        target, L"remove row(s)",
        [](const selection& current, const table_element& table) {
            return std::pair(current.row_range(), table.row_count());
        },
        [](table_element& table, gfx::span rows, grid_place first) {
            table.remove_rows(rows);
            return grid_place{rows.first, first.column};
        });
}

bool record_grid_sizes(editor& target, size_record before) {
    const element* resized = framed_object(target);
    if (!target.history() || !resized || resized == target.root())
        return false;
    target.history()->push(std::make_unique<grid_sizes_action>(target, *resized, std::move(before)));
    return true;
}

element_list target_cells(const editor& source) {
    if (source.selection().mode() == selection_mode::cells)
        return source.selection().selected_cells();
    if (cell_element* cell = caret_cell(source))
        return {cell};
    return {};
}

std::optional<dom::attribute_list> current_cell_attributes(const editor& source) {
    const element_list cells = target_cells(source);
    if (cells.empty())
        return std::nullopt;
    return cells.front()->get_attributes();
}

} // namespace richtext
