#pragma once

// The engine's window classes, and the messages of its own that their windows understand.

#include "dom/fwd.h"
#include "platform/win32.h"

namespace view {

struct window_class_name {
    const char* narrow;
    const wchar_t* wide;
};

inline constexpr window_class_name host_window_class{"TESSAFORM3-lib", L"TESSAFORM-W3-lib"};
inline constexpr window_class_name popup_window_class{"TESSAFORM-POPUP3-lib", L"TESSAFORM-POPUP-W3-lib"};
inline constexpr window_class_name layered_popup_class{"-TESSAFORM-POPUP3-lib", L"-TESSAFORM-POPUP-W3-lib"};

inline constexpr UINT layered_refresh_message = 0x4AD;
inline constexpr UINT animation_tick_message = 0x4AE;
inline constexpr UINT wake_message = 0x4AF;
inline constexpr UINT function_table_message = 0xEFF;

/// What an engine window answers to `whois_message`, and to `transfer_focus_message` when it took the focus.
inline constexpr LRESULT identification_answer = 0x54455353;

// Each of these registers its message when it is first called.

UINT whois_message();

/// wParam is non-zero for forwards. lParam is the child window that the focus leaves, or 0 when it comes from outside.
UINT transfer_focus_message();

/// The document of a host window, or the element of a popup window. Null for any other window, and for the windows of
/// other threads.
dom::element* document_of_window(HWND window);

/// Answers `whois_message`. The element is stored only for `document_of_window`, since any process can send a pointer.
LRESULT answer_whois(LPARAM slot, dom::element* element);

} // namespace view
