#pragma once

// What the ways of drawing a bitmap have in common.

#include "gfx/graphics.h"
#include "gfx/image/bitmap.h"

namespace gfx {

/// Composites in software on a surface that has no pixels to offer: `paint` gets a copy of the visible part of `area`,
/// and `area` in that copy's coordinates; the copy is then drawn back.
template <class Paint>
void paint_over_background(graphics& surface, const rect& area, Paint paint) {
    const rect visible = area & surface.clip_box();
    if (visible.empty())
        return;
    if (const auto background = dib_bitmap::capture(surface, visible)) {
        paint(*background, area - visible.origin());
        background->draw_whole(surface, visible);
    }
}

/// Tiles `area` with a packed DIB through a pattern brush; one tile starts at `anchor`.
void fill_with_dib(graphics& surface, const rect& area, const byte_buffer& packed_dib, point anchor);

} // namespace gfx
