#pragma once

#include "richtext/editing/edit_action.h"

#include <vector>

namespace richtext {

/// An editor's history, which has no limit. `push`, `undo` and `redo` end by telling the host, which may then do
/// anything to the editor, even load another document: an edit pushes its action last.
class undo_stack {
public:
    explicit undo_stack(editor& owner) : editor_(owner) {}

    bool can_undo() const { return count_ > 0; }
    bool can_redo() const { return count_ < actions_.size(); }
    bool undo();
    bool redo();

    /// Records an edit that has been made, in the place of all that was undone.
    void push(std::unique_ptr<edit_action> action);
    /// What `undo` would take back, or null.
    edit_action* last_done() const { return can_undo() ? actions_[count_ - 1].get() : nullptr; }
    /// Says that the last done action has grown.
    void last_extended();
    /// Tells nobody.
    void clear();

    /// The word before the caret has been typed, and not yet been examined for an address.
    bool typing_open = false;

private:
    void drop_redo_tail() { actions_.resize(count_); }

    editor& editor_;
    /// Oldest first; those from `count_` on are undone.
    std::vector<std::unique_ptr<edit_action>> actions_;
    std::size_t count_ = 0;
};

} // namespace richtext
