// Drawing bitmaps on surfaces: stretched, tiled and with an opacity. Bitmaps without alpha are left to GDI.

#include "gfx/image/drawing.h"

#include "gfx/image/bitmap_look.h"
#include "gfx/image/pixel.h"

namespace gfx {

namespace {

/// The surface's target, when pixels can be composited into it.
bitmap* target_with_rows(const graphics& surface) {
    bitmap* target = surface.target_bitmap();
    return target && target->has_rows() ? target : nullptr;
}

} // namespace

void fill_with_dib(graphics& surface, const rect& area, const byte_buffer& packed_dib, point anchor) {
    const gdi_object<HBRUSH> brush(CreateDIBPatternBrushPt(packed_dib.data(), DIB_RGB_COLORS));
    if (!brush)
        return;
    // The brush origin is in device coordinates, so the anchor is converted, while `area` stays
    // logical for FillRect.
    const scoped_brush_origin origin(surface.dc(), to_win32(surface.lp_to_dp(anchor)));
    const RECT bounds = to_win32(area);
    FillRect(surface.dc(), &bounds, brush.get());
}

void bitmap::draw(graphics& surface, const rect& destination, const rect& source) {
    if (!valid() || destination.empty() || source.empty() || nothing_to_draw())
        return;
    const scoped_stretch_mode mode(surface.dc(), COLORONCOLOR);
    // StretchDIBits counts source rows from the bottom, and `bottom` is the last row inside the
    // rectangle: rows 2 to 5 of 10 leave 10 - 5 - 1 = 4 below.
    const int rows_below_source = size().height - source.bottom - 1;
    StretchDIBits(surface.dc(), destination.left, destination.top, destination.width(), destination.height(),
                  source.left, rows_below_source, source.width(), source.height(), display_pixels(), &info_,
                  DIB_RGB_COLORS, SRCCOPY);
}

void dib_bitmap::draw(graphics& surface, const rect& destination, const rect& source) {
    // `scaled_copy` is given a size and no part, so it can serve only when the whole bitmap
    // changes size. Its result fills the destination pixel for pixel; without one, GDI does the
    // stretching.
    if (destination.size() == source.size() || source != bounds())
        bitmap::draw(surface, destination, source);
    else if (bitmap* scaled = scaled_copy(destination.size()))
        scaled->bitmap::draw(surface, destination, scaled->bounds());
    else
        bitmap::draw(surface, destination, source);
}

void ddb_bitmap::draw(graphics& surface, const rect& destination, const rect& source) {
    if (!hbitmap() || destination.empty())
        return;
    const memory_dc from(hbitmap(), surface.dc());
    StretchBlt(surface.dc(), destination.left, destination.top, destination.width(), destination.height(), from.get(),
               source.left, source.top, source.width(), source.height(), SRCCOPY);
}

void argb_bitmap::draw(graphics& surface, const rect& destination, const rect& source) {
    if (!valid() || destination.empty() || source.empty())
        return;
    // Such a surface scales the images that it is handed; a direct call draws at the source's size.
    if (bitmap* target = target_with_rows(surface)) {
        // The blend writes into the target's pixels without passing through GDI, so the surface's
        // clipping has to be put on the target and last until the blend returns.
        const scoped_target_clip clip(*target, surface);
        return target->blend_at(surface.lp_to_dp(destination.origin()), *this, source);
    }
    // One pixel needs no scaling: transparent draws nothing and opaque is a plain fill. Anything
    // between still has to be composited below.
    if (size() == gfx::size{1, 1}) {
        const std::uint8_t* pixel = display_pixels();
        if (pixel[alpha_byte] == transparent_alpha)
            return;
        if (pixel[alpha_byte] == opaque_alpha)
            return surface.fill_rect(destination, color_of(pixel));
    }
    // Has to come before the background is captured, as a printer's page cannot be read back.
    if (surface.is_printer()) {
        surface.alpha_blend_image(destination, *this, source);
        return;
    }
    // `area` keeps its full size even when part of it is clipped, so its origin can be negative: a
    // destination from x = 10 that is visible only from x = 30 starts at -20 in the copy. The
    // scale therefore does not depend on the clipping.
    paint_over_background(surface, destination, [&](bitmap& background, const rect& area) {
        if (source.size() == area.size())
            background.blend_at(area.origin(), *this, source);
        else if (source != bounds())
            background.blend_scaled(area, *this, source);
        else if (const bitmap* scaled = scaled_copy(area.size()))
            background.blend_at(area.origin(), *scaled, scaled->bounds());
        else
            background.blend_scaled(area, *this, source);
    });
}

void bitmap::draw_tiled(graphics& surface, const rect& destination, point offset) {
    if (!valid() || destination.empty() || nothing_to_draw())
        return;

    // A pattern brush repeats in device pixels and does not scale, so it serves only where logical
    // and device sizes agree. On a scaling surface, bitmaps without alpha take the branches below
    // as well.
    if (!has_alpha() && surface.lp_to_dp_size(destination.size()) == destination.size()) {
        // With no offset and a destination no larger than one tile, nothing repeats and a plain
        // copy is enough.
        if (offset == point{} && bounds().contains(rect(destination.size())))
            return draw_part_at(surface, destination, {});
        byte_buffer& packed_dib = look().derived.packed_dib;
        if (packed_dib.empty())
            packed_dib = export_packed_dib();
        // Whole tiles make no difference: an offset of 70 with a width of 32 leaves 6. A negative
        // offset leaves a negative phase, -40 giving -8, which still marks the start of a tile.
        const point phase{offset.x % size().width, offset.y % size().height};
        fill_with_dib(surface, destination, packed_dib, destination.origin() + phase);
    } else if (bitmap* target = target_with_rows(surface)) {
        const scoped_target_clip clip(*target, surface);
        target->tile_blend(surface.lp_to_dp_rect(destination), *this, bounds(), offset);
    } else {
        paint_over_background(surface, destination, [&](bitmap& background, const rect& area) {
            background.tile_put(area, *this, bounds(), offset);
        });
    }
}

void bitmap::draw_with_opacity(graphics& surface, point position, int opacity) {
    if (!valid())
        return;
    const auto background = dib_bitmap::capture(surface, {position, size()});
    if (background && background->blend_constant(*this, opacity))
        background->draw_at(surface, position);
}

void argb_bitmap::draw_with_opacity(graphics& surface, point position, int opacity) {
    drop_caches();
    bitmap* target = target_with_rows(surface);
    // The base class reads the surface back, blends and draws the result; only a target with alpha
    // has its pixels blended in place here.
    if (!target || !target->has_alpha())
        return bitmap::draw_with_opacity(surface, position, opacity);

    const scoped_target_clip clip(*target, surface);
    if (surface.is_layered())
        target->blend_constant(*this, 255 - opacity, surface.lp_to_dp(position));
    else
        target->blend_over_constant(*this, 255 - opacity, surface.lp_to_dp(position));
}

} // namespace gfx
