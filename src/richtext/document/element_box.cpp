// The style, the box and the painting that all elements share.

#include "gfx/graphics.h"
#include "richtext/document/document.h"

#include <algorithm>

namespace richtext {
namespace {

// Left and right percentages are taken of the base's width, top and bottom ones of its height.
// Negative margins survive the clamp, which cuts at plus and minus `max_length_pixels`.
edges to_pixels(const four_sides<css::length>& lengths, const css::length& font_size, gfx::size base) {
    const auto pixels = [&](std::size_t side, int percent_base) {
        const int converted = css::length_to_pixels(lengths[side], font_size, percent_base);
        return std::clamp(converted, -max_length_pixels, max_length_pixels);
    };
    return {pixels(side::left, base.width), pixels(side::top, base.height), pixels(side::right, base.width),
            pixels(side::bottom, base.height)};
}

void paint_background(gfx::graphics& surface, const style& look, const gfx::rect& area) {
    const auto& colors = look.background_colors;
    // The first corner decides for all four: when it is unset or transparent nothing is painted,
    // whatever the other three hold.
    if (colors[0] == css::color_unset || colors[0] == css::color_transparent)
        return;
    if (colors == all_sides(colors[0]))
        surface.fill_rect(area, colors[0]);
    else
        surface.gradient_fill(area, colors[0], colors[1], colors[2], colors[3]);
}

void paint_border(gfx::graphics& surface, const style& look, std::size_t which, const gfx::rect& band) {
    const css::border_style kind = css::or_default(look.border_styles[which]);
    if (band.empty() || kind == css::border_style::none)
        return;
    css::color color = look.border_colors[which] != css::color_unset ? look.border_colors[which] : look.color;
    if (color == css::color_unset)
        color = css::rgb(0, 0, 0);
    if (kind != css::border_style::dotted && kind != css::border_style::dashed)
        return surface.fill_rect(band, color);

    const bool vertical = which == side::left || which == side::right;
    const int thickness = vertical ? band.width() : band.height();
    // Dashes scale with the border: at 2 pixels thick, a dashed one gets dash 6 and period 10, a
    // dotted one 2 and 4.
    const int dash = (kind == css::border_style::dotted ? 1 : 3) * thickness;
    const int period = (kind == css::border_style::dotted ? 2 : 5) * thickness;
    if (vertical)
        surface.draw_dashes_vertical(band, color, dash, period);
    else
        surface.draw_dashes_horizontal(band, color, dash, period);
}

ruler_edges one_segment(gfx::span extent) {
    const ruler_segment whole = {extent, extent.length(), 0};
    return {{whole}, whole};
}

} // namespace

const style& element::computed_style() const {
    if (!style_) {
        richtext::document* owner = document();
        if (!owner)
            return empty_style();
        style_ = owner->style_of_element(*this);
        // Edges resolved from the empty style while detached would otherwise pass for current,
        // since `box_edges` compares only the parent's size.
        edges_.reset();
    }
    return *style_;
}

const element::resolved_edges& element::box_edges() const {
    const style& look = computed_style();
    const gfx::size base = parent_ ? parent_->size_ : gfx::size();
    // Percentages follow the parent's size: a left margin of 10% is 20 pixels in a parent 200
    // wide, and is resolved again once that parent is 300 wide.
    if (!edges_ || edges_->base != base) {
        edges_ = {to_pixels(look.margins, look.font_size, base), to_pixels(look.border_widths, look.font_size, base),
                  to_pixels(look.paddings, look.font_size, base), base};
    }
    return *edges_;
}

gfx::point element::document_origin() const {
    return parent_ ? parent_->document_origin() + position_ : position_;
}

// Layout

int element::min_width(gfx::graphics& surface) {
    if (!widths_)
        widths_ = measure(surface);
    return widths_->min;
}

int element::max_width(gfx::graphics& surface) {
    // Called for its effect: one measurement fills both widths.
    min_width(surface);
    return widths_->max;
}

int element::max_width_for_style(gfx::graphics& surface) {
    const style& look = computed_style();
    const int declared = css::length_to_pixels(look.width, look.font_size, parent_ ? parent_->width() : 0);
    // A declared width can widen the result but not narrow it: with measured widths 40 and 120,
    // 300 gives 300 and 80 gives 120.
    return std::max({min_width(surface), max_width(surface), std::min(declared, max_length_pixels)});
}

void element::layout(gfx::graphics& surface, int width) {
    if (layout_width_ == width)
        return;
    min_width(surface);
    layout_content(surface, width);
    layout_width_ = width;
}

gfx::span element::available_extent_at(int y) const {
    const gfx::span own = {0, width() - 1};
    if (!parent_)
        return own;
    // The parent is asked in its own coordinates and its answer is shifted back. For a box at x 10
    // and 100 wide, free parent columns 50 to 199 become 40 to 189, which leaves 40 to 99.
    const gfx::span outer = parent_->available_extent_at(y + position_.y);
    return own & gfx::span{outer.first - position_.x, outer.last - position_.x};
}

void element::reset_layout(bool) {
    style_.release();
    edges_.reset();
    size_ = {};
    content_height_ = 0;
    widths_.reset();
    layout_width_.reset();
}

// Ancestors are reset as well, or their `layout` would return early at an unchanged width and not
// reach this element. Siblings keep their measures.
void element::relayout() {
    for (element* node = this; node; node = node->parent_)
        node->reset_layout(false);
}

// Painting and hit testing

void element::paint_background_and_borders(gfx::graphics& surface, gfx::point origin) const {
    const gfx::rect inner = paddings().around({origin, size_});
    const gfx::rect outer = border_widths().around(inner);
    if (!surface.rect_visible(outer))
        return;
    const style& look = computed_style();
    paint_background(surface, look, inner);
    // Coordinates are inclusive: with `inner.left` 10 and a border of 3 pixels the band is columns
    // 7 to 9, and without a border it is empty and skipped. Top and bottom come last and paint
    // over the corners.
    paint_border(surface, look, side::left, {outer.left, outer.top, inner.left - 1, outer.bottom});
    paint_border(surface, look, side::right, {inner.right + 1, outer.top, outer.right, outer.bottom});
    paint_border(surface, look, side::top, {outer.left, outer.top, outer.right, inner.top - 1});
    paint_border(surface, look, side::bottom, {outer.left, inner.bottom + 1, outer.right, outer.bottom});
}

// The point is ignored: an element without positions of its own answers with its place in the
// parent.
position_hit element::position_at_point(gfx::point) {
    return {position_in_parent()};
}

element* element::element_at_point(gfx::point point) {
    return content_rect().contains(point) ? this : nullptr;
}

ruler_edges element::column_edges() const {
    return one_segment(document_content_rect().columns());
}

ruler_edges element::row_edges() const {
    return one_segment(document_content_rect().rows());
}

} // namespace richtext
