#pragma once

#include "gfx/svg/affine.h"

#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace gfx {

/// Where flattened curves end up: the mapping to the device and the part of the device that can show them, already
/// widened by whatever a stroke adds around its line.
struct flattening_view {
    affine to_device;
    real_box visible;
    /// Where a stroke's line may run without changing any pixel: the round stroke of any piece of line that lies
    /// wholly inside covers the whole picture. Empty for a fill, or a stroke narrower than the picture.
    real_box covering{};
    /// How many segments all the curves of one path may be flattened into, in proportion to the path's curves and the
    /// picture's size; past it, no part is halved again, and each is drawn with a few segments.
    long long segments = std::numeric_limits<long long>::max();
};

/// Turns one quadratic or cubic Bezier curve into line segments. It is the curve type of `agg::conv_curve`, whose
/// calling convention it follows.
///
/// With a view, the work stays in proportion to what can be seen: a part of a curve that lies wholly outside the
/// visible box becomes its chord, which changes nothing inside the box, since both lie within the part's control
/// polygon; so does a part that lies wholly inside the covering box, since its stroke and the chord's both cover the
/// whole picture; a long curve that crosses either edge is halved until its parts are fine enough or settled.
class curve_flattener {
public:
    /// The higher the scale, the closer the segments keep to the curve.
    void approximation_scale(double scale) { scale_ = scale; }
    void view(const flattening_view& view) {
        view_ = view;
        segments_left_ = view.segments;
    }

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
    long long segments_left_ = std::numeric_limits<long long>::max();
};

} // namespace gfx
