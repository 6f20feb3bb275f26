/*
 * Composites images straight into the pixel rows of a bitmap, and leaves them to the base class
 * where the picture or the target has no rows.
 */
#include "gfx/bitmap_graphics.h"

namespace gfx {

// `memory_dc` is the first base, so its DC exists before `graphics` receives it.
bitmap_graphics::bitmap_graphics(bitmap& target)
    : memory_dc(target.hbitmap()), graphics(memory_dc::get()), target_(target) {}

bitmap_graphics::~bitmap_graphics() {
    target_.drop_caches();
}

void bitmap_graphics::draw_image(const rect& area, image* picture) {
    if (!picture || area.empty())
        return;
    if (!picture->has_rows() || !target_.has_rows())
        return graphics::draw_image(area, picture);

    bitmap* const picture_bitmap = picture->as_bitmap();
    bitmap* source = picture_bitmap;
    if (source->size() != area.size())
        source = source->scaled_copy(area.size());
    // Direct pixel writes bypass the DC, so its clip must be carried over to the target.
    const scoped_target_clip clip(target_, *this);
    // Without a scaled copy `source` is null, and the original is scaled while it is blended.
    if (source)
        target_.blend_at(lp_to_dp(area.origin()), *source, source->bounds());
    else
        target_.blend_scaled(rect(lp_to_dp(area.origin()), area.size()), *picture_bitmap, picture_bitmap->bounds());
}

void bitmap_graphics::draw_image_expanded(const rect& area, image* picture) {
    if (!picture || area.empty())
        return;
    // Unlike `draw_image`, this also needs a target with alpha.
    if (!picture->has_rows() || !target_.has_rows() || !target_.has_alpha())
        return graphics::draw_image_expanded(area, picture);

    const scoped_target_clip clip(target_, *this);
    picture->as_bitmap()->compose_nine_part(target_, lp_to_dp_rect(area));
}

} // namespace gfx
