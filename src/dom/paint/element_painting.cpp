// The steps in which every element paints itself, and the test whether a point lies on it.

#include "css/paint/style_painting.h"
#include "dom/child_walks.h"
#include "dom/paint/offscreen.h"
#include "view/view.h"

namespace dom {
namespace {

using painting_step = bool (behavior::event_handler::*)(view::view&, element&, gfx::graphics&, const gfx::rect&);

/// Brings the scroll bars up to date, and tells the behaviours, when the box is not what it was at the last paint.
void notice_size(view::view& view, element& box, bool tell_behaviors) {
    // Both the client size and the intrinsic size are compared with those of the last paint, since
    // either can change which bars are needed.
    const gfx::size client = box.scrollbar_client_rect(view).size();
    const bool was_resized = client != box.notified_size;
    if (!was_resized && box.intrinsic_size() == box.notified_intrinsic)
        return;
    // Stored before anyone is told, so a paint that happens during the notice does not find the
    // same change again.
    box.notified_size = client;
    box.notified_intrinsic = box.intrinsic_size();
    // A further change during a notice is recorded but starts no second notice, which keeps a
    // behaviour that resizes the element from recursing.
    if (box.has_flag(element_flags::notifying_size))
        return;

    box.set_flag(element_flags::notifying_size);
    const auto end_notice = [](element* notified) { notified->set_flag(element_flags::notifying_size, false); };
    // The pointer owns nothing. Its deleter only clears the flag, on every way out of the
    // function, exceptions included.
    const std::unique_ptr<element, decltype(end_notice)> notice(&box);
    box.update_scrollbars(view);
    // A change of the intrinsic size alone updates the bars but sends no event.
    if (tell_behaviors && was_resized)
        view.send_size_event_to(box, client);
}

/// The area of a background or foreground inside the padding box.
gfx::rect less_offsets(const gfx::rect& padding_box, const sides<css::length>& offsets, element& box) {
    return shrunk(padding_box,
                  {{offsets.left.pixels_x(box, box.size.width), offsets.top.pixels_y(box, box.size.height),
                    offsets.right.pixels_x(box, box.size.width), offsets.bottom.pixels_y(box, box.size.height)}});
}

} // namespace

void element::draw(gfx::graphics& surface, view::view& view, gfx::point origin) {
    const auto self = keep_alive(*this);
    // The boxes have to be current before anything is painted from them, the animation included.
    if (needs_measure())
        relayout_in_place(view);
    // An animation that answers true has done the painting, so nothing more is drawn.
    if (const tool::handle<view::animation> running = animation();
        running && running->paint(surface, view, *this, origin))
        return;
    const dom::style& computed = computed_style(view);
    if (css::or_default(computed.visibility) == css::visibility::visible)
        draw_with_opacity(surface, view, origin, computed.used_opacity(), true);
}

void element::draw_with_opacity(gfx::graphics& surface, view::view& view, gfx::point origin, int opacity,
                                bool with_children) {
    // An element that glows is painted with its outline.
    const dom::style& computed = computed_style(view);
    if (opacity <= 0 || computed.outline_style == css::border_style::glow)
        return;
    // An opaque element is drawn straight to the surface and needs no picture of its own.
    if (opacity >= css::opacity_opaque)
        return draw_box(surface, view, origin, with_children);

    // The picture has to hold all that is painted. Content stays within the ink box only if both
    // axes cut it; with one axis visible, the extent of the content is added.
    const bool is_cut_all_round = std::min(computed.overflow_x, computed.overflow_y) > css::overflow::visible;
    const gfx::rect painted = is_cut_all_round ? ink_box() : reaching(ink_box(), content_extent(view));
    // Box and content go into one picture that is blended once, so overlapping children do not
    // show through each other.
    paint_translucent(surface, painted + origin, opacity,
                      [&](gfx::graphics& picture) { draw_box(picture, view, origin, with_children); });
}

void element::draw_box(gfx::graphics& surface, view::view& view, gfx::point origin, bool with_children) {
    const auto self = keep_alive(*this);
    // Comes before any drawing, because bringing the bars up to date may lay out the content
    // again.
    notice_size(view, *this, with_children);

    // A behaviour that answers true to a step replaces the element's own drawing of it.
    const auto is_taken_over = [&](painting_step step, const gfx::rect& area) {
        return behaviors().ask(
            [&](behavior::event_handler& handler) { return (handler.*step)(view, *this, surface, area); });
    };
    const gfx::rect box = border_box() + origin;
    // Remembered for the list marker below: a behaviour that takes over the background also does
    // away with the marker, whether it is due early or late.
    const bool has_own_background = !is_taken_over(&behavior::event_handler::draw_background, box);
    if (has_own_background)
        draw_background(surface, view, origin);
    if (!is_taken_over(&behavior::event_handler::draw_content, scroll_area_rect() + origin))
        draw_content(surface, view, origin);
    // Follows the content, so that what is drawn here lies over it. The area offered to behaviours
    // is the box inside the border.
    if (with_children && !is_taken_over(&behavior::event_handler::draw_children, shrunk(box, border)))
        draw_children(surface, view, origin, true, true);
    if (has_own_background && paints_list_marker_last(view))
        draw_list_marker(surface, view, origin, box);
    if (!is_taken_over(&behavior::event_handler::draw_foreground, box))
        draw_foreground(surface, view, box);
}

gfx::rect element::draw_background(gfx::graphics& surface, view::view& view, gfx::point origin,
                                   bool origin_is_border_box) {
    const style_handle computed = &computed_style(view);
    surface.set_text_color(computed->color);

    const gfx::rect given(origin, size);
    // The origin normally is that of the content box, so padding and border are added around it.
    // With `origin_is_border_box` the rectangle is taken as it stands.
    const gfx::rect box = origin_is_border_box ? given : grown(given, padding + border);
    // Offsets may leave no area at all. The colours and the image are then skipped, but the
    // borders are still painted.
    if (const gfx::rect area = less_offsets(shrunk(box, border), computed->background_offsets, *this); !area.empty()) {
        if (computed->background_colors[0] != css::color_transparent)
            css::paint_corner_colors(computed->background_colors, surface, area);
        if (computed->background_layer.image)
            draw_image_layer(surface, view, computed->background_layer, area, false);
    }
    // Painted after the colours and the image, so the borders lie over them.
    css::paint_borders(*computed, border, computed->color, surface, box);

    // draw_box draws the marker itself when it has to come last, so it is painted here only in the
    // other case and never twice.
    if (computed->has_list_marker() && !paints_list_marker_last(view))
        draw_list_marker(surface, view, origin, box);
    return box;
}

void element::draw_foreground(gfx::graphics& surface, view::view& view, const gfx::rect& border_box) {
    const tool::handle<gfx::image> image = foreground_image(view);
    if (!image)
        return;
    const style_handle computed = &computed_style(view);
    // The foreground has its own offsets, so its area may differ from that of the background in
    // the same padding box.
    const gfx::rect area = less_offsets(shrunk(border_box, border), computed->foreground_offsets, *this);
    draw_image_layer(surface, view, computed->foreground_layer, area, true, image);
}

// The point is in the parent's coordinates, and children are not asked. block::hit_test starts
// from this answer and looks for them itself.
element* element::hit_test_self(view::view&, gfx::point point) {
    return hit_box_in_parent().contains(point) && is_chain_visible() ? this : nullptr;
}

} // namespace dom
