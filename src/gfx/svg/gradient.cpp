/*
 * Collects a gradient's stops and hands its geometry and style to the canvas as a fill or stroke
 * paint. The colour table is built only when a paint is requested after a stop was added.
 */
#include "gfx/svg/gradient.h"

#include <agg_gradient_lut.h>

namespace agg_svg {

void gradient::add_stop(double offset, gfx::vector_color color, double opacity) {
    // Clamping comes before the lookup: offsets 1.2 and 1 are the same key, and the one added
    // first stays.
    stops_.try_emplace(std::clamp(offset, 0.0, 1.0), gfx::faded(color, opacity));
    colors_are_stale_ = true;
}

void gradient::build_colors() {
    colors_are_stale_ = false;
    // At least one stop must exist here. The map is ordered by offset, so this is the colour at
    // the greatest offset, whatever the order of adding.
    style_.last_stop = stops_.rbegin()->second;
    if (stops_.size() == 1) {
        style_.colors.fill(style_.last_stop);
        return;
    }

    agg::gradient_lut<agg::color_interpolator<gfx::vector_color>, std::tuple_size_v<gfx::color_table>> table;
    for (const auto& [offset, color] : stops_)
        table.add_color(offset, color);
    table.build_lut();
    std::copy_n(&table[0], table.size(), style_.colors.begin());
}

const gfx::gradient_style& gradient::style_with(double opacity) {
    if (colors_are_stale_)
        build_colors();
    // Opacity is kept out of the colour table, so a new value needs no rebuild.
    style_.opacity = opacity;
    return style_;
}

void gradient::set_as_fill(gfx::vector_canvas& canvas, double opacity) {
    if (const auto* line = std::get_if<gfx::linear_geometry>(&geometry_))
        canvas.fill_linear_gradient(*line, style_with(opacity));
    else
        canvas.fill_radial_gradient(std::get<gfx::radial_geometry>(geometry_), style_with(opacity));
}

void gradient::set_as_stroke(gfx::vector_canvas& canvas, double opacity) {
    if (const auto* line = std::get_if<gfx::linear_geometry>(&geometry_))
        canvas.stroke_linear_gradient(*line, style_with(opacity));
    else
        canvas.stroke_radial_gradient(std::get<gfx::radial_geometry>(geometry_), style_with(opacity));
}

} // namespace agg_svg
