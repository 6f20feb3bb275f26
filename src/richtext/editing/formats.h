#pragma once

// Character formats, links and block formats.

#include "richtext/editing/editor.h"

namespace richtext {

/// Toggles or clears a field of the pending format, and gives the result to the selected characters. `entry` is a
/// `document::format_index`. With only a caret nothing is recorded.
bool change_char_style(editor& target, command code, int entry = 0);

/// Makes a link of the word at the caret if it is an address.
bool auto_link(editor& target);

/// Aligns, indents, lists or retags the selected blocks; `attributes` go to retagged paragraphs and to a new PRE. It is
/// recorded even when it changes nothing. Lists, indents and PRE are refused for cells and at the edge of a row.
bool change_block_format(editor& target, command code, const dom::attribute_list* attributes = nullptr);

} // namespace richtext
