#include "richtext/editing/deletion.h"

#include "richtext/editing/formats.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/table_editing.h"
#include "richtext/editing/typing.h"

namespace richtext {
namespace {

using removal = std::unique_ptr<snapshot_action>;

/// Saves the selection, and then drops it.
removal begin_removal(editor& target) {
    removal action = std::make_unique<snapshot_action>(target, L"remove chars");
    target.selection().drop();
    return action;
}

/// The caret stop after or before a place between two children. It doesn't leave a cell.
bookmark stop_beside(const bookmark& gap, bool forward) {
    if (gap.element->kind() == element_kind::cell && (gap.offset == 0 || gap.at_end()))
        forward = gap.offset == 0;
    caret_walker walker(gap);
    if ((forward ? walker.next_caret_position() : walker.prev_caret_position()).element)
        return walker.position();
    document& whole = *gap.element->document();
    return forward ? last_caret_stop(whole) : first_caret_stop(whole);
}

/// The lists, quotations and the like that hold nothing else go with the element.
removal take_element(editor& target, element& removed, bool forward) {
    tool::handle<element> outermost = &removed;
    const auto is_wrapper = [](const element& parent) {
        return parent.child_count() == 1 &&
               (parent.kind() == element_kind::block || parent.kind() == element_kind::fieldset);
    };
    while (is_wrapper(*outermost->parent()))
        outermost = outermost->parent();

    removal action = begin_removal(target);
    const bookmark gap = outermost->position_in_parent();
    action->snapshots.detach(*outermost);
    caret_after_edit(target, stop_beside(gap, forward));
    return action;
}

bool in_same_cell(const bookmark& a, const bookmark& b) {
    return a.element->ancestor_of_kind(element_kind::cell) == b.element->ancestor_of_kind(element_kind::cell);
}

/// The ends lie in two cells of one table, whose content a deletion never joins.
bool crosses_cells(const bookmark& start, const bookmark& end) {
    const element* common = element::common_ancestor(*start.element, *end.element);
    return common && (common->kind() == element_kind::table || common->kind() == element_kind::row);
}

/// An end that holds the first or the last text of a table that the other end lies outside takes in the table as a
/// whole, and so on outward.
void widen_to_tables(bookmark& end, const bookmark& other, bool is_start) {
    for (element* table = end.element->ancestor_of_kind(element_kind::table);
         table && !other.element->is_inside(*table, true);
         table = table->parent()->ancestor_of_kind(element_kind::table)) {
        const bookmark edge = is_start ? table->start_position() : table->end_position();
        if (end != text_stop_near(edge, is_start ? caret_lean::forward : caret_lean::backward))
            break;
        end = edge;
    }
}

/// A range between two cells of one table is shortened from its end to the last position in the first cell; one that
/// runs into or out of a table takes every character in it, and leaves the cells that it passes. Null when nothing was
/// deleted.
removal take_range(editor& target, bookmark start, bookmark end) {
    if (!start.is_attached() || !end.is_attached())
        return nullptr;
    // A row's end holds nothing: a range that ends there ends with the row's last cell, and one that starts there
    // starts with what follows the row.
    if (end.at_row_end())
        end = text_stop_near(end, caret_lean::backward);
    if (start.at_row_end())
        start = text_stop_near(start, caret_lean::forward);
    if (!start.is_before(end))
        return nullptr;
    if (start.element == end.element && start.at_start() && end.at_end() && start.element->parent()->as_container())
        return take_element(target, *start.element, true);

    caret_walker walker;
    walker.set_range(start, end);
    if (crosses_cells(start, end)) {
        for (walker.set_position(end); walker.is_valid() && !in_same_cell(start, walker.position());)
            walker.prev_caret_position();
        if (!walker.is_valid() || walker.position() == start)
            return nullptr;
        end = walker.position();
    } else if (!in_same_cell(start, end)) {
        widen_to_tables(start, end, true);
        widen_to_tables(end, start, false);
    }

    walker.set_range(start, end);
    removal action = begin_removal(target);
    const bool changed = delete_range_with_snapshot(action->snapshots, walker);
    caret_after_edit(target, walker.position());
    return changed ? std::move(action) : nullptr;
}

bool record(editor& target, removal action) {
    if (!action)
        return false;
    target.history()->push(std::move(action));
    return true;
}

bool delete_cells(editor& target) {
    const selection& current = target.selection();
    if (current.has_whole_rows() && current.has_whole_columns())
        return remove_element(target, *current.cell_range_table(), true);
    if (current.has_whole_rows())
        return remove_rows(target);
    if (current.has_whole_columns())
        return remove_columns(target);
    return current.selected_cells().size() > 1 && merge_cells(target, false);
}

/// The caret stop one step from the caret. Where only the edges of lists, quotations and the like part it from the
/// next text, the step goes on to that text, so that it takes the paragraph break and joins the two paragraphs.
bookmark step_from(const bookmark& caret, bool forward) {
    caret_walker walker(caret);
    const auto step = [&] { return forward ? walker.next_caret_position() : walker.prev_caret_position(); };
    const bookmark first = step();
    bookmark beyond = first;
    while (beyond.element && beyond.element->kind() == element_kind::block && !beyond.is_text_stop())
        beyond = step();
    return beyond.element && beyond.element->accepts_text() ? beyond : first;
}

/// The innermost cell, row or table that holds the position; null outside tables.
const element* grid_part_of(const bookmark& position) {
    for (const element* part = position.element.get(); part; part = part->parent()) {
        if (part->kind() == element_kind::cell || part->kind() == element_kind::row ||
            part->kind() == element_kind::table)
            return part;
    }
    return nullptr;
}

/// A deletion from a caret in a cell keeps to that cell: `reach` is brought back toward the caret to the last caret
/// stop that lies in the cell, which at the cell's edge is the caret itself. One from outside tables is shortened as a
/// range is.
bookmark within_caret_cell(const bookmark& caret, const bookmark& reach, bool forward) {
    const element* home = grid_part_of(caret);
    if (!home)
        return reach;
    caret_walker walker(reach);
    while (walker.is_valid() && grid_part_of(walker.position()) != home &&
           (forward ? caret.is_before(walker.position()) : walker.position().is_before(caret)))
        forward ? walker.prev_caret_position() : walker.next_caret_position();
    return walker.is_valid() && grid_part_of(walker.position()) == home ? walker.position() : caret;
}

/// Deletes from the caret to `reach`, within the caret's cell. What is left of the word may be an address, or another
/// one.
bool delete_from_caret(editor& target, const bookmark& caret, const bookmark& reach, bool forward) {
    const bookmark end = within_caret_cell(caret, reach, forward);
    const bool deleted = record(target, forward ? take_range(target, caret, end) : take_range(target, end, caret));
    if (deleted) {
        target.history()->typing_open |= !forward;
        auto_link(target);
    }
    return deleted;
}

/// The caret as a deletion from it sees it: the end of a row is the end of the row's last cell, and its start the
/// start of the first.
bookmark deletion_caret(const editor& target) {
    const bookmark& caret = target.selection().caret_bookmark();
    if (!caret.is_attached() || !caret.at_row_edge())
        return caret;
    const bookmark text = text_stop_near(caret, caret.at_start() ? caret_lean::forward : caret_lean::backward);
    return text.is_text_stop() ? text : bookmark();
}

/// An empty block, or an element that the caret stands before, goes as a whole; but an empty block that is all that its
/// cell holds stays, since the cell would only get another.
bool removes_whole_element(const bookmark& caret, bool forward) {
    const element& block = *caret.element;
    if (!(caret.at_end() ? block.is_empty() : caret.at_start() && forward))
        return false;
    const element* parent = block.parent();
    return !(block.is_empty() && parent && parent->kind() == element_kind::cell && parent->child_count() == 1);
}

} // namespace

bool delete_char(editor& target, bool forward) {
    remove_composition(target);
    if (!target.selection().empty())
        return delete_selection(target);

    const bookmark caret = deletion_caret(target);
    if (!target.history() || !caret.is_attached())
        return false;
    if (removes_whole_element(caret, forward))
        return remove_element(target, *caret.element, forward);
    return delete_from_caret(target, caret, step_from(caret, forward), forward);
}

bool delete_word(editor& target, bool forward) {
    remove_composition(target);
    const bookmark caret = deletion_caret(target);
    if (!target.history() || !target.selection().empty() || !caret.is_attached())
        return false;
    // At a paragraph's edge the word is the paragraph break, which takes the same step as a character's deletion.
    caret_walker walker(caret);
    const bookmark one_step = forward ? walker.next_caret_position() : walker.prev_caret_position();
    const bookmark word = word_edge(caret, forward);
    return delete_from_caret(target, caret, word == one_step ? step_from(caret, forward) : word, forward);
}

bool delete_selection(editor& target) {
    remove_composition(target);
    if (!target.history())
        return false;
    if (target.selection().mode() == selection_mode::cells)
        return delete_cells(target);
    const caret_walker walker = target.selection().walker();
    return record(target, take_range(target, walker.range().start(), walker.range().end()));
}

bool remove_element(editor& target, element& removed, bool forward) {
    remove_composition(target);
    return target.history() && removed.is_attached() && removed.parent() && removed.parent()->as_container() &&
           record(target, take_element(target, removed, forward));
}

std::unique_ptr<edit_action> empty_replaced_cells(editor& target) {
    const selection& current = target.selection();
    const element_list cells = current.selected_cells();
    if (!target.history() || cells.empty())
        return nullptr;
    removal action = begin_removal(target);
    for (const tool::handle<element>& cell : cells) {
        if (cell->child_count() > 0)
            action->snapshots.detach_children(*cell, 0, cell->child_count());
    }
    caret_after_edit(target, text_stop_near(cells.front()->start_position(), caret_lean::forward));
    action->result = save_selection(target);
    return action;
}

bool empty_selected_cells(editor& target) {
    std::unique_ptr<edit_action> action = empty_replaced_cells(target);
    if (!action)
        return false;
    target.history()->push(std::move(action));
    return true;
}

std::unique_ptr<edit_action> delete_replaced_range(editor& target) {
    const selection& current = target.selection();
    if (current.mode() != selection_mode::range)
        return nullptr;
    const bookmark start = current.start();
    removal action = take_range(target, start, current.end());
    if (action)
        action->result = save_selection(target);
    else if (!current.empty())
        advance_caret(target, start);
    return action;
}

} // namespace richtext
