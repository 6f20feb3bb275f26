#pragma once

#include "gfx/geometry.h"
#include "richtext/document/style/style.h"

namespace richtext {

/// A bullet, or `number` written as the list type asks; empty for a type without a marker.
tool::ustring list_marker_text(css::list_style_type type, int number);

/// Draws the marker of a list item to the left of `origin`, in the surface's text colour. Changes the font.
void paint_list_marker(gfx::graphics& surface, const style& item, int number, gfx::point origin);

} // namespace richtext
