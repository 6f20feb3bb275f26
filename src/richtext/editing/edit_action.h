#pragma once

#include "richtext/document/snapshots.h"
#include "richtext/editing/selection.h"

#include <memory>
#include <string_view>

namespace richtext {

/// A selection in a form that survives the replacing of elements.
struct saved_selection {
    node_path caret;
    node_path anchor;
    /// Empty unless cells are selected.
    node_path table;
    grid_place anchor_cell, caret_cell;
};

saved_selection save_selection(const editor& target);
/// The document has to be laid out.
void restore_selection(editor& target, const saved_selection& saved);

/// One entry of the history. Undo gives exactly the tree that the edit found, and redo the one that it left, uids
/// included; but either may put copies in the place of elements. So an action names elements by node path or by uid,
/// and holds only those that are out of the document.
class edit_action {
public:
    /// Saves the editor's selection. The name has to be a literal.
    edit_action(const editor& target, std::wstring_view name) : saved(save_selection(target)), name_(name) {}
    virtual ~edit_action() = default;

    std::wstring_view name() const { return name_; }

    virtual void undo(editor& target) = 0;
    virtual void redo(editor& target) = 0;
    /// The edit is complete, and has entered the history.
    virtual void on_pushed(editor& /*target*/) {}

    /// The selection that the edit found.
    saved_selection saved;
    /// The removal of a selection that the edit replaced. It is undone after this action, and redone before it.
    std::unique_ptr<edit_action> chained;

private:
    std::wstring_view name_;
};

/// An edit that notes in `snapshots` whatever it is about to change. Undo and redo exchange the noted elements for
/// those of the document, so redo repeats nothing and cannot come out differently.
class snapshot_action : public edit_action {
public:
    using edit_action::edit_action;

    void undo(editor& target) override { exchange(target, saved); }
    void redo(editor& target) override { exchange(target, *result); }
    void on_pushed(editor& target) override;

    node_snapshot_list snapshots;
    /// What redo selects. Unless the edit sets it, the selection as it is when the action is pushed.
    std::optional<saved_selection> result;

private:
    void exchange(editor& target, const saved_selection& selected);
};

} // namespace richtext
