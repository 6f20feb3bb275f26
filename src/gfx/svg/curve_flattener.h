#pragma once

#include "gfx/svg/affine.h"

#include <array>

namespace gfx {

/// Turns one quadratic or cubic Bezier curve into line segments. It is the curve type of `agg::conv_curve`, whose
/// calling convention it follows.
class curve_flattener {
public:
    /// The higher the scale, the closer the segments keep to the curve.
    void approximation_scale(double scale) { scale_ = scale; }

    void init(double x0, double y0, double x1, double y1, double x2, double y2);
    void init(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3);
    void reset() { next_ = segments_ + 1; }

    /// A move to the start, a line to the end of each segment, and then the stop command.
    unsigned vertex(double* x, double* y);

private:
    void start(const std::array<real_point, 4>& controls);

    std::array<real_point, 4> controls_;
    double scale_ = 1;
    int segments_ = 0;
    int next_ = 1;
};

} // namespace gfx
