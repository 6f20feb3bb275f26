#pragma once

// What the editor does with the mouse and with the focus. Points come in the host's coordinates.

#include "richtext/editing/editor.h"

namespace richtext {

/// What lies under a point of the document.
enum class hit_kind : int { nothing = 0, text = 1, extra_area = 2, selected_text = 3 };

/// The cursors of a dragged selection, which the host maps to images of its own.
inline constexpr css::cursor drag_move_cursor = css::cursor(14);
inline constexpr css::cursor drag_copy_cursor = css::cursor(15);

/// Answers whether the event was handled. The editor's `is_editable` chooses how.
bool on_mouse(editor& target, view::mouse_code code, int buttons, int key_state, gfx::point point);
bool on_mouse_editing(editor& target, view::mouse_code code, int buttons, int key_state, gfx::point point);
bool on_mouse_read_only(editor& target, view::mouse_code code, int buttons, int key_state, gfx::point point);

/// `point` is in document coordinates.
hit_kind hit_test(editor& target, gfx::point point);

/// Starts or stops the caret's blinking. Repaints the whole view, or only what is selected.
bool on_focus(editor& target, bool gained, bool repaint_all);

// Dragging the selection, which a press inside it starts.

bool on_drag_mouse(editor& target, view::mouse_code code, int buttons, int key_state, gfx::point point);
/// Puts a copy of what was selected at the caret, and with `move` takes the original away. Two steps of history.
void drop_selection(editor& target, bool move);
/// With `restore` the selection is shown again as it was before the drag.
bool end_drag(editor& target, bool restore);

} // namespace richtext
