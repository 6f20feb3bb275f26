// Outlines, which a parent paints over its children in a pass of their own.

#include "css/paint/style_painting.h"
#include "dom/block.h"
#include "dom/child_walks.h"
#include "dom/layout/flow_layout.h"
#include "dom/paint/offscreen.h"

namespace dom {
namespace {

/// Keeps the bitmap of a glow within reason.
constexpr int largest_glow_radius = 1000;

/// Paints a blur of the element's own shape, and then the element, without its scroll bars, over it.
void draw_glow(gfx::graphics& surface, view::view& view, element& box, const style& computed, gfx::point origin,
               int width, css::color color) {
    const int offset = computed.outline_offset.pixels_x(box, 0);
    const int radius = std::min(std::min(width, largest_glow_radius) + std::clamp(offset, 0, largest_glow_radius),
                                largest_glow_radius);
    const gfx::point shift{computed.outline_shift_x.pixels_x(box, 0), computed.outline_shift_y.pixels_y(box, 0)};
    const gfx::rect shape = box.border_box() + origin;

    // What lies farther than the radius from the part that shows adds nothing to it.
    const gfx::rect area = shape.inflated(radius, radius) & (surface.clip_box() - shift).inflated(radius, radius);
    const bool is_opaque = box.covers_border_box(view);
    const gfx::color_value shade = gfx::resolve_color(color);
    const auto paint_shape = [&](gfx::graphics& picture) {
        if (is_opaque)
            box.draw_background(picture, view, origin);
        else
            box.draw_box(picture, view, origin, false);
    };
    if (const auto coverage = paint_offscreen(area, shade | gfx::transparent_black, paint_shape)) {
        coverage->invert_alpha();
        const gfx::rect interior = is_opaque ? (shape & area) - area.origin() : gfx::rect();
        if (const auto glow = coverage->make_glow({radius, radius}, shade, 1 + 1.0 * offset / width, interior))
            glow->draw_at(surface, area.origin() + shift);
    }
    box.draw_box(surface, view, origin, false);
}

} // namespace

void element::draw_outline(gfx::graphics& surface, view::view& view, gfx::point origin, bool around_content) {
    if (!computed_style(view).has_outline())
        return;
    const auto self = keep_alive(*this);
    const style_handle computed = &computed_style(view);
    const int width = computed->outline_width.pixels_x(*this, 0);
    const css::color color = computed->outline_color != css::color_unset ? computed->outline_color : computed->color;
    if (width <= 0 || color == css::color_transparent)
        return;
    if (computed->outline_style == css::border_style::glow)
        return draw_glow(surface, view, *this, *computed, origin, width, color);

    const int reach = computed->outline_offset.pixels_x(*this, 0) + width;
    const gfx::rect frame = (around_content ? content_box() : border_box()).inflated(reach, reach) + origin;
    for (const side which : {side::left, side::right, side::top, side::bottom})
        css::fill_line(surface, css::border_band(frame, which, width), color, computed->outline_style);
}

bool element::has_outline(view::view& view) {
    if (outline_answer_ == outline_answer::absent || outline_answer_ == outline_answer::present)
        return outline_answer_ == outline_answer::present;

    // Resolving a style on the way may change the subtree, which `forget_outlines` marks by taking the mark back.
    const auto self = keep_alive(*this);
    outline_answer_ = outline_answer::working;
    bool found = computed_style(view).has_outline();
    for (int i = children.size() - 1; i >= 0 && !found; --i) {
        const tool::handle<element> child = element::child_at(i);
        found = child && child->has_outline(view);
    }
    if (outline_answer_ == outline_answer::working)
        outline_answer_ = found ? outline_answer::present : outline_answer::absent;
    return found;
}

void element::forget_outlines() {
    // An element that knows neither answer is below no element that knows one: the ancestors already forgot theirs.
    for (element* node = this; node; node = node->parent) {
        if (node->outline_reach_below_ < 0 && node->outline_answer_ == outline_answer::unknown)
            return;
        node->outline_reach_below_ = -1;
        node->outline_answer_ = outline_answer::unknown;
    }
}

void block::draw_descendant_outlines(gfx::graphics& surface, view::view& view, gfx::point origin) {
    // The answer is kept until a style or a child below changes, so that a block without outlines below is not walked.
    if (!has_outline(view))
        return;
    const gfx::rect clip = surface.clip_box();
    for_each_child(*this, [&](element& child) {
        if (role_in_flow(view, *this, child) != flow_role::in_flow || child.animation())
            return;
        const dom::style& computed = child.computed_style(view);
        if (computed.is_positioned() || !computed.is_shown())
            return;

        const gfx::point place = origin + child.position;
        if (const gfx::rect ink = child.ink_box();
            !(ink + place).overlaps(clip) && !(child.repaint_box(ink) + place).overlaps(clip))
            return;
        child.draw_outline(surface, view, place);
        if (!child.computed_style(view).clips())
            child.draw_descendant_outlines(surface, view, child.to_scroll_coordinates(place));
    });
}

} // namespace dom
