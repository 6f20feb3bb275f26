#pragma once

#include "platform/win32.h"

namespace view {

/// The procedure of every window that shows a document. It makes the window's view, and turns messages into that
/// view's operations. When it clears `handled`, the caller answers with the default procedure. It never throws.
LRESULT window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool& handled);

// The procedures of the two host window classes.
LRESULT CALLBACK ansi_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK wide_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

} // namespace view
