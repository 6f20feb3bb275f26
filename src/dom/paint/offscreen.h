#pragma once

#include "gfx/bitmap_graphics.h"

namespace dom {

/// A picture of `area`: a bitmap filled with `ground`, on which `paint(surface)` has painted in the coordinates of
/// `area`. Null when no such bitmap can be made.
template <typename Painter>
tool::handle<gfx::argb_bitmap> paint_offscreen(const gfx::rect& area, gfx::color_value ground, Painter&& paint) {
    const auto picture = tool::make_handle<gfx::argb_bitmap>(area.size());
    if (!picture->valid())
        return {};
    picture->fill_all(ground);

    // On the heap, since pictures nest as deeply as elements do.
    const auto surface = std::make_unique<gfx::bitmap_graphics>(*picture);
    surface->set_origin(area.origin());
    paint(*surface);
    return picture;
}

/// Blends what `paint(surface)` paints inside `area` onto `target` as one picture. `opacity` runs from 0 to 255.
template <typename Painter>
void paint_translucent(gfx::graphics& target, const gfx::rect& area, int opacity, Painter&& paint) {
    const gfx::rect shown = area & target.clip_box();
    if (shown.empty())
        return;
    if (const auto picture = paint_offscreen(shown, gfx::transparent_white, paint))
        target.draw_image_at(shown.origin(), picture, opacity);
}

} // namespace dom
