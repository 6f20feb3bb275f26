#pragma once

// Finding text, and checking the words of the document with the editor's `check_word`.

#include "richtext/editing/editor.h"

namespace richtext {

/// Selects the first match after the caret. An empty text matches nothing.
bool find_text(editor& target, std::wstring_view text, bool match_case);

/// Selects the next word that `check_word` refuses, and answers false; answers true when none is left, with the caret
/// at the document's end or the checked range selected again. A check goes on where it stopped, through the selected
/// range or the whole document, until it ends or `restart` starts it afresh.
bool check_words(editor& target, bool restart);

} // namespace richtext
