#pragma once

#include "gfx/svg/affine.h"

namespace gfx {

/// The elementary transforms, for whatever keeps a current matrix. A new transform acts on coordinates before those
/// already applied, so a list of them is applied in the order in which it is written. Angles are in radians.
class transform_operations {
public:
    virtual void apply_affine(const affine& matrix) = 0;

    void apply_matrix(double a, double b, double c, double d, double e, double f) { apply_affine({a, b, c, d, e, f}); }
    void translate(double tx, double ty) { apply_affine(affine::translation(tx, ty)); }
    void scale(double sx, double sy) { apply_affine(affine::scaling(sx, sy)); }
    void rotate(double angle) { apply_affine(affine::rotation(angle)); }
    void rotate_about(double angle, double cx, double cy) { apply_affine(affine::rotation_about(angle, cx, cy)); }
    void skew(double angle_x, double angle_y) { apply_affine(affine::skewing(angle_x, angle_y)); }
    void skew_x(double angle) { skew(angle, 0); }
    void skew_y(double angle) { skew(0, angle); }

protected:
    ~transform_operations() = default;
};

} // namespace gfx
