#pragma once

#include "platform/win32.h"

#include <optional>

namespace pelorid {

inline bool IsControlColorMessage(UINT message) {
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

/// Sends a message that one of `parent`'s controls caused back to that control, as its OCM_ twin, and answers the
/// control's result; nothing for other messages.
std::optional<LRESULT> ReflectToControl(HWND parent, UINT message, WPARAM wparam, LPARAM lparam);

} // namespace pelorid
