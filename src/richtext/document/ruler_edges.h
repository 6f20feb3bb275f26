#pragma once

#include "dom/attribute_list.h"
#include "gfx/geometry.h"

#include <vector>

namespace richtext {

/// A stretch of an element along a ruler.
struct ruler_segment {
    gfx::span extent; ///< In document coordinates.
    int value = 0;    ///< Its own size: pixels when above 0, minus a percentage when below, 0 without one.
    int minimum = 0;

    bool operator==(const ruler_segment&) const = default;
};

/// The columns, or the rows, of an element.
struct ruler_edges {
    std::vector<ruler_segment> segments;
    ruler_segment total;
};

/// All that a ruler drag can change: the attributes of the element and, in a table, of each cell in grid order.
using size_record = std::vector<dom::attribute_list>;

} // namespace richtext
