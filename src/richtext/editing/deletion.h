#pragma once

#include "richtext/editing/editor.h"

namespace richtext {

/// What Delete and Backspace do: deletes the selection, or else one step from the caret.
bool delete_char(editor& target, bool forward);

/// With only a caret, deletes the character there.
bool delete_selection(editor& target);

/// Takes a block out of the document, and puts the caret after or before the place where it stood.
bool remove_element(editor& target, element& removed, bool forward);

/// Deletes a selected range for an edit that replaces it, and leaves the caret there. Answers the action to chain, or
/// null when nothing was deleted.
std::unique_ptr<edit_action> delete_replaced_range(editor& target);

} // namespace richtext
