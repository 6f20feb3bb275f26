#include "pelorid/dialog/reflection.h"

namespace pelorid {
namespace {

constexpr UINT reflection_offset = 0x2000;

template <class Record>
const Record& RecordAt(LPARAM lparam) {
    return *reinterpret_cast<const Record*>(lparam);
}

/// Null when no control sent the message. Owner-drawn menus send the item messages too, with a wParam of 0.
HWND SenderOf(HWND parent, UINT message, WPARAM wparam, LPARAM lparam) {
    const HWND in_lparam = reinterpret_cast<HWND>(lparam);
    switch (message) {
    case WM_COMMAND:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL: return in_lparam;
    case WM_NOTIFY: return lparam ? RecordAt<NMHDR>(lparam).hwndFrom : nullptr;
    case WM_PARENTNOTIFY:
        return LOWORD(wparam) == WM_CREATE || LOWORD(wparam) == WM_DESTROY ? in_lparam
                                                                           : GetDlgItem(parent, HIWORD(wparam));
    case WM_DRAWITEM: return wparam ? RecordAt<DRAWITEMSTRUCT>(lparam).hwndItem : nullptr;
    case WM_MEASUREITEM: return wparam ? GetDlgItem(parent, RecordAt<MEASUREITEMSTRUCT>(lparam).CtlID) : nullptr;
    case WM_COMPAREITEM: return wparam ? RecordAt<COMPAREITEMSTRUCT>(lparam).hwndItem : nullptr;
    case WM_DELETEITEM: return wparam ? RecordAt<DELETEITEMSTRUCT>(lparam).hwndItem : nullptr;
    default: return IsControlColorMessage(message) ? in_lparam : nullptr;
    }
}

} // namespace

std::optional<LRESULT> ReflectToControl(HWND parent, UINT message, WPARAM wparam, LPARAM lparam) {
    const HWND control = SenderOf(parent, message, wparam, lparam);
    if (!control)
        return std::nullopt;
    return SendMessageW(control, message + reflection_offset, wparam, lparam);
}

} // namespace pelorid
