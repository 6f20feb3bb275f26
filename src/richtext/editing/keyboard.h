#pragma once

// What keys do in an editor.

#include "richtext/editing/editor.h"
#include "view/events.h"

namespace richtext {

/// Key presses, typed characters and an input method's text. Answers whether the key was used; without a caret or a
/// selection none is.
bool on_key(editor& target, view::key_code kind, int key, int modifiers, std::wstring_view text = {});

inline bool on_key(editor& target, const view::key_event& event) {
    return on_key(target, event.code(), event.key, event.key_state, event.text);
}

} // namespace richtext
