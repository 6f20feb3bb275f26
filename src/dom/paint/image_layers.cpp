// Placing and painting the background and foreground images of an element.

#include "css/paint/style_painting.h"
#include "css/values/image_transformation.h"
#include "gfx/graphics.h"
#include "gfx/image/bitmap.h"
#include "view/view.h"

namespace dom {
namespace {

using css::background_repeat;
using to_pixels = int (css::length::*)(element&, int) const;

// An `auto` length counts as not given here, just like one that was never set.
bool is_given(const css::length& length) {
    return length.is_set() && !length.is_auto();
}

/// Along one axis: where the image starts in the room, and how far before its end a stretched one stops.
struct image_offset {
    int start = 0;
    // Stays 0 unless both edges are given, so a stretched image then runs to the end of the area.
    int end_inset = 0;
};

// With both edges given, `image` plays no part and each length is a plain inset. With one, the
// image is aligned by it: a start of 50% in a room of 200 puts an image of 40 at 100 - 20 = 80.
// With neither, it starts at 0.
image_offset offset_in_room(element& box, const css::length& start, const css::length& end, to_pixels convert, int room,
                            int image) {
    const auto pixels = [&](const css::length& length) { return (length.*convert)(box, room); };
    if (is_given(start) && is_given(end))
        return {pixels(start), pixels(end)};

    // A lone percentage lays that point of the image on the same point of the room.
    const auto aligned = [&](const css::length& length) {
        return pixels(length) - (length.is_percent() ? length.percent_of(image) : 0);
    };
    if (is_given(start))
        return {aligned(start), 0};
    // Counts back from the far end of the room. An end of 25%, a room of 200 and an image of 40
    // give 200 - 40 - (50 - 10) = 120, the same place as a start of 75%.
    return {is_given(end) ? room - image - aligned(end) : 0, 0};
}

/// Where a layer's image lies in its room, which is the element's area or, for a fixed image, the view.
struct image_placement {
    gfx::rect room;
    gfx::rect image;
    gfx::point end_inset;
    bool is_fixed = false;

    // The strip that a row of tiles fills: as wide as `area` and as high as the image. The cut
    // with `room` matters for a fixed image, whose room is the view and may cover only part of
    // `area`.
    gfx::rect horizontal_band(const gfx::rect& area) const {
        return gfx::rect::from_spans(area.columns(), image.rows()) & area & room;
    }
    gfx::rect vertical_band(const gfx::rect& area) const {
        return gfx::rect::from_spans(image.columns(), area.rows()) & area & room;
    }
};

// Lengths are measured against the room, so the percentages of a fixed image refer to the view,
// and its place does not depend on `area`.
image_placement place_image(view::view& view, element& box, const image_layer& layer, const gfx::rect& area,
                            gfx::size size) {
    const bool is_fixed = layer.attachment == css::attachment::fixed;
    const gfx::rect room = is_fixed ? gfx::rect(view.size()) : area;
    const auto& at = layer.position;
    const image_offset x = offset_in_room(box, at.left, at.right, &css::length::pixels_x, room.width(), size.width);
    const image_offset y = offset_in_room(box, at.top, at.bottom, &css::length::pixels_y, room.height(), size.height);
    return {room, {room.origin() + gfx::point{x.start, y.start}, size}, {x.end_inset, y.end_inset}, is_fixed};
}

/// The fixed image of a page covers the whole view.
gfx::rect fixed_image_clip(view::view& view, const element& box, const gfx::rect& area) {
    return box.tag == html::tag::html || box.tag == html::tag::body ? gfx::rect(view.size()) : area;
}

bool keeps_ratio(const image_layer& layer) {
    return css::repeat_mode(layer.repeat) == background_repeat::stretch &&
           css::has_flag(layer.repeat, background_repeat::keep_ratio);
}

// The product is formed in 64 bits, since two large lengths would overflow an int. The upper bound
// leaves headroom for adding an offset to the result. `denominator` must not be 0.
int scaled(int length, int numerator, int denominator) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{length} * numerator / denominator, 0, INT_MAX / 2));
}

/// The size at which a layer shows an image whose own size is not empty.
gfx::size shown_size(element& box, const image_layer& layer, gfx::size own, gfx::size area) {
    const auto& [width, height] = layer.size;
    if (!width.is_set() && !height.is_set()) {
        if (!keeps_ratio(layer))
            return own;
        // Tries the full width first and falls back to the full height. An image of 200 by 100 in
        // an area of 300 by 100 would be 150 high at full width, so it is shown at 200 by 100.
        const int height_at_full_width = scaled(own.height, area.width, own.width);
        return height_at_full_width < area.height ? gfx::size{area.width, height_at_full_width}
                                                  : gfx::size{scaled(own.width, area.height, own.height), area.height};
    }

    gfx::size size = own;
    // A share is not resolved here, so that side keeps the image's own length.
    if (is_given(width) && !width.is_share())
        size.width = width.pixels_x(box, area.width);
    if (is_given(height) && !height.is_share())
        size.height = height.pixels_y(box, area.height);
    // Runs after the given sides are resolved, because an `auto` side follows the other one: for
    // an image of 200 by 100 with a height of 50, the width becomes 50 * 200 / 100 = 100. With
    // both `auto`, the own size remains.
    if (width.is_auto())
        size.width = scaled(size.height, own.width, own.height);
    else if (height.is_auto())
        size.height = scaled(size.width, own.height, own.width);
    return size;
}

void draw_once(gfx::graphics& surface, gfx::image& image, const gfx::rect& place, const gfx::rect& clip_area) {
    if (place.empty())
        return;
    // Declared outside the condition so that the clip lasts until the image is drawn. It is set
    // only when the image reaches beyond `clip_area`.
    std::optional<gfx::scoped_clip> clip;
    if (!clip_area.contains(place))
        clip.emplace(surface, clip_area);
    surface.draw_image(place, &image);
}

/// Covers `area` with tiles of which one has its corner at `anchor`.
void draw_tiles(gfx::graphics& surface, gfx::image& image, const gfx::rect& area, gfx::point anchor) {
    if (!area.empty())
        surface.draw_image_tiled(area, anchor - area.origin(), &image);
}

// In this mode the four position lengths are the widths of the margins to cut, not a place for the
// image. They are stored on the bitmap, so this has to run before it is drawn expanded.
void divide_into_nine(gfx::bitmap& pixels, element& box, const image_layer& layer) {
    const auto& cut = layer.position;
    pixels.set_expand_margins(
        {cut.left.pixels_x(box, 0), cut.top.pixels_y(box, 0), cut.right.pixels_x(box, 0), cut.bottom.pixels_y(box, 0)},
        css::expand_mode_of(layer.repeat));
}

} // namespace

void element::draw_image_layer(gfx::graphics& surface, view::view& view, const image_layer& layer,
                               const gfx::rect& area, bool foreground, gfx::image* given) {
    // A picture passed in by the caller takes precedence over the layer's own, and a running
    // animation may replace either.
    tool::handle<gfx::image> image = given ? given : image_of(layer.image);
    if (animation())
        image = animation()->picture_for(image);
    if (!image || image->nothing_to_draw())
        return;
    // Layers share bitmaps, so each sets its own look whenever it paints.
    gfx::bitmap* const pixels = image->has_rows() ? image->as_bitmap() : nullptr;
    if (pixels)
        pixels->set_transformation(css::transformation_cache::at(layer.transformation));

    const background_repeat mode = css::repeat_mode(layer.repeat);
    // Relies on the order of the enumerators: `expand` and those after it fill the whole area, so
    // they need neither a size nor a placement.
    if (mode >= background_repeat::expand) {
        if (pixels && mode == background_repeat::expand)
            divide_into_nine(*pixels, *this, layer);
        return surface.draw_image_expanded(area, image);
    }

    // A theme part may have no size of its own, and can still be stretched.
    const gfx::size own = image->size();
    if (own.empty() && (mode != background_repeat::stretch || keeps_ratio(layer)))
        return;
    // An empty size bypasses `shown_size`, which divides by the sides of the image.
    const image_placement at =
        place_image(view, *this, layer, area, own.empty() ? own : shown_size(*this, layer, own, area.size()));
    // Tiles move with the content of an element that clips, while a fixed image ignores scrolling.
    // The `no_repeat` and `stretch` cases do not use this offset.
    const gfx::point scrolled = computed_style(view).clips() && !at.is_fixed ? scroll_position() : gfx::point();
    switch (mode) {
    case background_repeat::no_repeat:
        // A foreground image that is not fixed is clipped only to itself, so it may stick out of
        // `area`. Others are cut at its edges.
        return draw_once(surface, *image, at.image, foreground && !at.is_fixed ? at.image : area);
    case background_repeat::repeat_x:
        // Only the vertical position counts here, as the tiles start from the left edge of the
        // area, shifted by the scroll position.
        return draw_tiles(surface, *image, at.horizontal_band(area), {area.left - scrolled.x, at.image.top});
    case background_repeat::repeat_y:
        return draw_tiles(surface, *image, at.vertical_band(area), {at.image.left, area.top - scrolled.y});
    case background_repeat::stretch: {
        // Carries the offset within the room over to the area, so even a fixed image is stretched
        // over the element and not over the view. For other images this is simply the image's
        // origin.
        const gfx::point first = area.origin() + (at.image.origin() - at.room.origin());
        const gfx::point last = area.corner() - at.end_inset;
        // An image that keeps its ratio retains its computed size and ignores the end insets.
        // Otherwise the two corners decide: a left of 10 and a right of 20 leave those gaps at the
        // sides.
        const gfx::rect place =
            keeps_ratio(layer) ? at.image.moved_to(first) : gfx::rect(first.x, first.y, last.x, last.y);
        return draw_once(surface, *image, place, place);
    }
    default:
        return draw_tiles(surface, *image, at.is_fixed ? at.room & fixed_image_clip(view, *this, area) : area,
                          at.image.origin() - scrolled);
    }
}

// Tells where a layer's image lies without painting it, in the coordinates of the element's
// content box, so padding to the left or above is negative. Empty when the layer has no image.
// List markers use the centre of this box to join tree lines to an icon.
std::optional<gfx::rect> element::image_layer_rect(view::view& view, const image_layer& layer) {
    const tool::handle<gfx::image> image = image_of(layer.image);
    if (!image)
        return {};
    const gfx::rect area = grown(gfx::rect(size), padding);
    const image_placement at = place_image(view, *this, layer, area, image->size());
    switch (css::repeat_mode(layer.repeat)) {
    // A single image is reported whole, even where it exceeds the element. Only a fixed one is
    // cut, to the view.
    case background_repeat::no_repeat: return at.is_fixed ? at.image & at.room : at.image;
    case background_repeat::repeat_x: return at.horizontal_band(at.room);
    case background_repeat::repeat_y: return at.vertical_band(at.room);
    default: return at.room;
    }
}

} // namespace dom
