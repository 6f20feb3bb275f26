#pragma once

// The pieces that `agg::span_gradient` is put together from where AGG's own would overflow their integers on a very
// steep gradient or a far-away focus. Each follows the calling convention of the piece it stands for.

#include "gfx/svg/vector_paint.h"

#include <agg_span_gradient.h>

namespace gfx {

/// Steps along a span in gradient space. It works in reals and saturates only what it hands out, so that a steep
/// gradient still changes colour at the right pixel.
class gradient_interpolator {
public:
    static constexpr int subpixel_shift = 8;

    explicit gradient_interpolator(const affine& device_to_gradient)
        : to_subpixels_(device_to_gradient.then(affine::scaling(subpixel_scale, subpixel_scale))),
          step_(to_subpixels_.map_offset({1, 0})) {}

    void begin(double x, double y, unsigned /*length*/) { position_ = to_subpixels_.map({x, y}); }
    void operator++() { position_ = position_ + step_; }

    void coordinates(int* x, int* y) const {
        *x = saturated(position_.x);
        *y = saturated(position_.y);
    }

    static int saturated(double value) { return agg::iround(bounded(value, 1 << 30)); }

private:
    static constexpr int subpixel_scale = 1 << subpixel_shift;

    affine to_subpixels_;
    real_point step_;
    real_point position_;
};

/// The radial gradient seen from a focus: 0 there, and the radius wherever a ray from there meets the circle.
class focal_gradient {
public:
    explicit focal_gradient(real_point focus) : focus_{in_subpixels(focus.x), in_subpixels(focus.y)} {
        // A focus on the circle has no room on one side, so it moves a sub-pixel inwards.
        if (room() == 0)
            focus_ = focus_ - real_point{std::clamp(focus_.x, -1.0, 1.0), std::clamp(focus_.y, -1.0, 1.0)};
        factor_ = radius / room();
    }

    int calculate(int x, int y, int /*range*/) const {
        // The value is radius / t, where focus + t * ray lies on the circle.
        const real_point ray{x - focus_.x, y - focus_.y};
        const double along = dot(ray, focus_);
        const double discriminant = along * along + dot(ray, ray) * room();
        return gradient_interpolator::saturated((along + std::sqrt(std::abs(discriminant))) * factor_);
    }

private:
    static constexpr int subpixel_scale = agg::gradient_subpixel_scale;
    static constexpr double radius = gradient_extent * subpixel_scale;

    static double in_subpixels(double value) { return gradient_interpolator::saturated(value * subpixel_scale); }
    static double dot(real_point a, real_point b) { return a.x * b.x + a.y * b.y; }
    double room() const { return radius * radius - dot(focus_, focus_); }

    real_point focus_;
    double factor_;
};

/// The counterpart of AGG's reflect and repeat adaptors for a gradient that keeps its end colours.
template <class Gradient>
class gradient_pad_adaptor {
public:
    explicit gradient_pad_adaptor(const Gradient& gradient) : gradient_(gradient) {}

    int calculate(int x, int y, int range) const { return std::clamp(gradient_.calculate(x, y, range), 0, range); }

private:
    const Gradient& gradient_;
};

} // namespace gfx
