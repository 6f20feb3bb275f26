#pragma once

#include "gfx/svg/affine.h"

namespace gfx {

/// Where a box that keeps its aspect ratio sits in a viewport of another shape. `none` stretches it instead.
enum class viewport_alignment {
    none = 0,
    x_min_y_min,
    x_mid_y_min,
    x_max_y_min,
    x_min_y_mid,
    x_mid_y_mid,
    x_max_y_mid,
    x_min_y_max,
    x_mid_y_max,
    x_max_y_max,
};

struct viewport_fit {
    viewport_alignment alignment = viewport_alignment::x_mid_y_mid;
    bool slice = false; ///< the box covers the viewport, where otherwise it lies wholly inside
};

/// The mapping of `world` onto `device`. When either has no area it takes everything to one point, so nothing shows.
affine viewport_mapping(const real_box& world, const real_box& device, viewport_fit fit);

} // namespace gfx
