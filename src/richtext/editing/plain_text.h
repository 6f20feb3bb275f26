#pragma once

// The document as text. A line break and the end of a paragraph are each CR LF; an embedded object is nothing.

#include "richtext/document/caret_walker.h"

#include <optional>

namespace richtext {

class editor;

/// The text of the walker's range, without a final line end.
tool::ustring plain_text(caret_walker& walker);
tool::ustring plain_text(document& whole);
/// From the selection's start to its end; empty without a document.
tool::ustring selected_plain_text(const editor& source);

/// How many units of the document's text come before the position; nothing when it is not in the document.
std::optional<int> position_to_offset(document& whole, const bookmark& position);
/// The first caret stop with that offset; without one, the last caret stop.
bookmark offset_to_position(document& whole, int offset);
/// The anchor goes to the position of one offset and the caret to that of the other; the same position for both
/// leaves a caret alone.
void select_offsets(editor& target, int anchor, int caret);

/// Names a position so that it survives a deletion at `reference`: by its steps from the document's start when it lies
/// before that, and else by its steps back from the document's last position, as 0 or a negative number. So 0 reads
/// back as the last position, never the first, which is no caret stop.
int position_index(document& whole, const bookmark& reference, const bookmark& position);
/// Empty when the document is too short.
bookmark position_at_index(document& whole, int index);

/// Letters, digits, the underscore and the apostrophe.
bool is_word_char(wchar_t unit);
/// Which of space, punctuation, control and blank a character is, as bits; 0 for letters and digits.
unsigned separator_class(wchar_t unit);

} // namespace richtext
