/*
 * Checks the SVG grammars for numbers, path data, point lists and transform lists. Paths and
 * points are built into a vector_path and compared as text through vertices_after, while
 * transforms are applied to a canvas and judged by where they take one point. Path data and point
 * lists keep what came before a fault; a malformed transform list has to throw.
 */
#include "gfx/svg/numbers.h"
#include "gfx/svg/path_data.h"
#include "gfx/svg/transform_list.h"
#include "gfx/svg/vector_canvas.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

/// Each vertex to one decimal, behind its command's letter; '!' where `read` met a fault.
template <class Reader>
std::string vertices_after(Reader read) {
    // Declared outside the try block, so that the vertices added before an exception are still
    // printed.
    gfx::vector_path path;
    std::string fault;
    try {
        read(path);
    } catch (const agg_svg::parse_exception&) {
        fault = "!";
    }

    // Going through an integer also drops the sign of a tiny negative value: -0.04 prints as 0,
    // not -0.
    const auto rounded = [](double value) { return static_cast<double>(std::lround(value * 10)) / 10; };
    std::ostringstream out;
    for (const auto& [point, command] : path.vertices()) {
        // Tested first because a closing command is no index into the letters below. Curves print
        // a letter for every point, so a quadratic one gives Q for its control and Q for its end.
        if (agg::is_close(command))
            out << 'Z';
        else
            out << " MLQC"[command] << rounded(point.x) << ',' << rounded(point.y);
    }
    return out.str() + fault;
}

TEST(svg_numbers, are_read_as_far_as_they_go) {
    const struct {
        std::string_view text;
        std::optional<double> value;
        std::string_view rest;
    } cases[] = {
        {"1e2", 100, ""},          {"1em", 1, "em"}, {"-.5.5", -0.5, ".5"}, {"+5.", 5, ""},   {"25E-1x", 2.5, "x"},
        {"1e-99999999999", 0, ""}, {".", {}, "."},   {"-", {}, "-"},        {" 1", {}, " 1"}, {"1e999", {}, "1e999"},
    };
    // Bound by value, since parse_number moves the start of text past what it read. On failure, as
    // with an overflowing 1e999, text stays whole; 1em stops before the e because no exponent
    // follows.
    for (auto [text, value, rest] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(agg_svg::parse_number(text), value);
        EXPECT_EQ(text, rest);
    }
}

TEST(svg_path_data, builds_the_path_up_to_the_first_fault) {
    // After a close, drawing goes on from the start of the closed part, behind a new move. A
    // smooth command reflects the last control: (2, 3) about (4, 1) gives (6, -1). An arc of
    // radius 5 across 20 is scaled up to 10, but radius 1 or 0 gives a line, and an arc that ends
    // where it starts adds nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"M10-20L.5.5", "M10,-20L0.5,0.5"},
        {"M 0 0 10 0 10 10 z z", "M0,0L10,0L10,10Z"},
        {"m 10 10 1 1 l 5 0 h1 v2 H0 V0", "M10,10L11,11L16,11L17,11L17,13L0,13L0,0"},
        {"M5 5 L9 9 z m10 0", "M5,5L9,9ZM15,5"},
        {"M5 5 L9 9 z l1 0", "M5,5L9,9ZM5,5L6,5"},
        {"M5 5 L9 9 z t1 0", "M5,5L9,9ZM5,5Q5,5Q6,5"},
        {"M1 1 q1 2 3 0 t3 0", "M1,1Q2,3Q4,1Q6,-1Q7,1"},
        {"M1 1 c0 1 2 2 3 0 s1 1 2 0", "M1,1C1,2C3,3C4,1C5,-1C5,2C6,1"},
        {"M0 0 Q1 1 2 0 L5 0 S6 1 7 0", "M0,0Q1,1Q2,0L5,0C5,0C6,1C7,0"},
        {"T1 1 S1 1 2 2 z", ""},
        {"M10 0 A10 10 0 0.05 1 0 10", "M10,0C10,5.5C5.5,10C0,10"},
        {"M10 0 a10 10 0 0 0 -10 10", "M10,0C4.5,0C0,4.5C0,10"},
        {"M10 0 A10 10 0 1 0 0 10", "M10,0C10,-5.5C5.5,-10C0,-10C-5.5,-10C-10,-5.5C-10,0C-10,5.5C-5.5,10C0,10"},
        {"M10 0 A20 10 90 0 1 0 20", "M10,0C10,11C5.5,20C0,20"},
        {"M0 0 A5 -5 0 0 1 20 0", "M0,0C0,-5.5C4.5,-10C10,-10C15.5,-10C20,-5.5C20,0"},
        {"M0 0 A1 1 0 0 1 20 0 A0 5 0 0 1 30 0 A5 5 0 0 1 30 0", "M0,0L20,0L30,0"},
        {"A5 5 0 0 1 3 4", "M3,4"},
        {"M0 0 L 10 x", "M0,0!"},
        {"M0 0 L10 10 Z 5 5", "M0,0L10,10Z!"},
        {"0 0", "!"},
    };
    for (const auto& [data, vertices] : cases) {
        const agg_svg::path_tokenizer tokens(data);
        EXPECT_EQ(vertices_after([&](gfx::vector_path& path) { agg_svg::path_builder(path).build(tokens); }), vertices)
            << data;
    }
}

TEST(svg_points, keep_every_whole_pair) {
    EXPECT_EQ(vertices_after([](auto& path) { agg_svg::add_points(path, " "); }), "");
    EXPECT_EQ(vertices_after([](auto& path) { agg_svg::add_points(path, " 0,0 10,0 10,10 7"); }), "M0,0L10,0L10,10!");
}

TEST(svg_transform_list, applies_items_in_written_order) {
    // The last item meets the point first: scale(2) takes (1, 2) to (2, 4), then translate(10,10)
    // to (12, 14).
    const std::pair<const char*, gfx::real_point> images_of_1_2[] = {
        {" ", {1, 2}},
        {"translate(10)", {11, 2}},
        {"translate(10,10) scale(2) ", {12, 14}},
        {"scale ( 2 , 3 ),translate(1-1)", {4, 3}},
        {"rotate(90)", {-2, 1}},
        {"rotate(90, 5, 5)", {8, 1}},
        {"skewX(45)", {3, 2}},
        {"skewY(45)", {1, 3}},
        {"matrix(1 2 3 4 5 6)", {12, 16}},
    };
    for (const auto& [list, image] : images_of_1_2) {
        // A new canvas for each list, so that no transform is left over from the one before.
        gfx::vector_canvas canvas;
        agg_svg::apply_transform_list(canvas, list);
        EXPECT_NEAR((canvas.world_transform().map({1, 2}) - image).length(), 0, 1e-5) << list;
    }
}

TEST(svg_transform_list, refuses_malformed_items) {
    for (const char* list : {"rotate(90 5)", "SCALE(2)", "matrix(1 2 3 4 5)", "matrix(1 2 3 4 5 6 7)", "scale()",
                             "scale(2", "scale(2,)", "scale", "scale(2),", "scale(1e999)"}) {
        gfx::vector_canvas canvas;
        EXPECT_THROW(agg_svg::apply_transform_list(canvas, list), agg_svg::parse_exception) << list;
    }
}

} // namespace
