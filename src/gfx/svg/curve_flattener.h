#pragma once

#include "gfx/svg/affine.h"

#include <array>
#include <optional>
#include <vector>

namespace gfx {

/// Where flattened curves end up: the mapping to the device and the part of the device that can show them, already
/// widened by whatever a stroke adds around its line.
struct flattening_view {
    affine to_device;
    real_box visible;
};

/// Turns one quadratic or cubic Bezier curve into line segments. It is the curve type of `agg::conv_curve`, whose
/// calling convention it follows.
///
/// With a view, the work stays in proportion to what can be seen: a part of a curve that lies wholly outside the
/// visible box becomes its chord, which changes nothing inside the box, since both lie within the part's control
/// polygon; a long curve that crosses the box is halved until its parts are fine enough or out of sight.
class curve_flattener {
public:
    /// The higher the scale, the closer the segments keep to the curve.
    void approximation_scale(double scale) { scale_ = scale; }
    void view(const flattening_view& view) { view_ = view; }

    void init(double x0, double y0, double x1, double y1, double x2, double y2);
    void init(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3);
    void reset() { next_ = points_.size(); }

    /// A move to the start, a line to the end of each segment, and then the stop command.
    unsigned vertex(double* x, double* y);

private:
    using controls = std::array<real_point, 4>;

    void start(const controls& curve);
    int segments_for(const controls& curve) const;
    void add_segments(const controls& curve, int count);
    /// Whether a part meets the view, lies wholly in it, and how many segments it needs there.
    struct sight {
        bool meets = false;
        bool wholly = false;
        int segments = 0;
    };
    sight seen(const controls& curve) const;

    double scale_ = 1;
    std::optional<flattening_view> view_;
    std::vector<real_point> points_;
    std::vector<std::pair<controls, int>> pending_;
    std::size_t next_ = 0;
};

} // namespace gfx
