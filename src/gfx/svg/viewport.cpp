/*
 * Works out the affine mapping that fits one box into another, either stretched or with its aspect
 * ratio kept.
 */
#include "gfx/svg/viewport.h"

namespace gfx {

affine viewport_mapping(const real_box& world, const real_box& device, viewport_fit fit) {
    if (world.width() == 0 || world.height() == 0 || device.width() == 0 || device.height() == 0)
        return affine::scaling(0, 0);

    real_point scale{device.width() / world.width(), device.height() / world.height()};
    real_point corner{device.x1, device.y1};

    if (fit.alignment >= viewport_alignment::x_min_y_min && fit.alignment <= viewport_alignment::x_max_y_max) {
        // The alignments are the cells of a three by three grid, row by row.
        const int cell = static_cast<int>(fit.alignment) - static_cast<int>(viewport_alignment::x_min_y_min);
        const int column = cell % 3, row = cell / 3;
        scale.x = scale.y = fit.slice ? std::max(scale.x, scale.y) : std::min(scale.x, scale.y);
        // A world of 100 by 50 on a 200 by 200 device, centred, scales by min(2, 4) = 2 and leaves
        // 100 units of height, of which row 1 puts half above. With slice the scale is 4 and the
        // corner moves to -100 in x.
        corner.x += (device.width() - world.width() * scale.x) * column / 2;
        corner.y += (device.height() - world.height() * scale.y) * row / 2;
    }

    return affine::translation(-world.x1, -world.y1)
        .then(affine::scaling(scale.x, scale.y))
        .then(affine::translation(corner.x, corner.y));
}

} // namespace gfx
