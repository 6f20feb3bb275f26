#pragma once

#include "dom/style.h"
#include "gfx/geometry.h"

namespace gfx {
class graphics;
}
namespace view {
class view;
}

// Painting straight from a computed style, for the parts of controls that are no elements. Lengths that need a font or
// a base count as 0 here. The view is asked only for its size, by fixed images.

namespace css {

/// Paints the background colours, the background image and the borders in `box`, and shrinks `box` by the borders.
void paint_background_and_borders(const dom::style& style, view::view& view, gfx::graphics& surface, gfx::rect& box);

void paint_foreground_image(const dom::style& style, view::view& view, gfx::graphics& surface, const gfx::rect& box);

void paint_image_layer(const dom::image_layer& layer, view::view& view, gfx::graphics& surface, const gfx::rect& box);

// The strokes that elements paint with too.

/// One fill when the four colours are the same, else a gradient. Nothing when the first is unset.
void paint_corner_colors(const std::array<color, 4>& corners, gfx::graphics& surface, const gfx::rect& area);

/// The strip of this width along the inside of one side of `box`.
gfx::rect border_band(gfx::rect box, dom::side side, int width);

/// Dots are as long as the border is wide and lie two widths apart; dashes are three widths long, two apart.
void paint_border(gfx::graphics& surface, const gfx::rect& box, dom::side side, int width, border_style line,
                  color shade);

/// `fallback` is the colour of a border that has none of its own.
void paint_borders(const dom::style& style, const dom::edges& widths, color fallback, gfx::graphics& surface,
                   const gfx::rect& box);

/// A band of an outline or of a tree line, whose dots and dashes are patterns of pixels.
void fill_line(gfx::graphics& surface, const gfx::rect& band, color shade, border_style line);

/// The `gfx::expand_mode` bits that the flags of an expand code ask for.
unsigned expand_mode_of(background_repeat repeat);

} // namespace css
