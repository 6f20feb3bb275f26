#include "gfx/print_graphics.h"

#include "gfx/image/bitmap.h"

namespace gfx {

void print_graphics::set_origin(point position) {
    graphics::set_origin(position);
    const rect page = lp_to_dp_rect(page_.moved_to(position));
    const gdi_object<HRGN> region(CreateRectRgn(page.left, page.top, page.right, page.bottom));
    SelectClipRgn(dc(), region.get());
}

void print_graphics::draw_round_rect(const rect& area) {
    constexpr int corner_diameter = 5;
    RoundRect(dc(), area.left, area.top, area.right, area.bottom, corner_diameter, corner_diameter);
}

bool print_graphics::draw_text_run(point baseline, std::wstring_view text, bool right_to_left) {
    const font_metrics metrics = text_metrics();
    // As a picture, a run that the page's edge crosses prints its part on each page.
    const int top = baseline.y - metrics.ascent;
    if (top + metrics.height <= 0 || top >= page_.height())
        return false;
    return graphics::draw_text_run(baseline, text, right_to_left);
}

void print_graphics::draw_image(const rect& area, image* picture) {
    if (!picture || picture->nothing_to_draw())
        return;
    // A page prints exactly the rows between its breaks, which are searched so that what fits on a page is not cut.
    // A picture that crosses the page's edge all the same (its page holds pictures that overlap it from above and
    // below, and any break cuts one) is on no page whole: each page prints its part, so that none of it is lost.
    const rect page = page_ + origin();
    if (area.bottom < page.top || area.top > page.bottom)
        return;

    bitmap* pixels = picture->has_rows() ? picture->as_bitmap() : nullptr;
    if (pixels && pixels->has_alpha() && alpha_blend_whole(area, *pixels))
        return;
    picture->draw_whole(*this, area);
}

} // namespace gfx
