#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace agg_svg {

/// An element that is not listed acts as a group.
enum class element : std::uint8_t {
    unknown,
    circle,
    defs,
    ellipse,
    g,
    image,
    line,
    linear_gradient,
    path,
    polygon,
    polyline,
    radial_gradient,
    rect,
    stop,
    svg,
    text,
    title,
};

enum class attribute : std::uint8_t {
    id,
    x,
    y,
    width,
    height,
    rx,
    ry,
    cx,
    cy,
    r,
    fx,
    fy,
    x1,
    y1,
    x2,
    y2,
    d,
    points,
    view_box,
    preserve_aspect_ratio,
    transform,
    style,
    color,
    fill,
    fill_rule,
    stroke,
    stroke_dasharray,
    stroke_dashoffset,
    stroke_linecap,
    stroke_linejoin,
    stroke_miterlimit,
    stroke_width,
    opacity,
    stroke_opacity,
    fill_opacity,
    gradient_units,
    gradient_transform,
    spread_method,
    offset,
    stop_color,
    stop_opacity,
    unknown,
};

// Names are compared byte for byte, with any namespace prefix as it is written.
element find_element(std::string_view name);
attribute find_attribute(std::string_view name);

/// The value of the enumerator that a keyword stands for. One table serves all attributes, and an attribute takes the
/// number of a keyword that was meant for another as it is.
std::optional<int> find_keyword(std::string_view keyword);

} // namespace agg_svg
