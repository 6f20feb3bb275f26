#pragma once

#include "gfx/svg/affine.h"

#include <agg_color_rgba.h>

#include <array>
#include <variant>

namespace gfx {

/// Red, green, blue and alpha bytes. Unlike in the engine's bitmaps, alpha is opacity: 255 is opaque.
using vector_color = agg::rgba8;

inline const vector_color opaque_black{0, 0, 0};
inline const vector_color opaque_white{255, 255, 255};

/// `color` with its alpha multiplied by an opacity of 0 to 1.
inline vector_color faded(vector_color color, double opacity) {
    return vector_color(color, agg::uround(color.a * opacity));
}

/// What a gradient shows beyond its ends.
enum class spread_method { pad = 0, reflect = 1, repeat = 2 };

/// What a gradient's geometry is measured in: user units, or fractions of the path's bounding box.
enum class gradient_units { user_space = 0, object_bounding_box = 1 };

using color_table = std::array<vector_color, 256>;

/// All of a gradient but its geometry.
struct gradient_style {
    color_table colors{};
    vector_color last_stop = opaque_black; ///< what a gradient without extent paints
    affine transform;                      ///< acts after the bounding-box mapping and before the canvas's transforms
    spread_method spread = spread_method::pad;
    gradient_units units = gradient_units::object_bounding_box;
    double opacity = 1;
};

struct linear_geometry {
    real_point from{0, 0};
    real_point to{1, 0};
};

struct radial_geometry {
    real_point center{0.5, 0.5};
    double radius = 0.5;
    real_point focus{0.5, 0.5};
};

/// In gradient space a linear gradient runs from the origin to this x, and a radial one has this radius.
inline constexpr double gradient_extent = 100;

/// A gradient placed on the device, ready to shade pixels.
struct gradient_paint {
    enum class paint_kind { linear, radial, focal };

    paint_kind kind;
    spread_method spread;
    affine device_to_gradient;
    real_point focus;   ///< in gradient space
    color_table colors; ///< with the paint's opacity applied
};

using vector_paint = std::variant<vector_color, gradient_paint>;

/// The paint of a gradient for a path with the given bounding box and mapping to the device.
vector_paint place_gradient(const linear_geometry& line, const gradient_style& style, const real_box& path_box,
                            const affine& user_to_device);
vector_paint place_gradient(const radial_geometry& circle, const gradient_style& style, const real_box& path_box,
                            const affine& user_to_device);

} // namespace gfx
