/*
 * Draws backgrounds, image layers, borders and outline strokes from style values onto a graphics
 * surface. paint_background_and_borders is the full sequence: it turns the border widths into
 * pixels, shrinks the caller's box by them, and paints colours, image and borders in that order,
 * each over the one before. paint_image_layer places an image in a room, which is the box or, for
 * fixed layers, the view, and then picks a drawing call by the repeat mode. The border functions
 * narrow a box down to one band per side and fill or dash it.
 */
#include "css/paint/style_painting.h"

#include <algorithm>
#include <optional>

#include "css/values/image_transformation.h"
#include "gfx/graphics.h"
#include "gfx/image/bitmap.h"
#include "view/view.h"

namespace css {

namespace {

dom::edges to_pixels(const dom::sides<length>& lengths) {
    return {{lengths.left.absolute_pixels(), lengths.top.absolute_pixels(), lengths.right.absolute_pixels(),
             lengths.bottom.absolute_pixels()}};
}

/// A percentage lays that point of the image on the same point of the room.
int image_offset(const length& position, int room, int image_extent) {
    return position.is_percent() ? position.percent_of(room) - position.percent_of(image_extent)
                                 : position.absolute_pixels();
}

} // namespace

void paint_corner_colors(const std::array<color, 4>& corners, gfx::graphics& surface, const gfx::rect& area) {
    if (corners[0] == color_unset)
        return;
    // The test compares all four corners with the first, so a plain colour takes the single fill
    // and any difference leads to the gradient.
    if (std::ranges::count(corners, corners[0]) == std::ssize(corners))
        surface.fill_rect(area, corners[0]);
    else
        surface.gradient_fill(area, corners[0], corners[1], corners[2], corners[3]);
}

// Rectangles include their last row and column, hence the 1: a left band of width 3 in a box that
// starts at 10 covers columns 10 to 12. The box is passed by value, so the caller's stays as it
// is.
gfx::rect border_band(gfx::rect box, dom::side side, int width) {
    switch (side) {
    case dom::side::left: box.right = box.left + width - 1; break;
    case dom::side::right: box.left = box.right - width + 1; break;
    case dom::side::top: box.bottom = box.top + width - 1; break;
    case dom::side::bottom: box.top = box.bottom - width + 1; break;
    }
    return box;
}

void paint_border(gfx::graphics& surface, const gfx::rect& box, dom::side side, int width, border_style line,
                  color shade) {
    if (width <= 0 || or_default(line) == border_style::none || shade == color_transparent)
        return;
    const gfx::rect band = border_band(box, side, width);
    // Styles other than dotted and dashed are drawn as a solid band here.
    if (line != border_style::dotted && line != border_style::dashed)
        return surface.fill_rect(band, shade);

    const bool is_dashed = line == border_style::dashed;
    const int dash = is_dashed ? 3 * width : width;
    // The period runs from the start of one dash to the start of the next. A width of 2 gives
    // dashes of 6 with a period of 10, or dots of 2 with a period of 6, so the gap is 4 in both
    // cases.
    const int period = dash + 2 * width;
    if (side == dom::side::left || side == dom::side::right)
        surface.draw_dashes_vertical(band, shade, dash, period);
    else
        surface.draw_dashes_horizontal(band, shade, dash, period);
}

void paint_borders(const dom::style& style, const dom::edges& widths, color fallback, gfx::graphics& surface,
                   const gfx::rect& box) {
    // The top and bottom bands come last and own the corners.
    for (const dom::side side : {dom::side::left, dom::side::right, dom::side::top, dom::side::bottom}) {
        // A side's own colour goes before the fallback, and the choice is made for each side
        // separately.
        const color shade = style.border_colors[side] != color_unset ? style.border_colors[side] : fallback;
        paint_border(surface, box, side, widths[side], style.border_styles[side], shade);
    }
}

// Unlike paint_border, this tests neither the style for none nor the colour for transparent, so a
// caller that wants nothing drawn must not call it.
void fill_line(gfx::graphics& surface, const gfx::rect& band, color shade, border_style line) {
    constexpr gfx::pattern dashed_pattern = {0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE};
    if (line == border_style::dotted)
        surface.fill_dotted(band, shade);
    else if (line == border_style::dashed)
        surface.fill_pattern(band, shade, dashed_pattern);
    else
        surface.fill_rect(band, shade);
}

// Each flag is translated independently and the results are combined: stretch_top together with
// stretch_middle gives gfx::stretch_top | gfx::stretch_center, and a value without any of these
// flags gives 0.
unsigned expand_mode_of(background_repeat repeat) {
    constexpr std::pair<background_repeat, unsigned> parts[] = {
        {background_repeat::stretch_top, gfx::stretch_top},
        {background_repeat::stretch_left, gfx::stretch_left},
        {background_repeat::stretch_middle, gfx::stretch_center},
        {background_repeat::stretch_right, gfx::stretch_right},
        {background_repeat::stretch_bottom, gfx::stretch_bottom},
    };
    unsigned mode = 0;
    for (const auto& [flag, part] : parts)
        mode |= has_flag(repeat, flag) ? part : 0;
    return mode;
}

void paint_background_and_borders(const dom::style& style, view::view& view, gfx::graphics& surface, gfx::rect& box) {
    // The outer box is kept because `box` is about to shrink. The colours fill the shrunken box,
    // while the image is laid out in the outer one and so reaches under the borders, which are
    // painted last to cover it.
    const gfx::rect outer = box;
    const dom::edges widths = to_pixels(style.border_widths);
    box = dom::shrunk(outer, widths);

    paint_corner_colors(style.background_colors, surface, box);
    paint_image_layer(style.background_layer, view, surface, outer);
    paint_borders(style, widths, color_unset, surface, outer);
}

void paint_foreground_image(const dom::style& style, view::view& view, gfx::graphics& surface, const gfx::rect& box) {
    paint_image_layer(style.foreground_layer, view, surface, box);
}

void paint_image_layer(const dom::image_layer& layer, view::view& view, gfx::graphics& surface, const gfx::rect& box) {
    const tool::handle<gfx::image> image = dom::image_of(layer.image);
    if (!image || image->nothing_to_draw())
        return;
    // Layers share bitmaps, so each sets its own look whenever it paints.
    gfx::bitmap* bitmap = image->has_rows() ? image->as_bitmap() : nullptr;
    if (bitmap)
        bitmap->set_transformation(transformation_cache::at(layer.transformation));

    const bool is_fixed = or_default(layer.attachment) != attachment::scroll;
    const gfx::rect room = is_fixed ? gfx::rect(view.size()) : box;
    const gfx::size size = image->size();
    const gfx::rect placed(room.origin() + gfx::point{image_offset(layer.position.left, room.width(), size.width),
                                                      image_offset(layer.position.top, room.height(), size.height)},
                           size);
    // Where the image starts as seen from the box. For a fixed layer at 0, 0 of the view and a box
    // at 30, 40 this is -30, -40, so the tiles of different boxes line up with each other as parts
    // of one sheet.
    const gfx::point offset = placed.origin() - box.origin();

    switch (repeat_mode(layer.repeat)) {
    case background_repeat::repeat: surface.draw_image_tiled(box, offset, image); break;
    case background_repeat::repeat_x:
        // The strip takes its rows from the placed image and its columns from the box, so just the
        // horizontal offset is left to pass on. repeat_y does the same with the axes exchanged.
        surface.draw_image_tiled(gfx::rect::from_spans(box.columns(), placed.rows()) & room, {offset.x, 0}, image);
        break;
    case background_repeat::repeat_y:
        surface.draw_image_tiled(gfx::rect::from_spans(placed.columns(), box.rows()) & room, {0, offset.y}, image);
        break;
    case background_repeat::no_repeat: {
        // A fixed image is placed by the view and may lie partly or wholly outside the box, so
        // drawing is clipped to the box. The optional is declared outside the condition to keep
        // the clip in force until the image is drawn.
        std::optional<gfx::scoped_clip> clip;
        if (is_fixed)
            clip.emplace(surface, box);
        surface.draw_image(placed, image);
        break;
    }
    case background_repeat::stretch: surface.draw_image(box, image); break;
    default:
        if (bitmap) {
            // In the expand modes the four position lengths are not an offset: they say how far
            // from each edge the image is cut into parts. They have to reach the bitmap before the
            // draw call.
            const dom::edges cut = to_pixels(layer.position);
            bitmap->set_expand_margins({cut.left, cut.top, cut.right, cut.bottom}, expand_mode_of(layer.repeat));
        }
        surface.draw_image_expanded(box, image);
    }
}

} // namespace css
