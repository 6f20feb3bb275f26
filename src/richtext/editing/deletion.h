#pragma once

#include "richtext/editing/editor.h"

namespace richtext {

/// What Delete and Backspace do: deletes the selection, or else one step from the caret.
bool delete_char(editor& target, bool forward);

/// From the caret to the start of the word before it, or to the start of the next word; nothing with a selection.
/// Like every deletion from the caret, it keeps to the caret's cell, and at the cell's edge deletes nothing.
bool delete_word(editor& target, bool forward);

/// With only a caret, deletes the character there.
bool delete_selection(editor& target);

/// Takes a block out of the document, and puts the caret after or before the place where it stood.
bool remove_element(editor& target, element& removed, bool forward);

/// Deletes a selected range for an edit that replaces it, and leaves the caret there. Answers the action to chain, or
/// null when nothing was deleted.
std::unique_ptr<edit_action> delete_replaced_range(editor& target);

/// Empties the selected cells for what is typed over them, and puts the caret into the first. Answers the action to
/// chain, or null when no cells are selected.
std::unique_ptr<edit_action> empty_replaced_cells(editor& target);
/// The same as a step of the history of its own.
bool empty_selected_cells(editor& target);

} // namespace richtext
