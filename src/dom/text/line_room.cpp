#include "dom/text/line_room.h"

#include "dom/layout/float_context.h"

namespace dom {
namespace {

/// Rows that no float reaches.
constexpr gfx::span distant_band{INT_MIN / 2, INT_MIN / 2};

} // namespace

line_room::line_room(element& block) : block_(block), owner_(block.float_context_owner()) {
    for (const element* node = &block; node && node != &owner_; node = node->parent)
        offset_ += node->position;
}

bool line_room::has_floats() const {
    // A block without width is being measured, and stands nowhere yet.
    return block_.size.width > 0 && owner_.floats() && !owner_.floats()->empty();
}

gfx::span line_room::free_span(int y, int height) const {
    gfx::span room = whole();
    if (!has_floats())
        return room;

    // Only floats narrow a line. The context also knows the edges of the blocks around, which this one may overhang.
    const int top = offset_.y + y;
    const gfx::span unhindered = owner_.floats()->free_span(distant_band, block_);
    const gfx::span free = owner_.floats()->free_span({top, top + std::max(height, 1) - 1}, block_);
    if (free.first != unhindered.first)
        room.first = std::max(room.first, free.first - offset_.x);
    if (free.last != unhindered.last)
        room.last = std::min(room.last, free.last - offset_.x);
    return room;
}

int line_room::next_gap(int y, int height, int width) const {
    return std::max(y + 1, owner_.find_float_gap(y + 1, height, width, block_));
}

int line_room::below_floats(int y, css::clear_side sides) const {
    return sides != css::clear_side::none && has_floats() ? owner_.clear_floats_y(y, sides, block_) : y;
}

void line_room::place_float(view::view& view, int y, element& box) const {
    if (box.float_side() == css::float_side::left)
        owner_.place_left_float(view, y, box);
    else
        owner_.place_right_float(view, y, box);
}

} // namespace dom
