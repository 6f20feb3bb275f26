#pragma once

#include "gfx/svg/affine.h"
#include "gfx/svg/elliptical_arc.h"

#include <agg_basics.h>

#include <span>
#include <vector>

namespace gfx {

/// Sub-paths of lines and Bezier curves, in user units.
///
/// The current point is the last vertex, the sub-path's start after a close, and the origin of an empty path. The
/// `_rel` forms take offsets from it. Stored coordinates are always within `coordinate_limit`.
class vector_path {
public:
    enum class direction { decreasing_angles = 0, increasing_angles = 1 };

    /// A point and the `agg::path_commands_e` it belongs to. A curve has one for each control point and one for its
    /// end, and a close carries its sub-path's start.
    struct vertex {
        real_point point;
        unsigned command;
    };

    void reset_path() { vertices_.clear(); }

    void move_to(real_point to);
    void move_rel(real_point to) { move_to(absolute(to)); }

    /// On an empty path, a line only begins the first sub-path.
    void line_to(real_point to);
    void line_rel(real_point to) { line_to(absolute(to)); }
    void hline_to(double x) { line_to({x, current_point().y}); }
    void hline_rel(double dx) { line_rel({dx, 0}); }
    void vline_to(double y) { line_to({current_point().x, y}); }
    void vline_rel(double dy) { line_rel({0, dy}); }

    void quad_to(real_point control, real_point to);
    void quad_rel(real_point control, real_point to) { quad_to(absolute(control), absolute(to)); }
    void cubic_to(real_point control1, real_point control2, real_point to);
    void cubic_rel(real_point control1, real_point control2, real_point to);

    /// The smooth forms go on in the direction in which the last curve ended. They add nothing to an empty path.
    void smooth_quad_to(real_point to);
    void smooth_quad_rel(real_point to) { smooth_quad_to(absolute(to)); }
    void smooth_cubic_to(real_point control2, real_point to);
    void smooth_cubic_rel(real_point control2, real_point to) { smooth_cubic_to(absolute(control2), absolute(to)); }

    /// A straight line where the radii allow no arc.
    void arc_to(const arc_shape& shape, real_point to);
    void arc_rel(const arc_shape& shape, real_point to) { arc_to(shape, absolute(to)); }

    /// Closes the last sub-path, unless there is none or it is closed already.
    void close_polygon();

    /// These add a closed sub-path each.
    void add_ellipse(real_point center, double rx, double ry, direction turn);
    void add_rectangle(const real_box& box);
    /// The corners are line segments, as fine as a drawing at scale 1 needs. The radii must fit into the box.
    void add_rounded_rectangle(const real_box& box, double rx, double ry);

    std::span<const vertex> vertices() const { return vertices_; }
    real_point current_point() const { return vertices_.empty() ? real_point{} : vertices_.back().point; }

    /// The box around all points, control points included.
    real_box bounding_box() const;

private:
    real_point absolute(real_point offset) const { return current_point() + offset; }
    bool has_open_subpath() const { return !vertices_.empty() && agg::is_vertex(vertices_.back().command); }
    real_point reflected_control() const;

    /// Adds a point of a line or curve, beginning a sub-path at the current point if none is open.
    void extend(real_point point, unsigned command);
    void append(real_point point, unsigned command);
    void add_arc(const elliptical_arc& arc, real_point end);

    std::vector<vertex> vertices_;
    real_point subpath_start_;
};

} // namespace gfx
