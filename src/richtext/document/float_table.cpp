/*
 * Keeps the floats of one block in placing order and works out the columns they leave free at a
 * given height. After `reset` sets the full width, `find_fit` looks for a height with enough room
 * and `place` puts a box there without checking that it fits. Rectangles are read from the boxes
 * themselves, so a box needs its size before it is placed.
 */
#include "richtext/document/float_table.h"

#include "gfx/graphics.h"
#include "richtext/document/bookmark.h"

#include <climits>

namespace richtext {

void float_table::reset(int width) {
    floats_.clear();
    full_extent_ = {0, width - 1};
    end_y_ = 0;
}

void float_table::place(int y, element& box) {
    const gfx::span free = extent_at(y);
    // A right float ends at the last free column: with 0 to 199 free, a box 50 wide goes to x 150.
    box.set_position({box.float_side() == css::float_side::left ? free.first : free.last - box.width() + 1, y});
    floats_.push_back(&box);
    end_y_ = std::max(end_y_, y + box.height());
}

gfx::span float_table::extent_at(int y) const {
    gfx::span free = full_extent_;
    if (y >= end_y_)
        return free;
    for (const element* box : floats_) {
        const gfx::rect area = box->content_rect();
        if (!area.rows().contains(y))
            continue;
        if (box->float_side() == css::float_side::left)
            free.first = std::max(free.first, area.right + 1);
        else
            free.last = std::min(free.last, area.left - 1);
    }
    return free;
}

int float_table::find_fit(int y, int width) const {
    // A box wider than the block stops where all columns are free, so the search ends. Otherwise
    // some float covers `y`, and `next_y` gets a real value.
    for (gfx::span free = extent_at(y); free != full_extent_ && free.length() < width; free = extent_at(y)) {
        // The room grows only where one of the floats at this height ends.
        int next_y = INT_MAX;
        for (const element* box : floats_) {
            if (const gfx::span rows = box->content_rect().rows(); rows.contains(y))
                next_y = std::min(next_y, rows.last + 1);
        }
        y = next_y;
    }
    return y;
}

void float_table::paint(gfx::graphics& surface, paint_context& context, gfx::point origin) const {
    for (element* box : floats_) {
        if (box->is_inline() && surface.rect_visible(box->content_rect() + origin))
            box->paint(surface, context, origin + box->position());
    }
}

position_hit float_table::position_at_point(gfx::point point) const {
    for (element* box : floats_) {
        // The box expects its own coordinates, whereas `element_at_point` takes the parent's and
        // gets the point unshifted.
        if (box->content_rect().contains(point))
            return box->position_at_point(point - box->position());
    }
    return {};
}

element* float_table::element_at_point(gfx::point point) const {
    for (element* box : floats_) {
        if (element* hit = box->element_at_point(point))
            return hit;
    }
    return nullptr;
}

} // namespace richtext
