#pragma once

#include "gfx/svg/vector_canvas.h"
#include "tool/object.h"

#include <map>
#include <variant>

namespace agg_svg {

/// A "linearGradient" or "radialGradient" element with its stops.
class gradient final : public tool::object, public gfx::transform_operations {
public:
    using geometry = std::variant<gfx::linear_geometry, gfx::radial_geometry>;

    void set_geometry(const geometry& shape) { geometry_ = shape; }
    void set_units(gfx::gradient_units units) { style_.units = units; }
    void set_spread(gfx::spread_method spread) { style_.spread = spread; }
    void apply_affine(const gfx::affine& matrix) override { style_.transform = matrix.then(style_.transform); }

    /// The offset is held to 0..1. Of stops with the same offset, the first counts.
    void add_stop(double offset, gfx::vector_color color, double opacity);

    /// Without stops there is nothing to paint with, and a single stop is a solid colour.
    bool has_stops() const { return !stops_.empty(); }

    /// Makes this gradient, which has stops, the canvas's paint for its current path.
    void set_as_fill(gfx::vector_canvas& canvas, double opacity);
    void set_as_stroke(gfx::vector_canvas& canvas, double opacity);

private:
    const gfx::gradient_style& style_with(double opacity);
    void build_colors();

    geometry geometry_;
    gfx::gradient_style style_;
    std::map<double, gfx::vector_color> stops_;
    bool colors_are_stale_ = false;
};

} // namespace agg_svg
