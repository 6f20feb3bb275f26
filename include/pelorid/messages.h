#pragma once

// Window classes and messages that hosts and other programs may rely on.

#include "pelorid/element.h"

namespace pelorid {

inline constexpr wchar_t window_class_name[] = L"PeloridWindow";
inline constexpr wchar_t dialog_class_name[] = L"PeloridDialog";

/// Texts for RegisterWindowMessage.
namespace message_name {
/// To a window: puts the document's markup on the clipboard as UTF-8 CF_TEXT and answers its length.
inline constexpr wchar_t copy_document[] = L"{C4CA2055-3D1E-4458-8903-E6FBD4E11F14}";
/// To a window: one that belongs to a window object answers 1.
inline constexpr wchar_t identify[] = L"{D0103E0C-5996-491a-99BD-60149A1495A8}";
/// To a dialog: acts like WM_CLOSE.
inline constexpr wchar_t close_dialog[] = L"{F27893D2-1BBF-4b7b-BD9E-FFF64FFEC3F4}";
/// To a dialog: ends it with IDCANCEL.
inline constexpr wchar_t end_dialog[] = L"{8D095877-C1A3-4289-B146-C48B5033005F}";
} // namespace message_name

/// What a window of the engine answers to the registered messages "TessaformWhois3-lib" and, when it took the focus,
/// "TessaformTransferFocus3-lib".
inline constexpr LRESULT identification_answer = 0x54455353;

/// lParam points to a MSG for `IWindow::HandleMessage`; answers 1 when that handled it.
inline constexpr UINT forward_message = 0x37F;

/// Sent to a window, within the process, with one of the two pairs below: answers a pointer to that function table.
inline constexpr UINT function_table_message = 0xEFF;

struct FunctionTableKey {
    WPARAM wparam;
    LPARAM lparam;
};
inline constexpr FunctionTableKey image_table_key{0x54455353, 0x494D4147}; ///< Gives `ImageFunctions`.
inline constexpr FunctionTableKey print_table_key{0x54455353, 0x50524E54}; ///< Gives `PrintFunctions`.

/// A window's parent receives WM_NOTIFY with the common NM_ codes, and with this one when the `behavior` list of an
/// element has changed.
struct BehaviorsChangedNotification {
    static constexpr UINT code = 0xB08;

    NMHDR header;
    ElementHandle element;
    const char* old_names;
    const char* new_names;
};
static_assert(offsetof(BehaviorsChangedNotification, element) == 24);
static_assert(offsetof(BehaviorsChangedNotification, new_names) == 40);

} // namespace pelorid
