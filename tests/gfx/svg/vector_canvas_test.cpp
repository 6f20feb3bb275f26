/*
 * Draws paths directly on a `vector_canvas`, without any SVG, and checks pixels, covered areas and
 * viewport mappings. A test builds a sheet, sets the transform, path and paints on its canvas,
 * calls `draw_path` and then reads the sheet. Gradients use a table whose red byte is its own
 * index, so the red of a pixel tells which entry was chosen there.
 */
#include "canvas_sheet.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using gfx::line_cap;
using gfx::line_join;
using gfx::spread_method;
using std::numbers::pi;
using test::canvas_sheet;
using test::rgba;
using draw_mode = gfx::vector_canvas::draw_mode;

/// A gradient in user units whose red byte is the index into its table.
gfx::gradient_style index_ramp(spread_method spread = spread_method::pad) {
    gfx::gradient_style style{.transform = {}, .spread = spread, .units = gfx::gradient_units::user_space};
    // Entry 128 becomes {128, 0, 0}, so a gradient that is half way reads as 128.
    for (unsigned index = 0; index < style.colors.size(); ++index)
        style.colors[index] = {index, 0, 0};
    return style;
}

/// Makes the whole target the path, with the centre of pixel (x, y) at the origin.
void cover_with_origin_at(canvas_sheet& sheet, int x, int y) {
    // Gradients are sampled at pixel centres. The half pixel makes (x, y) fall exactly on 0, so
    // the expected indexes need no correction.
    sheet.canvas.translate(x + 0.5, y + 0.5);
    sheet.canvas.add_rectangle({-1000, -1000, 1000, 1000});
}

TEST(vector_canvas, draws_each_mode_with_its_paints) {
    const rgba none{0, 0, 0, 0}, fill{255, 255, 255}, stroke{0, 0, 0};
    // The outline is 2 wide around an edge at 10, so it covers columns 9 and 10, while the fill
    // starts at 10 and column 11 is plain inside. No colours are set, so the cases also fix the
    // defaults: a white fill and a black stroke.
    const struct {
        draw_mode mode;
        rgba outside, edge, inside;
    } cases[] = {
        {draw_mode::fill, none, fill, fill},
        {draw_mode::stroke, stroke, stroke, none},
        {draw_mode::fill_and_stroke, stroke, stroke, fill},
        {draw_mode::fill_with_stroke_paint, none, stroke, stroke},
    };
    for (const auto& [mode, outside, edge, inside] : cases) {
        canvas_sheet sheet;
        sheet.canvas.add_rectangle({10, 10, 90, 90});
        sheet.canvas.set_line_width(2);
        sheet.canvas.draw_path(mode);
        EXPECT_EQ((std::array{sheet.at(9, 50), sheet.at(10, 50), sheet.at(11, 50)}),
                  (std::array{outside, edge, inside}));
    }
}

TEST(vector_canvas, keeps_colours_straight_and_applies_gamma_to_coverage) {
    // The rectangle ends at 1.5 and covers half of pixel 1, an alpha of 128. With a gamma of 1.8
    // that becomes 255 * (128 / 255) ^ 1.8, about 74. Red stays 255 in both cases, as it is not
    // multiplied by alpha.
    for (const auto& [gamma, alpha] : {std::pair{1.0, 128}, {1.8, 74}}) {
        canvas_sheet sheet;
        sheet.canvas.set_gamma(gamma);
        sheet.canvas.set_fill_color({255, 0, 0});
        sheet.canvas.add_rectangle({0, 0, 1.5, 1});
        sheet.canvas.draw_path(draw_mode::fill);
        EXPECT_EQ(sheet.at(1, 0), (rgba{255, 0, 0, alpha}));
    }
}

TEST(vector_canvas, strokes_cover_the_area_of_their_caps_and_joins) {
    // Two arms of 50 at a right angle and 20 wide cover 1900 without the outer corner's square of 10.
    const struct {
        // At a scale of 2 the arms are 50 long and 20 wide. A miter fills the corner square of 100
        // and a bevel half of it. Two square caps add 2 * 10 * 20 = 400, two round ones a full
        // circle of radius 10, and a round join a quarter circle. Values outside the enumerations
        // act as butt and bevel.
        line_cap cap;
        line_join join;
        bool closed;
        double area;
    } cases[] = {
        {line_cap::butt, line_join::miter, false, 2000},
        {line_cap::square, line_join::bevel, false, 1950 + 400},
        {line_cap::round, line_join::round, false, 1900 + 25 * pi + 100 * pi},
        {line_cap{9}, line_join{9}, false, 1950},
        {line_cap::round, line_join::miter, true, 70 * 70 - 30 * 30},
    };
    for (const auto& [cap, join, closed, area] : cases) {
        canvas_sheet sheet;
        gfx::vector_canvas& canvas = sheet.canvas;
        canvas.scale(2, 2);
        canvas.move_to({10, 10});
        canvas.hline_rel(25);
        canvas.vline_rel(25);
        // Closing the square removes its free ends, so the round cap adds nothing: 70 * 70 outside
        // less 30 * 30 inside.
        if (closed) {
            canvas.hline_rel(-25);
            canvas.close_polygon();
        }
        canvas.set_line_width(10);
        canvas.set_line_cap(cap);
        canvas.set_line_join(join);
        canvas.draw_path(draw_mode::stroke);
        EXPECT_NEAR(sheet.covered_area(), area, 6);
    }
}

TEST(vector_canvas, keeps_enlarged_curves_smooth_and_follows_the_fill_rule) {
    using direction = gfx::vector_path::direction;
    // The outer circle covers 1600 pi and the inner ellipse 20 * 10 * pi = 200 pi. The ellipse
    // becomes a hole under the even-odd rule, or when it runs the other way round under the
    // nonzero rule.
    const struct {
        direction inner;
        bool even_odd;
        double area;
    } cases[] = {
        {direction::increasing_angles, false, pi * 1600},
        {direction::increasing_angles, true, pi * 1400},
        {direction::decreasing_angles, false, pi * 1400},
    };
    for (const auto& [inner, even_odd, area] : cases) {
        canvas_sheet sheet;
        // The ellipses are tiny in user units, so curves must be divided by their size in pixels.
        // A polygon of 60 sides in place of the outer circle would already lose about 9 of its
        // area, more than the leeway of 6.
        sheet.canvas.scale(1000, 1000);
        sheet.canvas.add_ellipse({0.05, 0.05}, 0.04, 0.04, direction::increasing_angles);
        sheet.canvas.add_ellipse({0.05, 0.05}, 0.02, 0.01, inner);
        sheet.canvas.set_even_odd(even_odd);
        sheet.canvas.draw_path(draw_mode::fill);
        EXPECT_NEAR(sheet.covered_area(), area, 6);
    }
}

TEST(vector_canvas, fills_a_target_of_any_width) {
    // The triangle is half of 40000 by 2, and its long edge climbs only 2 pixels over the whole
    // width.
    canvas_sheet sheet(40000, 2);
    sheet.canvas.move_to({0, 0});
    sheet.canvas.line_to({40000, 2});
    sheet.canvas.line_to({0, 2});
    sheet.canvas.draw_path(draw_mode::fill);
    EXPECT_NEAR(sheet.covered_area(), 40000, 400);
}

TEST(vector_canvas, viewports_align_and_keep_the_aspect_ratio) {
    using enum gfx::viewport_alignment;
    // A source of 200 by 100 goes into a square of 100. To fit inside it is halved to 100 by 50,
    // which leaves 50 rows to share: 25 above when centred, all 50 above when aligned to the
    // bottom. To cover the square it keeps its size and hangs over by 100 columns, split or all on
    // the left.
    const struct {
        gfx::viewport_fit fit;
        gfx::real_point top_left, bottom_right;
    } cases[] = {
        {{none, false}, {0, 0}, {100, 100}},          {{x_mid_y_mid, false}, {0, 25}, {100, 75}},
        {{x_mid_y_mid, true}, {-50, 0}, {150, 100}},  {{x_min_y_max, false}, {0, 50}, {100, 100}},
        {{x_max_y_min, true}, {-100, 0}, {100, 100}},
    };
    for (const auto& [fit, top_left, bottom_right] : cases) {
        const gfx::affine mapping = gfx::viewport_mapping({10, 20, 210, 120}, {0, 0, 100, 100}, fit);
        EXPECT_EQ(mapping.map({10, 20}), top_left);
        EXPECT_EQ(mapping.map({210, 120}), bottom_right);
    }
}

TEST(vector_gradients, spread_beyond_their_ends) {
    // At -25 the position is -.25: pad holds it at 0, reflect turns it into .25 and so index 64,
    // and repeat into .75 and so 192. At 125 the last two swap.
    const std::pair<spread_method, std::array<int, 3>> indexes_at_minus_25_and_50_and_125[] = {
        {spread_method::pad, {0, 128, 255}},
        {spread_method::reflect, {64, 128, 192}},
        {spread_method::repeat, {192, 128, 64}},
    };
    for (const auto& [spread, indexes] : indexes_at_minus_25_and_50_and_125) {
        // With the origin at pixel 25, the columns 0, 75 and 150 lie at -25, 50 and 125.
        canvas_sheet sheet(200, 1);
        cover_with_origin_at(sheet, 25, 0);
        sheet.canvas.fill_linear_gradient({{0, 0}, {100, 0}}, index_ramp(spread));
        sheet.canvas.draw_path(draw_mode::fill);
        EXPECT_EQ((std::array{sheet.at(0, 0).red, sheet.at(75, 0).red, sheet.at(150, 0).red}), indexes);
    }
}

TEST(vector_gradients, radiate_from_their_focus) {
    // The index grows from the focus to the circle of radius 40 along the ray through the pixel.
    // With the focus at -20, the point 20 is 40 of 60 along its ray, which gives 170, and -30 is
    // 10 of 20, which gives 128. With the focus on the circle itself, -30 is 10 of 80, which gives
    // 32.
    const std::pair<double, std::array<int, 3>> indexes_at_minus_30_and_0_and_20[] = {
        {0, {192, 0, 128}},
        {-20, {128, 85, 170}},
        {-40, {32, 128, 192}},
    };
    for (const auto& [focus, indexes] : indexes_at_minus_30_and_0_and_20) {
        canvas_sheet sheet(100, 1);
        cover_with_origin_at(sheet, 50, 0);
        sheet.canvas.fill_radial_gradient({{0, 0}, 40, {focus, 0}}, index_ramp());
        sheet.canvas.draw_path(draw_mode::fill);
        const int columns[] = {20, 50, 70};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(sheet.at(columns[i], 0).red, indexes[i], 1) << focus;
    }
}

TEST(vector_gradients, change_at_the_right_pixel_however_steep) {
    canvas_sheet sheet(100, 1);
    sheet.canvas.add_rectangle({0, 0, 100, 1});
    // The centres at 19.5 and 20.5 lie 500000 gradient lengths before and after the start, and
    // must still be held at the two ends of the table.
    sheet.canvas.fill_linear_gradient({{20, 0}, {20.000001, 0}}, index_ramp());
    sheet.canvas.draw_path(draw_mode::fill);
    EXPECT_EQ(sheet.at(19, 0).red, 0);
    EXPECT_EQ(sheet.at(20, 0).red, 255);
}

} // namespace
