#pragma once

#include "gfx/theme/theme_renderer.h"

namespace gfx {

/// Draws with DrawFrameControl, DrawEdge and fills.
tool::handle<theme_renderer> make_classic_theme_renderer();

/// Draws through the visual styles; null when they are off, or lack one of the classes.
tool::handle<theme_renderer> make_uxtheme_renderer();

/// The row that a piece of a scroll bar looks like.
theme_row scrollbar_row(bool horizontal, scrollbar_part part, scrollbar_state state);

bool is_trackbar_track(const theme_row& row);

} // namespace gfx
