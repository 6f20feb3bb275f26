/*
 * Turns a gradient's geometry and style into a paint that can be evaluated at device pixels. Each
 * `place_gradient` builds the matrix from a fixed gradient space to the gradient's own units, and
 * `place` chains the remaining transforms to it and inverts the whole. Where there is no inverse,
 * the paint is one plain colour.
 */
#include "gfx/svg/vector_paint.h"

namespace gfx {
namespace {

using paint_kind = gradient_paint::paint_kind;

/// What a bounding box without width or height is given, so that a straight line can still carry a gradient.
constexpr double min_box_side = 0.1;
constexpr unsigned opacity_scale = 256;

// For a box at (5, 5), 20 wide and 10 high, (0.5, 0.5) becomes (15, 10).
affine unit_square_onto(const real_box& box) {
    const auto side = [](double length) { return length == 0 ? min_box_side : length; };
    return affine::scaling(side(box.width()), side(box.height())).then(affine::translation(box.x1, box.y1));
}

/// `geometry` maps gradient space into the gradient's own units.
vector_paint place(paint_kind kind, const affine& geometry, real_point focus, const gradient_style& style,
                   const real_box& path_box, const affine& user_to_device) {
    const unsigned opacity = agg::uround(std::clamp(style.opacity, 0.0, 1.0) * opacity_scale);
    const auto with_opacity = [opacity](vector_color color) {
        return vector_color(color, color.a * opacity / opacity_scale);
    };

    const affine units = style.units == gradient_units::object_bounding_box ? unit_square_onto(path_box) : affine{};
    // A point passes through these from left to right, ending on the device. The inverse takes a
    // pixel back to gradient space.
    const auto device_to_gradient = geometry.then(units).then(style.transform).then(user_to_device).inverse();
    // Reached for a line whose ends coincide, a radius of 0 or a transform that flattens the
    // plane.
    if (!device_to_gradient)
        return with_opacity(style.last_stop);

    gradient_paint paint{kind, style.spread, *device_to_gradient, focus, {}};
    std::ranges::transform(style.colors, paint.colors.begin(), with_opacity);
    return paint;
}

} // namespace

vector_paint place_gradient(const linear_geometry& line, const gradient_style& style, const real_box& path_box,
                            const affine& user_to_device) {
    const real_point axis = (line.to - line.from) * (1 / gradient_extent);
    // The second axis is the first turned by a quarter, which keeps the colour bands perpendicular
    // to the line. From (0, 0) to (200, 0) the axis is (2, 0), so x = 100 lands on the line's end.
    const affine geometry{axis.x, axis.y, -axis.y, axis.x, line.from.x, line.from.y};
    return place(paint_kind::linear, geometry, {}, style, path_box, user_to_device);
}

vector_paint place_gradient(const radial_geometry& circle, const gradient_style& style, const real_box& path_box,
                            const affine& user_to_device) {
    const double scale = circle.radius / gradient_extent;
    const affine geometry{scale, 0, 0, scale, circle.center.x, circle.center.y};
    // A zero scale has to leave here, before the division below.
    if (circle.focus == circle.center || scale == 0)
        return place(paint_kind::radial, geometry, {}, style, path_box, user_to_device);
    // With radius 0.5 the scale is 0.005, so a focus 0.25 right of the centre becomes (50, 0).
    const real_point focus = (circle.focus - circle.center) * (1 / scale);
    return place(paint_kind::focal, geometry, focus, style, path_box, user_to_device);
}

} // namespace gfx
