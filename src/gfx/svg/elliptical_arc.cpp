#include "gfx/svg/elliptical_arc.h"

#include <numbers>

namespace gfx {
namespace {

using std::numbers::pi;

constexpr double min_radius = 1e-30;

/// Radii are enlarged by the square root of this at most.
constexpr double max_squared_enlargement = 10;

/// Keeps a whole number of quarter turns from becoming one segment more through a rounding error.
constexpr double quarter_slack = 1e-9;

real_point on_unit_circle(double angle) {
    return {std::cos(angle), std::sin(angle)};
}

real_point turned_left(real_point p) {
    return {-p.y, p.x};
}

} // namespace

std::optional<elliptical_arc> elliptical_arc::between(real_point from, real_point to, const arc_shape& shape) {
    const double rx = std::abs(shape.rx), ry = std::abs(shape.ry);
    if (rx < min_radius || ry < min_radius)
        return std::nullopt;

    // Where the ellipse is a unit circle and the chord's middle is the origin, the arc runs from -half to half.
    real_point half = affine::rotation(-shape.axis_angle).then(affine::scaling(1 / rx, 1 / ry)).map((to - from) * 0.5);
    const double reach = half.length();
    if (!std::isnormal(reach) || reach * reach > max_squared_enlargement)
        return std::nullopt;

    const double enlargement = std::max(reach, 1.0);
    const double half_angle = std::asin(reach / enlargement);
    half = half * (1 / enlargement);

    const double side = shape.large_arc != shape.sweep ? 1 : -1;
    const real_point center = turned_left(half) * (side * std::cos(half_angle) / half.length());
    const real_point start = real_point{} - half - center;
    const real_point middle = (from + to) * 0.5;
    const double turn = shape.large_arc ? 2 * (pi - half_angle) : 2 * half_angle;

    return elliptical_arc{affine::translation(center.x, center.y)
                              .then(affine::scaling(rx * enlargement, ry * enlargement))
                              .then(affine::rotation(shape.axis_angle))
                              .then(affine::translation(middle.x, middle.y)),
                          std::atan2(start.y, start.x), shape.sweep ? turn : -turn};
}

int elliptical_arc::segment_count() const {
    return std::max(1, static_cast<int>(std::ceil(std::abs(sweep_angle) / (pi / 2) - quarter_slack)));
}

cubic_segment elliptical_arc::segment(int index) const {
    const double step = sweep_angle / segment_count();
    const real_point from = on_unit_circle(start_angle + step * index);
    const real_point to = on_unit_circle(start_angle + step * (index + 1));

    // Tangents of this length put the curve's middle on the circle.
    const double tangent = 4.0 / 3 * std::tan(step / 4);
    return {ellipse.map(from + turned_left(from) * tangent), ellipse.map(to - turned_left(to) * tangent),
            ellipse.map(to)};
}

} // namespace gfx
