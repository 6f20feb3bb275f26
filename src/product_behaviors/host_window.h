#pragma once

// What product behaviours tell and ask the window that shows their element.

#include "product_behaviors/element.h"

namespace product {

/// Sends a `command_notice` for the element to its window. The id is cut to what the record holds with its terminator.
/// Nothing is sent for a behaviour that may not use host functions (`api::may_use`), such as one of a served page.
void send_command_notice(const element& source, const wchar_t* id);

/// Whether the window or one of its ancestors is the active window of the foreground thread.
bool is_in_active_window(HWND window);

} // namespace product
