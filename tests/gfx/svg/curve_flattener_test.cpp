/*
 * Flattens cubic curves into points and checks how a view limits the work: full detail where the
 * curve is seen, few segments elsewhere. The curves come from quarter_circle, so points can be
 * measured against a true circle. Scale and view are set on the flattener before init takes the
 * curve, and vertex then hands out points until it returns a stop command.
 */
#include "gfx/svg/curve_flattener.h"

#include <agg_basics.h>
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

using gfx::real_point;

struct cubic {
    real_point p0, p1, p2, p3;

    real_point at(double t) const {
        const double s = 1 - t;
        return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
    }
};

// A null view leaves the flattener without one, which gives the reference to compare with. The
// stop command ends the loop before its point is stored.
std::vector<real_point> flattened(const cubic& curve, const gfx::flattening_view* view, double scale = 1) {
    gfx::curve_flattener flattener;
    flattener.approximation_scale(scale);
    if (view)
        flattener.view(*view);
    flattener.init(curve.p0.x, curve.p0.y, curve.p1.x, curve.p1.y, curve.p2.x, curve.p2.y, curve.p3.x, curve.p3.y);
    std::vector<real_point> points;
    real_point point;
    while (!agg::is_stop(flattener.vertex(&point.x, &point.y)))
        points.push_back(point);
    return points;
}

/// The quarter of a circle of the given radius that starts at the top of a 100-pixel view and ends far to its right.
cubic quarter_circle(double radius) {
    // The usual control distance for a quarter circle, about 0.5523 of the radius. A radius of 40
    // gives 22.1, so the curve runs from (50, 50) through controls (72.1, 50) and (90, 67.9) to
    // (90, 90).
    const double k = 4.0 / 3 * (std::numbers::sqrt2 - 1) * radius;
    return {{50, 50}, {50 + k, 50}, {50 + radius, 50 + radius - k}, {50 + radius, 50 + radius}};
}

TEST(curve_flattener, flattens_what_is_seen_wholly_as_without_a_view) {
    const gfx::flattening_view view{{}, {0, 0, 100, 100}};
    const cubic inside = quarter_circle(40);
    EXPECT_EQ(flattened(inside, &view), flattened(inside, nullptr));
    // Rules out that both results agree merely because each is a bare chord.
    EXPECT_GT(flattened(inside, &view).size(), 10u);
}

TEST(curve_flattener, draws_a_curve_out_of_sight_as_its_chord) {
    // The curve spans x from 50 to 1050, which the translation moves to -4950 to -3950, left of
    // the view. The points returned are still in the curve's own coordinates.
    const gfx::flattening_view view{gfx::affine::translation(-5000, 0), {0, 0, 100, 100}};
    const cubic curve = quarter_circle(1000);
    EXPECT_EQ(flattened(curve, &view), (std::vector<real_point>{curve.p0, curve.p3}));
}

TEST(curve_flattener, spends_its_segments_where_a_huge_curve_crosses_the_view) {
    const gfx::flattening_view view{{}, {0, 0, 100, 100}};
    for (const double radius : {1e4, 1e6, 1e9, 1e15}) {
        const cubic curve = quarter_circle(radius);
        const auto points = flattened(curve, &view, 8);
        EXPECT_LE(points.size(), 400u) << radius;
        EXPECT_EQ(points.front(), curve.p0);
        EXPECT_EQ(points.back(), curve.p3);

        // Inside the view, the segments keep to the circle: a segment's middle is within a tenth of a pixel of it.
        const real_point center{50, 50 + radius};
        for (std::size_t i = 1; i < points.size(); ++i) {
            const real_point middle = (points[i - 1] + points[i]) * 0.5;
            // The curve starts at (50, 50) and runs only right and down, so the upper limits alone
            // tell whether a middle is in view.
            if (middle.x <= 100 && middle.y <= 100) {
                EXPECT_NEAR((middle - center).length(), radius, 0.1) << radius << " at " << middle.x;
            }
        }
    }
}

} // namespace

namespace {

TEST(curve_flattener, keeps_the_segments_of_a_path_within_its_budget) {
    gfx::flattening_view view{{}, {0, 0, 100, 100}};
    view.segments = 1000;
    gfx::curve_flattener flattener;
    flattener.approximation_scale(8);
    flattener.view(view);
    std::size_t points = 0;
    // One flattener takes all the curves, so the budget of 1000 has to be shared across calls of
    // init.
    for (int curve = 0; curve < 100; ++curve) {
        const cubic huge = quarter_circle(1e6 + curve);
        flattener.init(huge.p0.x, huge.p0.y, huge.p1.x, huge.p1.y, huge.p2.x, huge.p2.y, huge.p3.x, huge.p3.y);
        for (real_point point; !agg::is_stop(flattener.vertex(&point.x, &point.y));)
            ++points;
    }
    // Past the budget, each part takes a few segments, and no part is halved again.
    EXPECT_LT(points, 1000u + 100 * 8);
}

TEST(curve_flattener, settles_a_part_that_a_round_stroke_covers_the_picture_from) {
    // The curve reaches from 50 to 10050, inside the third member's rectangle. That makes it a
    // chord although it is wholly in view.
    const gfx::flattening_view view{{}, {-1e6, -1e6, 1e6, 1e6}, {-1e5, -1e5, 1e5, 1e5}};
    const cubic inside = quarter_circle(1e4);
    EXPECT_EQ(flattened(inside, &view), (std::vector<real_point>{inside.p0, inside.p3}));
}

} // namespace
