/*
 * Saves and restores the selection, and swaps an action's snapshots with the state of the
 * document. Selections are kept as node paths and resolved against the document anew, since an
 * exchange can replace the nodes they lay in.
 */
#include "richtext/editing/edit_action.h"

#include "richtext/editing/movement.h"

namespace richtext {

saved_selection save_selection(const editor& target) {
    const selection& current = target.selection();
    const selection::ends& ends = current.selected_ends();
    saved_selection saved = {.caret = ends.caret.to_node_path()};
    // An anchor left empty marks a bare caret, and `restore_selection` relies on that.
    if (!current.empty())
        saved.anchor = ends.anchor.to_node_path();
    if (const table_element* table = current.cell_range_table()) {
        saved.table = node_path::from_element(*table);
        saved.anchor_cell = current.anchor_cell();
        saved.caret_cell = current.caret_cell();
    }
    return saved;
}

void restore_selection(editor& target, const saved_selection& saved) {
    const document& whole = *target.document();
    selection& current = target.selection();
    element* table = saved.table.to_element(whole);
    // A saved table path that no longer leads to a table ends the restore before the current
    // selection is touched.
    if (!saved.table.empty() && !(table && table->as<table_element>()))
        return;

    current.invalidate();
    current.drop();
    if (table) {
        current.set_cells(*table->as<table_element>(), saved.anchor_cell, saved.caret_cell);
        target.caret_context_changed(false);
    } else if (saved.anchor.empty()) {
        caret_to_bookmark(target, saved.caret.to_bookmark(whole));
        if (current.is_placed())
            target.ensure_visible(current.caret_rect());
    } else {
        select_between(target, saved.anchor.to_bookmark(whole), saved.caret.to_bookmark(whole));
    }
}

void snapshot_action::on_pushed(editor& target) {
    // A result that the edit set itself is kept, as `auto_link` does to have its word selected.
    if (!result)
        result = save_selection(target);
}

void snapshot_action::exchange(editor& target, const saved_selection& selected) {
    // The selection lets go of its nodes before the restore can replace them.
    target.selection().drop();
    node_snapshot_list inverse;
    snapshots.restore(*target.document(), &inverse);
    // Holding the inverse now, the same action goes the other way at the next exchange.
    snapshots = std::move(inverse);
    target.document_changed();
    restore_selection(target, selected);
}

} // namespace richtext
