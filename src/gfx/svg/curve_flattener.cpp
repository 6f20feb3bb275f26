#include "gfx/svg/curve_flattener.h"

#include <agg_basics.h>

#include <algorithm>

namespace gfx {
namespace {

/// How far a segment may stray from the curve, in user units, at approximation scale 1.
constexpr double tolerance = 0.05;
constexpr double max_segments = 512;

/// A part of a curve that crosses the edge of the view is halved while it needs more segments than this.
constexpr int max_segments_at_edge = 16;

/// Each halving divides a part's bend by four. A mapping that squeezes one direction and stretches the other can keep
/// many parts in sight, so the parts of one curve are limited as well.
constexpr int max_halvings = 40;
constexpr int max_parts = 1024;

/// How many segments a part is drawn with once its path has used up its segments.
constexpr int segments_past_budget = 4;

/// The approximation scale is twice the mapping's scale: a part is as fine in pixels as the whole is in user units.
constexpr double device_tolerance = tolerance / 2;

double bend_of(const std::array<real_point, 4>& c) {
    return std::max((c[0] - c[1] * 2 + c[2]).length(), (c[1] - c[2] * 2 + c[3]).length());
}

int segments_for_bend(double bend, double tolerance) {
    const double needed = std::ceil(std::sqrt(6.0 / 8 * bend / tolerance));
    return std::max(1, static_cast<int>(bounded(needed, max_segments)));
}

using controls = std::array<real_point, 4>;

/// The two halves of a curve, by de Casteljau's construction.
std::pair<controls, controls> halves(const controls& c) {
    const real_point a = (c[0] + c[1]) * 0.5, b = (c[1] + c[2]) * 0.5, d = (c[2] + c[3]) * 0.5;
    const real_point ab = (a + b) * 0.5, bd = (b + d) * 0.5, middle = (ab + bd) * 0.5;
    return {{c[0], a, ab, middle}, {middle, bd, d, c[3]}};
}

} // namespace

void curve_flattener::init(double x0, double y0, double x1, double y1, double x2, double y2) {
    // Every quadratic curve is also a cubic one.
    const real_point from{x0, y0}, control{x1, y1}, to{x2, y2};
    start({from, from + (control - from) * (2.0 / 3), to + (control - to) * (2.0 / 3), to});
}

void curve_flattener::init(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) {
    start({{{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}}});
}

// Over a parameter step h, a chord is off by at most h^2 / 8 times the greatest second derivative, and that is at most
// six times the greatest second difference of the control points.
int curve_flattener::segments_for(const controls& curve) const {
    return segments_for_bend(bend_of(curve) * scale_, tolerance);
}

curve_flattener::sight curve_flattener::seen(const controls& curve) const {
    controls mapped;
    std::ranges::transform(curve, mapped.begin(), [this](real_point p) { return view_->to_device.map(p); });
    real_box box{coordinate_limit, coordinate_limit, -coordinate_limit, -coordinate_limit};
    for (const real_point point : mapped)
        box = {std::min(box.x1, point.x), std::min(box.y1, point.y), std::max(box.x2, point.x),
               std::max(box.y2, point.y)};
    const real_box& visible = view_->visible;
    // A box that holds NaN meets nothing, and its curve is drawn as its chord.
    if (!(box.x2 >= visible.x1 && box.x1 <= visible.x2 && box.y2 >= visible.y1 && box.y1 <= visible.y2))
        return {};
    const real_box& covering = view_->covering;
    if (box.x1 >= covering.x1 && box.x2 <= covering.x2 && box.y1 >= covering.y1 && box.y2 <= covering.y2)
        return {};
    const bool wholly = box.x1 >= visible.x1 && box.x2 <= visible.x2 && box.y1 >= visible.y1 && box.y2 <= visible.y2;
    return {true, wholly, segments_for_bend(bend_of(mapped), device_tolerance)};
}

void curve_flattener::add_segments(const controls& curve, int count) {
    if (segments_left_ <= 0)
        count = std::min(count, segments_past_budget);
    segments_left_ -= count;
    const auto& [p0, p1, p2, p3] = curve;
    for (int step = 1; step <= count; ++step) {
        const double t = static_cast<double>(step) / count, s = 1 - t;
        points_.push_back(p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t));
    }
}

void curve_flattener::start(const controls& curve) {
    points_.assign(1, curve[0]);
    next_ = 0;
    pending_.assign(1, {curve, 0});
    for (int parts = 1; !pending_.empty(); ++parts) {
        const auto [part, halvings] = pending_.back();
        pending_.pop_back();
        const int segments = segments_for(part);
        const sight view = view_ && segments > 1 ? seen(part) : sight{true, true, segments};
        if (!view.meets) {
            points_.push_back(part[3]);
        } else if (view.wholly) {
            add_segments(part, segments);
        } else if (view.segments <= max_segments_at_edge || halvings == max_halvings || parts >= max_parts ||
                   segments_left_ <= 0) {
            add_segments(part, std::min(view.segments, max_segments_at_edge));
        } else {
            // The first half is taken next, so that the points come in order.
            const auto [first, second] = halves(part);
            pending_.push_back({second, halvings + 1});
            pending_.push_back({first, halvings + 1});
        }
    }
}

unsigned curve_flattener::vertex(double* x, double* y) {
    if (next_ >= points_.size())
        return agg::path_cmd_stop;
    *x = points_[next_].x;
    *y = points_[next_].y;
    return next_++ == 0 ? agg::path_cmd_move_to : agg::path_cmd_line_to;
}

} // namespace gfx
