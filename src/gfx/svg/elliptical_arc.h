#pragma once

#include "gfx/svg/affine.h"

#include <optional>

namespace gfx {

/// One cubic Bezier curve, without its start point.
struct cubic_segment {
    real_point control1;
    real_point control2;
    real_point end;
};

/// The ellipse of an arc between two given points, and which of the four possible arcs is meant.
struct arc_shape {
    double rx = 0;
    double ry = 0;
    double axis_angle = 0; ///< of the ellipse's x axis, in radians
    bool large_arc = false;
    bool sweep = false; ///< the arc runs towards greater angles
};

/// A stretch of the unit circle, and the mapping that takes that circle to an ellipse.
struct elliptical_arc {
    affine ellipse;
    double start_angle = 0;
    double sweep_angle = 0;

    /// The arc from one point to another. Radii that don't span the distance are enlarged until they do; there is no
    /// arc when they are zero or far too small.
    static std::optional<elliptical_arc> between(real_point from, real_point to, const arc_shape& shape);

    /// The arc as cubic curves of a quarter turn at most.
    int segment_count() const;
    cubic_segment segment(int index) const;
};

} // namespace gfx
