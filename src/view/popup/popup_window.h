#pragma once

// The windows that show popup elements: top-most, never activated, and layered for a translucent element. They take no
// input themselves; the menu loop sends it to their host window.

#include "css/values/keywords.h"
#include "dom/fwd.h"
#include "gfx/geometry.h"
#include "platform/win32.h"

#include <optional>

namespace view {

/// Gives an element that its view has listed and placed a window, and shows that. `placement` is the code that was
/// used, or 0; it chooses the direction of the animation. Null when `owner` is not within the thread's active window.
HWND show_popup_window(HWND owner, dom::element& popup, bool animate, unsigned placement);

/// Where the window of a listed popup stands on the screen: its ink box, moved and cut to fit into `screen` when one is
/// given, and for a served page's popup into the part of its frame that the window shows (`popup_bounds`), however it
/// has grown since it was shown. The popup's position follows the move.
gfx::rect fit_popup_window(dom::element& popup, std::optional<gfx::rect> screen = std::nullopt);

/// The flags of AnimateWindow that make a popup slide away from its anchor, or fade in; nothing for no animation.
std::optional<DWORD> popup_animation_flags(css::transition transition, unsigned placement);

// The procedures of the four popup window classes.
LRESULT CALLBACK popup_proc_ansi(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK popup_proc_wide(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK layered_popup_proc_ansi(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK layered_popup_proc_wide(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

} // namespace view
