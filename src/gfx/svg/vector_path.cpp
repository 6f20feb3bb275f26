/*
 * Builds a path as one flat list of vertices with AGG commands, where a curve takes two or three
 * entries in a row. Arcs, ellipses and rectangles are first broken down into lines and cubic
 * curves, and all points are stored through `append`. Each step leans on what the last one left:
 * the last vertex is the current point, and the remembered sub-path start is what a close returns
 * to.
 */
#include "gfx/svg/vector_path.h"

#include <numbers>

namespace gfx {
namespace {

constexpr double quarter_turn = std::numbers::pi / 2;

/// An arc that ends closer than this to where it starts is left out.
constexpr double min_arc_chord = 1e-30;

/// How far the segments of a rounded corner may stray from its arc, in user units.
constexpr double corner_tolerance = 0.125;
constexpr double max_corner_segments = 256;

} // namespace

void vector_path::append(real_point point, unsigned command) {
    vertices_.push_back({{bounded(point.x), bounded(point.y)}, command});
}

void vector_path::extend(real_point point, unsigned command) {
    // After a close the last entry is no vertex, so the next segment starts a sub-path where the
    // closed one began. On an empty path a curve starts at the origin.
    if (!has_open_subpath())
        move_to(current_point());
    append(point, command);
}

void vector_path::move_to(real_point to) {
    append(to, agg::path_cmd_move_to);
    // Takes the stored point, not `to`, so that a close returns to exactly the bounded coordinates
    // of the start.
    subpath_start_ = current_point();
}

void vector_path::line_to(real_point to) {
    if (vertices_.empty())
        move_to(to);
    else
        extend(to, agg::path_cmd_line_to);
}

void vector_path::quad_to(real_point control, real_point to) {
    for (const real_point point : {control, to})
        extend(point, agg::path_cmd_curve3);
}

void vector_path::cubic_to(real_point control1, real_point control2, real_point to) {
    for (const real_point point : {control1, control2, to})
        extend(point, agg::path_cmd_curve4);
}

void vector_path::cubic_rel(real_point control1, real_point control2, real_point to) {
    cubic_to(absolute(control1), absolute(control2), absolute(to));
}

real_point vector_path::reflected_control() const {
    const vertex& last = vertices_.back();
    // Mirrors the last control point about the curve's end: end (10, 0) and control (8, 3) give
    // (12, -3). After a line, move or close it is the current point itself. The path must not be
    // empty, which both callers check. A curve's end always has its control before it, so the
    // index is valid.
    return agg::is_curve(last.command) ? last.point * 2 - vertices_[vertices_.size() - 2].point : last.point;
}

void vector_path::smooth_quad_to(real_point to) {
    if (!vertices_.empty())
        quad_to(reflected_control(), to);
}

void vector_path::smooth_cubic_to(real_point control2, real_point to) {
    if (!vertices_.empty())
        cubic_to(reflected_control(), control2, to);
}

void vector_path::arc_to(const arc_shape& shape, real_point to) {
    if (vertices_.empty()) {
        move_to(to);
        return;
    }
    if ((to - current_point()).length() < min_arc_chord)
        return;

    if (const auto arc = elliptical_arc::between(current_point(), to, shape))
        add_arc(*arc, to);
    else
        line_to(to);
}

// The current point must already be the arc's start, since only control points and ends are added.
void vector_path::add_arc(const elliptical_arc& arc, real_point end) {
    // The given end is exact where the computed one is not, and a hair of a segment would get a join of its own.
    const int count = arc.segment_count();
    for (int index = 0; index < count; ++index) {
        const cubic_segment curve = arc.segment(index);
        cubic_to(curve.control1, curve.control2, index == count - 1 ? end : curve.end);
    }
}

void vector_path::close_polygon() {
    // A second close in a row is ignored, because the first leaves no open sub-path.
    if (has_open_subpath())
        append(subpath_start_, unsigned{agg::path_cmd_end_poly} | agg::path_flags_close);
}

void vector_path::add_ellipse(real_point center, double rx, double ry, direction turn) {
    const real_point start{center.x + rx, center.y};
    // Four quarter turns make the full ellipse, and the sign sets the direction. The arc begins at
    // angle 0, which is the rightmost point `start` for a positive `rx`.
    const double sweep = (turn == direction::increasing_angles ? 4 : -4) * quarter_turn;
    move_to(start);
    add_arc({affine::scaling(rx, ry).then(affine::translation(center.x, center.y)), 0, sweep}, start);
    close_polygon();
}

void vector_path::add_rectangle(const real_box& box) {
    move_to({box.x1, box.y1});
    line_to({box.x2, box.y1});
    line_to({box.x2, box.y2});
    line_to({box.x1, box.y2});
    close_polygon();
}

void vector_path::add_rounded_rectangle(const real_box& box, double rx, double ry) {
    // Each corner has the centre of its arc and the offsets from there to where the arc begins and
    // ends. The first runs from (x1, y1 + ry) to (x1 + rx, y1), and the others follow around the
    // box.
    const struct {
        real_point center;
        real_point first_radius;
        real_point last_radius;
    } corners[] = {
        {{box.x1 + rx, box.y1 + ry}, {-rx, 0}, {0, -ry}},
        {{box.x2 - rx, box.y1 + ry}, {0, -ry}, {rx, 0}},
        {{box.x2 - rx, box.y2 - ry}, {rx, 0}, {0, ry}},
        {{box.x1 + rx, box.y2 - ry}, {0, ry}, {-rx, 0}},
    };
    // The step is the angle at which a chord strays from a circle of the mean radius by about the
    // tolerance. A radius of 10 gives 2 * acos(10 / 10.125), about 0.315, and so five segments a
    // corner. The lower bound keeps a huge radius from making the step vanish and the loop below
    // run on. With radius 0 the step is a half turn, and no points are added in between.
    const double mean_radius = rx / 2 + ry / 2;
    const double step =
        std::max(2 * std::acos(mean_radius / (mean_radius + corner_tolerance)), quarter_turn / max_corner_segments);

    move_to(corners[0].center + corners[0].first_radius);
    for (const auto& [center, first_radius, last_radius] : corners) {
        // What is left over at the end joins the last segment when it is less than a quarter of a step.
        line_to(center + first_radius);
        // The weights lead from the first radius at angle 0 to the last at a quarter turn, which
        // traces an ellipse when `rx` and `ry` differ.
        for (int index = 1; (index + 0.25) * step < quarter_turn; ++index)
            line_to(center + first_radius * std::cos(index * step) + last_radius * std::sin(index * step));
        line_to(center + last_radius);
    }
    close_polygon();
}

real_box vector_path::bounding_box() const {
    // Starting from a point of the path keeps the origin out of the box unless the path reaches
    // it. An empty path gives an empty box at the origin.
    const real_point seed = current_point();
    real_box box{seed.x, seed.y, seed.x, seed.y};
    for (const auto& [point, command] : vertices_)
        box = {std::min(box.x1, point.x), std::min(box.y1, point.y), std::max(box.x2, point.x),
               std::max(box.y2, point.y)};
    return box;
}

} // namespace gfx
