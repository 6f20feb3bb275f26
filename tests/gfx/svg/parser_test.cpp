/*
 * Parses short SVG documents onto a canvas of 100 by 100 pixels and checks what was painted and
 * how the parse ended. Constructing a `drawing` does the whole parse and notes which of two
 * exceptions cut it short, so a test reads the canvas and the fault afterwards. Shapes are judged
 * by their covered area, paints and view boxes by single pixels, and bad values by the kind of
 * fault and by what stays on the canvas.
 */
#include "gfx/svg/exceptions.h"
#include "gfx/svg/parser.h"

#include "canvas_sheet.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

namespace {

using test::canvas_sheet;
using test::rgba;

constexpr rgba nothing{0, 0, 0, 0}, black{0, 0, 0}, red{255, 0, 0}, blue{0, 0, 255};

/// A document drawn on 100 by 100 pixels.
struct drawing : canvas_sheet {
    // Only these two exceptions are caught, and the canvas keeps what was painted before the
    // throw. Any other exception leaves the constructor and fails the test.
    explicit drawing(const std::string& document) {
        try {
            agg_svg::parser(canvas).parse(document);
        } catch (const agg_svg::parse_exception&) {
            fault = "parse";
        } catch (const agg_svg::render_logic_exception&) {
            fault = "logic";
        }
    }

    // Empty when the parse ended without either exception.
    std::string fault;
};

/// A rectangle over the whole canvas.
std::string cover(const std::string& attributes = {}) {
    return "<rect width='100' height='100' " + attributes + "/>";
}

const std::string red_to_blue = "<stop offset='0' stop-color='red'/><stop offset='100%' stop-color='blue'/>";

std::string linear(const std::string& attributes, const std::string& stops = red_to_blue) {
    return "<linearGradient " + attributes + ">" + stops + "</linearGradient>";
}

// A case that names no pixel is checked at 50,50; one that gives only `x` still uses row 50.
struct pixel_case {
    std::string document;
    rgba expected;
    int x = 50;
    int y = 50;
};

void expect_pixels(std::initializer_list<pixel_case> cases) {
    for (const auto& [document, expected, x, y] : cases) {
        // Each case gets a canvas and parser of its own, so no gradient or inherited paint reaches
        // the next one.
        const drawing drawn(document);
        EXPECT_EQ(drawn.fault, "") << document;
        EXPECT_EQ(drawn.at(x, y), expected) << document;
    }
}

TEST(svg_parser, draws_shapes_at_their_size) {
    using std::numbers::pi;
    // Shapes that leave the canvas count only with their visible part: the circle at the origin
    // shows a quarter, pi * 1600 / 4, and the square-capped line loses the cap left of 0, which
    // leaves 82 * 4 = 328. A radius of 99 is cut to half of each side, giving an ellipse of 30 by
    // 20. The nested squares run the same way round, so 1600 - 400 shows that an unknown fill rule
    // acts as even-odd. A path with a bad token keeps its triangle of 800, and the rectangle after
    // it adds 100.
    const std::pair<std::string, double> areas[] = {
        {"<rect x=' 10px' width='50%' height='20'/>", 1000},
        {"<rect width='60' height='40' ry='10'/>", 2400 - (4 - pi) * 100},
        {"<rect width='60' height='40' rx='99'/>", pi * 600},
        {"<circle r='40'/>", pi * 400},
        {"<ellipse cx='50' cy='50' rx='30' ry='10'/>", pi * 300},
        {"<line y1='10' x2='80' y2='10' stroke='red' stroke-width='4' stroke-linecap='square'/>", 328},
        {"<polyline points='10,10 50,10 50,50 10,50' fill='none' stroke='red' stroke-width='2'/>", 240},
        {"<polygon points='10,10 50,10 50,50 10,50 ' fill='none' stroke='red' stroke-width='2'/>", 320},
        {"<path d='M0 0h40v40h-40z m10 10h20v20h-20z' fill-rule='slice'/>", 1200},
        {"<path d='M0 0h40v40 L x'/><rect y='50' width='10' height='10'/>", 900},
        {"<path d='M0 0h10v10h-10z'><title>t</title><a d='M0 0'/></path>", 100},
        {"<rect width='10' height='10'><title width='50'>t</title></rect>", 100},
        {"<circle r='0'/><rect width='0' height='5' stroke='red'/><line x2='9' stroke='red' stroke-width='-1'/>", 0},
        {"<rect width='10' height='10' fill='none'/><path/><polygon/>", 0},
        {"<defs><g>" + cover() + "</g></defs><rect width='10' height='10'/>", 100},
        {"<g transform='scale(2) '><rect width='10' height='10' transform='scale(2 1)'/></g>"
         "<rect y='50' width='10' height='10'/>",
         900},
    };
    for (const auto& [document, area] : areas) {
        const drawing drawn(document);
        EXPECT_EQ(drawn.fault, "") << document;
        // The leeway is one percent of the expected area, so the cases that expect 0 must leave
        // the canvas untouched.
        EXPECT_NEAR(drawn.covered_area(), area, area / 100) << document;
    }
}

TEST(svg_parser, inherits_and_restores_paints) {
    // Opacities multiply and are limited to 1: .5 * .5 * 1 gives an alpha of 255 / 4, rounded to
    // 64. An inherited `currentColor` takes the colour of the shape that uses it, here blue and
    // not the group's red. The quoted `]>` in the last document must not end the DOCTYPE early.
    expect_pixels({
        {"<g fill='red'><unknown>" + cover("fill='inherit'") + "</unknown></g>", red},
        {"<g fill='red' style='fill:blue'></g></stray>" + cover(), black},
        {cover("style=' ;font: x; fill: #f00 ;'"), red},
        {cover("style='fill :red'"), black},
        {cover("style='style:style:fill:red'"), black},
        {"<g fill='currentColor' color='red'>" + cover("color='blue'") + "</g>", blue},
        {"<g opacity='.5'>" + cover("opacity='.5' fill='red' fill-opacity='7'") + "</g>", {255, 0, 0, 64}},
        {cover("fill='none' stroke='blue' stroke-width='4' stroke-opacity='.5'"), {0, 0, 255, 128}, 1, 50},
        {cover("fill='transparent'"), nothing},
        {"<?xml version='1.0'?><!DOCTYPE svg PUBLIC \"-//A//B 1.1//EN\" \"a/b.dtd\"><!-- c -->" + cover(), black},
        {"<!DOCTYPE svg [\n <!ENTITY ns 'http://a/b'>\n <!ENTITY e \"]>\">\n]>" + cover("fill='red'"), red},
    });
}

TEST(svg_parser, maps_the_view_box_onto_the_viewport) {
    const std::string dot = "<rect width='1' height='1'/>";
    // With a height of 50 the unit box is scaled by 50 and centred, so it covers columns 25 to 74
    // and column 24 stays empty. With `slice` it is scaled by 100 and reaches row 99, as the
    // viewport does not clip. The mapping ends with its svg element, so the dot after a closed one
    // is a single pixel again.
    expect_pixels({
        {"<svg viewBox='-50,-50, 100 100'>" + dot, black},
        {"<svg height='50' viewBox='0 0 1 1'>" + dot, black, 25, 49},
        {"<svg height='50' viewBox='0 0 1 1'>" + dot, nothing, 24, 49},
        {"<svg height='50' viewBox='0 0 1 1' preserveAspectRatio='none'>" + dot, black, 0, 0},
        {"<svg height='50' viewBox='0 0 1 1' preserveAspectRatio='xMaxYMin  slice'>" + dot, black, 0, 99},
        {"<svg viewBox='0 0 1 1'/>" + dot, nothing},
        {"<svg viewBox='0 0 0 1'>" + cover(), nothing},
    });
}

TEST(svg_parser, paints_with_gradients) {
    const std::string use = cover("fill='url(#a)'");
    const std::string only_red = "<stop offset='.5' stop-color='red'/>";
    // The ends lie on pixel centres: pixel 50 has its centre at 50.5, and (50.5 - .5) / 100 is
    // exactly half way, while pixel 0 is exactly at the start.
    const std::string halfway = "id='a' gradientUnits='userSpaceOnUse' x1='.5' x2='100.5' ";
    // The shifted, repeating gradient puts pixel 25 at (25.5 - 75.5) / 100 = -.5, which repeats to
    // .5. A gradient without length or radius paints its last stop, one without stops paints
    // nothing, and a later gradient replaces an earlier one of the same id. In the last case the
    // gradient is defined after its use, so the reference finds nothing.
    expect_pixels({
        {"<defs>" + linear(halfway) + "</defs>" + use, {128, 0, 127}},
        {linear(halfway) + use, red, 0},
        {linear("id='a' x2='.5'") + use, {1, 0, 253}, 99},
        {linear(halfway + "gradientTransform='translate(75)' spreadMethod='repeat'") + use, {128, 0, 127}, 25},
        {linear("id='a' gradientTransform='translate(50.5)'") + use, red},
        {linear("id='a'") + "<path d='M.5 50.5h100' stroke='url(#a)'/>", {128, 0, 127}},
        {"<radialGradient id='a' cx='.205' cy='.205'>" + red_to_blue + "</radialGradient>" + use, red, 20, 20},
        {"<radialGradient id='a' r='0'>" + red_to_blue + "</radialGradient>" + use, blue},
        {linear("id='a' x2='0'") + use, blue},
        {linear("id='a'", only_red + "<stop offset='50%' stop-color='blue'/>") + use, red},
        {linear("id='a'", "<stop offset='9' style='stop-opacity:.5'/>") + cover("fill='url(#a)' opacity='.5'"),
         {0, 0, 0, 64}},
        {linear("id='a'") + linear("id='a'", only_red) + linear("") + use, red},
        {linear("id='a'", only_red) + linear("id='b'") + "<g fill='url(#a)'><g fill='url(#b)'/>" + cover(), red},
        {linear("id='a'", "") + use, nothing},
        {linear(halfway, "<stop stop-color='red'/><stop offset='1' stop-color='blue'/>") + use, {128, 0, 127}},
        {linear(halfway, "<stop offset=' ' stop-color='red'/><stop offset='1' stop-color='blue'/>") + use,
         {128, 0, 127}},
        {linear(halfway, "<stop/><stop offset='1' stop-color='red'/>") + use +
             "<rect width='1' height='1' fill='blue'/>",
         blue, 0, 0},
        {"<g color='blue'>" +
             linear("id='a'", "<stop stop-color='currentColor'/><stop offset='1' stop-color='blue'/>") + "</g>" + use,
         blue},
        {"<rect width='1' height='1'/>" + use + linear("id='a'"), nothing},
    });
}

TEST(svg_parser, stops_at_a_bad_value_and_keeps_what_was_drawn) {
    // "parse" stands for a value that cannot be read, including a number that overflows, and
    // "logic" for a readable one that is out of range or a needed one that is absent. Markup that
    // breaks off in a tag ends the parse without a fault.
    const std::pair<const char*, const char*> faults[] = {
        {"<g x='a'/>", "parse"},
        {"<g x='1e999'/>", "parse"},
        {"<g fill='Red'/>", "parse"},
        {"<g fill='url(a)'/>", "parse"},
        {"<g opacity='inherit'/>", "parse"},
        {"<g stroke-linecap='flat'/>", "parse"},
        {"<g style='fill'/>", "parse"},
        {"<g style='a:'/>", "parse"},
        {"<g transform='scale'/>", "parse"},
        {"<svg viewBox='0 0 1'>", "parse"},
        {"<svg preserveAspectRatio=''>", "parse"},
        {"<stop stop-color='inherit'/>", "parse"},
        {"<g stroke-miterlimit='.5'/>", "logic"},
        {"<rect width='1'/>", "logic"},
        {"<rect width='1' height='1' rx='-1'/>", "logic"},
        {"<circle rx='1'/>", "logic"},
        {"<svg width='-1'>", "logic"},
        {"<svg viewBox='0 0 1 -1'>", "logic"},
        {"<g <", ""},
    };
    for (const auto& [markup, fault] : faults) {
        // The second cover would paint black over the first. A red pixel therefore proves both
        // that the first was drawn and that nothing after the faulty markup was.
        const drawing drawn(cover("fill='red'") + markup + cover());
        EXPECT_EQ(drawn.fault, fault) << markup;
        EXPECT_EQ(drawn.at(50, 50), red) << markup;
    }
}

TEST(svg_parser, clips_huge_shapes_exactly) {
    // The comparison is exact: edges far outside must be cut to the canvas without losing or
    // adding any coverage.
    EXPECT_EQ(drawing("<rect x='-1e30' y='-1e30' width='1e300' height='1e300'/>").covered_area(), 10000);
    // The diagonal crosses the canvas from corner to corner, so half of its 10000 pixels are
    // covered.
    EXPECT_NEAR(drawing("<path d='M-1e9-1e9L1e9 1e9H-1e9z'/>").covered_area(), 5000, 1);
}

TEST(svg_parser, survives_extreme_numbers_everywhere) {
    // Each '@' takes a magnitude, and each '~' a number of either sign.
    const std::string_view pattern =
        "<svg viewBox='~ ~ @ @' stroke-linecap='round' stroke-linejoin='round'>"
        "<radialGradient id='a' cx='~' r='~' fx='~' fy='~' spreadMethod='reflect'><stop offset='~'/><stop offset='~'/>"
        "</radialGradient><linearGradient id='b' x1='~' y2='~' gradientTransform='skewX(~)'><stop offset='~'/>"
        "</linearGradient><g fill='url(#a)' stroke='url(#b)' stroke-width='@' transform='scale(~ ~) rotate(~ ~ ~)'>"
        "<path d='M~ ~c~ ~ ~ ~ ~ ~t~ ~a~ ~ ~ 1 0 ~ ~zl~ ~'/><ellipse rx='@' ry='@' stroke-linejoin='miter'/>"
        "<rect x='~' width='@' height='@' rx='@'/></g></svg>";
    // Plain 1 is listed twice and so comes up twice as often as the others.
    const char* const magnitudes[] = {"0", "1e-300", "1e-9", ".5", "1", "1", "7", "30", "100", "1e9", "1e90", "1e308"};

    // The fixed seed gives the same 300 documents on every run, so a failing one can be
    // reproduced.
    std::minstd_rand random(1);
    for (int round = 0; round < 300; ++round) {
        std::string document;
        for (const char c : pattern) {
            // Only '~' may turn negative. '@' stands where a minus would be a fault of its own,
            // such as the size of a viewBox or the radius of a rectangle.
            if (c == '~' && random() % 2 == 0)
                document += '-';
            if (c == '~' || c == '@')
                document += magnitudes[random() % std::size(magnitudes)];
            else
                document += c;
        }
        // Only the absence of a fault is checked, as the painted result of such numbers has no
        // simple expected value.
        EXPECT_EQ(drawing(document).fault, "") << document;
    }
}

} // namespace
