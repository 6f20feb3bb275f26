#pragma once

#include "richtext/document/element.h"

namespace richtext {

/// The floats of one block, and the room that they leave. Coordinates are the block's content coordinates.
class float_table {
public:
    /// Forgets all floats, for a layout at this width.
    void reset(int width);

    /// Moves `box` to `y`, against the side that it floats to.
    void place(int y, element& box);

    /// The columns at `y` that no float covers.
    gfx::span extent_at(int y) const;
    /// The first height at or below `y` where `width` columns, or all of them, are free.
    int find_fit(int y, int width) const;
    /// The first row below all floats; 0 without any.
    int end_y() const { return end_y_; }
    int count() const { return static_cast<int>(floats_.size()); }

    /// Paints the floated images and objects. A floated table is a child of the block, and is painted as one.
    void paint(gfx::graphics& surface, paint_context& context, gfx::point origin) const;

    /// Empty, or null, when no float lies at the point.
    position_hit position_at_point(gfx::point point) const;
    element* element_at_point(gfx::point point) const;

private:
    /// In placing order.
    element_list floats_;
    gfx::span full_extent_;
    int end_y_ = 0;
};

} // namespace richtext
