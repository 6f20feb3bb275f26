/*
 * Paints backgrounds, borders and outlines of inline elements, whose boxes are broken up by the
 * lines of a flow. The two public walks go from a scope down through its inline children and cut
 * an element that has something to draw into fragments. These are worked out anew from the flow's
 * runs and lines, then grown by the element's edges and framed side by side. The flow must
 * therefore be laid out before either walk starts.
 */
#include "dom/text/inline_boxes.h"

#include "css/paint/style_painting.h"
#include "dom/child_walks.h"
#include "dom/text/run_lookup.h"
#include "gfx/graphics.h"

namespace dom {
namespace {

/// The top and bottom bands come last, and own the corners.
constexpr side painting_order[] = {side::left, side::right, side::top, side::bottom};

bool has_box_to_paint(const style& computed) {
    const auto has_border = [&](side which) { return computed.border_styles[which] > css::border_style::none; };
    return computed.background_colors[0] != css::color_unset || computed.background_layer.image ||
           std::ranges::any_of(all_sides, has_border);
}

css::color or_text_color(css::color color, const style& computed) {
    return color == css::color_unset ? computed.color : color;
}

} // namespace

inline_box_painter::inline_box_painter(gfx::graphics& surface, view::view& view, text_block& flow, gfx::point origin)
    : surface_(surface), view_(view), flow_(flow), origin_(origin) {}

// An element that is hidden or has no box to paint is still descended into, since its inline
// children are judged by their own styles. A positioned child is left out with all that it holds.
void inline_box_painter::draw_backgrounds(text_block& scope) {
    if (&scope != &flow_ && has_box_to_paint(scope.computed_style(view_)) && scope.is_visible()) {
        for (const fragment& part : fragments_of(scope))
            draw_background(scope, part);
    }
    for_each_child(scope, [&](element& child) {
        if (child.is_inline() && !child.held_style().is_positioned())
            draw_backgrounds(*child.as_text_block());
    });
}

void inline_box_painter::draw_outlines(text_block& scope) {
    if (&scope != &flow_ && scope.computed_style(view_).has_outline()) {
        for (const fragment& part : fragments_of(scope))
            draw_outline(scope, part);
    }
    for_each_child(scope, [&](element& child) {
        if (child.computed_style(view_).is_positioned() || !child.is_visible())
            return;
        if (child.is_inline()) {
            draw_outlines(*child.as_text_block());
        } else if (!child.animation() && child.display() != css::display::none) {
            // `line_layout::place_box` adds the parent's `inline_offset` to the position of a box.
            // Taking it off again gives a place that counts from the flow, as `origin_` requires.
            const gfx::point place = child.is_floating() ? child.offset_in(&flow_) : child.position;
            child.draw_outline(surface_, view_, origin_ + place - inline_offset(&scope, flow_));
        }
    });
}

std::vector<inline_box_painter::fragment> inline_box_painter::fragments_of(text_block& owner) const {
    std::vector<fragment> parts;
    const gfx::span indexes = owner.flowed_runs;
    for (const line_box& line : lines_of_runs(flow_, indexes)) {
        bool continues = false;
        for (int i = std::max(line.first_run, indexes.first); i <= std::min(line.last_run, indexes.last); ++i) {
            const text_run& run = flow_.runs[i];
            if (!run.element->is_descendant_of(&owner, true)) {
                continues = false;
            } else if (run.is_text() || run.kind == run_kind::box) {
                const gfx::rect box = text_box(run, line);
                if (!std::exchange(continues, true))
                    parts.push_back({box, parts.empty(), false});
                gfx::rect& whole = parts.back().box;
                // The runs of a line stand from left to right, so the left edge stays that of the
                // first run and the right edge follows the latest.
                whole = {whole.left, std::min(whole.top, box.top), box.right, std::max(whole.bottom, box.bottom)};
            }
        }
    }
    if (!parts.empty())
        parts.back().is_last = true;
    return parts;
}

gfx::rect inline_box_painter::text_box(const text_run& run, const line_box& line) const {
    element& shown = *run.element;
    const int top = line.y + line.baseline + shown.baseline_shift(view_) - shown.baseline(view_);
    return {origin_ + gfx::point{run.x, top}, {run.width, shown.outer_height(view_)}};
}

void inline_box_painter::draw_background(text_block& owner, const fragment& part) {
    const style_handle computed = &owner.computed_style(view_);
    const gfx::rect padding_box = grown(part.box, owner.padding);
    const gfx::rect border_box = grown(padding_box, owner.border);
    if (!surface_.rect_visible(border_box))
        return;

    css::paint_corner_colors(computed->background_colors, surface_, padding_box);
    if (owner.background_image(view_))
        owner.draw_image_layer(surface_, view_, computed->background_layer, padding_box, false);

    for (const side which : painting_order) {
        draw_band(part, border_box, which, owner.border[which], computed->border_styles[which],
                  or_text_color(computed->border_colors[which], *computed));
    }
}

/// It runs around the padding box, whatever the borders.
void inline_box_painter::draw_outline(text_block& owner, const fragment& part) {
    const style& computed = owner.computed_style(view_);
    const int width = css::length_to_pixels(computed.outline_width, computed.font_size, 0);
    // The frame is the outer edge, so the width counts as well as the offset: 2 and 3 pixels put
    // it 5 pixels outside the padding box.
    const int reach = width + css::length_to_pixels(computed.outline_offset, computed.font_size, 0);
    const gfx::rect frame = grown(part.box, owner.padding).inflated(reach, reach);
    for (const side which : painting_order)
        draw_band(part, frame, which, width, computed.outline_style, or_text_color(computed.outline_color, computed));
}

/// A frame stays open where its element goes on in another fragment.
void inline_box_painter::draw_band(const fragment& part, const gfx::rect& frame, side which, int width,
                                   css::border_style line, css::color color) {
    // Top and bottom are drawn for each fragment. Of three fragments, the first also gets the left
    // side, the last the right side, and the middle one neither.
    if ((which != side::left || part.is_first) && (which != side::right || part.is_last))
        css::paint_border(surface_, frame, which, width, line, color);
}

} // namespace dom
