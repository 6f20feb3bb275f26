#pragma once

// What Windows knows about a window and its screen, in the engine's geometry.

#include "dom/fwd.h"
#include "gfx/geometry.h"

namespace view {

bool is_window_of_this_thread(HWND window);

/// Whether the window has any of the bits.
bool has_style(HWND window, DWORD bits);
bool has_extended_style(HWND window, DWORD bits);

/// Empty for a handle that is no window.
gfx::rect client_rect_of(HWND window);
gfx::rect window_rect_of(HWND window);

/// From the client coordinates of one window to those of another; null stands for the screen.
gfx::point map_point(HWND from, HWND to, gfx::point point);

void move_window_to(HWND window, const gfx::rect& area);

/// The whole of the window's monitor, or the work area when Windows names none.
gfx::rect screen_rect_of(HWND window);

/// `box`, cut to the size of `area` and moved into it.
gfx::rect fit_rect_into(const gfx::rect& box, const gfx::rect& area);

/// The height that a control needs for one line in its font, with its frame.
int single_line_height(HWND control);

/// The baseline of one line in the control's font that is centred in `height`.
int font_baseline(HWND control, int height);

/// The client area that a control has at a size. It is at least one pixel wide, and one line high when it has no rows.
gfx::size control_client_size(HWND control, gfx::size size);

/// The window that shows an element.
struct element_window {
    dom::element& owner; ///< The nearest element at or above it that has a window, else the root.
    HWND handle;
    gfx::point origin; ///< Of the window's client area, in the view's coordinates.
};

element_window window_showing(dom::element& element);

} // namespace view
