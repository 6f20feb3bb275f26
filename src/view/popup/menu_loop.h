#pragma once

// The popup windows of the calling thread, and the modal loop that keeps them up: it sends their mouse messages to the
// host window that they belong to, and closes them at a click anywhere else.

#include "platform/win32.h"

namespace view {

/// Posted to a popup window, whose procedure then calls `run_menu_loop`.
UINT start_menu_loop_message();

/// Puts a new popup window of a host window on top of the thread's stack.
void push_popup_window(HWND popup, HWND owner);

/// Takes a window that is being destroyed off the stack.
void forget_popup_window(HWND popup);
void close_all_popups();

/// These two are null while the thread has no popup.
HWND top_popup_window();
HWND menu_owner();

/// Dispatches the thread's messages until its popups are gone. Returns at once when there is none, or when a loop
/// serves them already.
void run_menu_loop();

} // namespace view
