#pragma once

// The system scroll bars of a window.

#include "gfx/geometry.h"
#include "platform/win32.h"

namespace view {

/// 0 for a bar that cannot be read.
gfx::point get_scroll_positions(HWND window);
void set_scroll_positions(HWND window, gfx::point positions);

/// Moves both bars to their start and hides them.
void clear_scroll_bars(HWND window);

/// These give a bar its range, with the client area as its page, and answer the client size that results. With
/// `keep_visible` a bar that is not needed is disabled instead of hidden.
gfx::size set_horizontal_scroll_bar(HWND window, gfx::span range, bool keep_visible);
gfx::size set_vertical_scroll_bar(HWND window, gfx::span range, bool keep_visible);

/// The size of the client area, or `fallback` when that is empty.
gfx::size client_size_or(HWND window, gfx::size fallback);

} // namespace view
