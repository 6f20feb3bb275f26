#include "gfx/svg/curve_flattener.h"

#include <agg_basics.h>

namespace gfx {
namespace {

/// How far a segment may stray from the curve, in user units, at approximation scale 1.
constexpr double tolerance = 0.05;
constexpr double max_segments = 512;

} // namespace

void curve_flattener::init(double x0, double y0, double x1, double y1, double x2, double y2) {
    // Every quadratic curve is also a cubic one.
    const real_point from{x0, y0}, control{x1, y1}, to{x2, y2};
    start({from, from + (control - from) * (2.0 / 3), to + (control - to) * (2.0 / 3), to});
}

void curve_flattener::init(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) {
    start({{{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}}});
}

void curve_flattener::start(const std::array<real_point, 4>& controls) {
    // Over a parameter step h, a chord is off by at most h^2 / 8 times the greatest second derivative, and that is at
    // most six times the greatest second difference of the control points.
    const auto& [p0, p1, p2, p3] = controls;
    const double bend = std::max((p0 - p1 * 2 + p2).length(), (p1 - p2 * 2 + p3).length());
    const double needed = std::ceil(std::sqrt(6.0 / 8 * bend * scale_ / tolerance));

    controls_ = controls;
    segments_ = std::max(1, static_cast<int>(bounded(needed, max_segments)));
    next_ = 0;
}

unsigned curve_flattener::vertex(double* x, double* y) {
    if (next_ > segments_)
        return agg::path_cmd_stop;

    const auto& [p0, p1, p2, p3] = controls_;
    const double t = static_cast<double>(next_) / segments_, s = 1 - t;
    const real_point p = p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
    *x = p.x;
    *y = p.y;
    return next_++ == 0 ? agg::path_cmd_move_to : agg::path_cmd_line_to;
}

} // namespace gfx
