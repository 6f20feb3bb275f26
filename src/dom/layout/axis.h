#pragma once

#include "dom/sides.h"

namespace dom {

/// A direction in which boxes are sized and placed, for the algorithms that are the same in both.
struct axis {
    side first, last;
    int gfx::size::*extent;
    int gfx::point::*coordinate;
};

inline constexpr axis horizontal_axis{side::left, side::right, &gfx::size::width, &gfx::point::x};
inline constexpr axis vertical_axis{side::top, side::bottom, &gfx::size::height, &gfx::point::y};

/// The widths of a ring on both sides of an axis, together.
constexpr int sum_along(const axis& along, const edges& ring) {
    return ring[along.first] + ring[along.last];
}

} // namespace dom
