#include "richtext/editing/undo_stack.h"

#include "richtext/editing/typing.h"

namespace richtext {
namespace {

/// An action goes back before the edits that it was chained to, and forward after them.
void undo_chain(edit_action& action, editor& target) {
    action.undo(target);
    if (action.chained)
        undo_chain(*action.chained, target);
}

void redo_chain(edit_action& action, editor& target) {
    if (action.chained)
        redo_chain(*action.chained, target);
    action.redo(target);
}

} // namespace

bool undo_stack::undo() {
    if (!can_undo())
        return false;
    remove_composition(editor_);
    typing_open = false;

    undo_chain(*actions_[--count_], editor_);

    if (count_ == 0)
        editor_.modified_changed(false);
    editor_.content_changed();
    return true;
}

bool undo_stack::redo() {
    if (!can_redo())
        return false;
    remove_composition(editor_);
    typing_open = false;

    redo_chain(*actions_[count_++], editor_);

    if (count_ == 1)
        editor_.modified_changed(true);
    editor_.content_changed();
    return true;
}

void undo_stack::push(std::unique_ptr<edit_action> action) {
    drop_redo_tail();
    action->on_pushed(editor_);
    actions_.push_back(std::move(action));
    if (++count_ == 1)
        editor_.modified_changed(true);
    editor_.content_changed();
}

void undo_stack::last_extended() {
    drop_redo_tail();
    editor_.content_changed();
}

void undo_stack::clear() {
    count_ = 0;
    typing_open = false;
    drop_redo_tail();
}

} // namespace richtext
