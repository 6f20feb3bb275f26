#pragma once

// A window's input method. On a system without one these do nothing.

#include "dom/fwd.h"
#include "platform/win32.h"

namespace view::input_method {

/// Takes the window's input context away, which switches the input method off, and answers it.
HIMC take_context(HWND window);
void give_context(HWND window, HIMC context);
void set_open(HWND window, bool open);

/// Follows a composition message: places the composition window at the caret, and gives the view the text.
void on_message(view& view, UINT message, LPARAM lparam);

} // namespace view::input_method
