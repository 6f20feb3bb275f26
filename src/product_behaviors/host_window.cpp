#include "product_behaviors/host_window.h"

#include "api/acting_origin.h"
#include "product_behaviors/command_notice.h"

#include <cwchar>

namespace product {

void send_command_notice(const element& source, const wchar_t* id) {
    // The notice calls on the host, which only what may use host functions does.
    if (!api::may_use(api::capability::host_methods))
        return;
    command_notice notice{};
    const HWND window = source.window();
    notice.header.hwndFrom = window;
    notice.header.idFrom = static_cast<UINT_PTR>(static_cast<INT_PTR>(GetDlgCtrlID(window)));
    notice.header.code = command_notice::command_code;
    if (id)
        wcsncpy(notice.id, id, std::size(notice.id) - 1);
    notice.element = source.handle();
    SendMessageW(window, command_notice::message, command_notice::wparam, reinterpret_cast<LPARAM>(&notice));
}

bool is_in_active_window(HWND window) {
    GUITHREADINFO foreground{};
    foreground.cbSize = sizeof foreground;
    if (!GetGUIThreadInfo(0, &foreground))
        return false;
    for (HWND step = window; step && IsWindow(step); step = GetParent(step)) {
        if (step == foreground.hwndActive)
            return true;
    }
    return false;
}

} // namespace product
