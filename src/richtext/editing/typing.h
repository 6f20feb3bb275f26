#pragma once

#include "richtext/editing/editor.h"

namespace richtext {

/// Types a unit, in the place of a selected range. A word and the spaces after it make one action.
bool insert_char(editor& target, wchar_t unit);

/// Removes a composition, and links the word that has just been typed if it is an address. Answers whether it was.
bool end_typing(editor& target);

/// What Enter does: splits the paragraph, leaves an empty list item or quotation, or adds a row at a row's edge.
bool break_paragraph(editor& target);

/// The empty block of a document that holds nothing else, as the blank one does, stays bare while nothing goes into
/// it, so that an untouched document saves as it was; what is typed, pasted or inserted at `position` in it makes it a
/// paragraph. Notes the change in `snapshots`, and answers whether there was one.
bool make_paragraph_for_text(const bookmark& position, node_snapshot_list& snapshots);

/// Adds an empty paragraph right after or before an element, such as a table, and puts the caret into it.
bool add_paragraph_beside(editor& target, element& neighbour, bool after);

/// Shows an input method's text at the caret, in the place of the previous one. The history knows nothing of it, so
/// every edit, caret move, undo and redo removes it first.
bool show_composition(editor& target, std::wstring_view text);
void remove_composition(editor& target);

} // namespace richtext
