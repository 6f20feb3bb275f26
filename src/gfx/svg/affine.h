#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace gfx {

/// A position or an offset in real coordinates.
struct real_point {
    double x = 0;
    double y = 0;

    friend real_point operator+(real_point a, real_point b) { return {a.x + b.x, a.y + b.y}; }
    friend real_point operator-(real_point a, real_point b) { return {a.x - b.x, a.y - b.y}; }
    friend real_point operator*(real_point p, double factor) { return {p.x * factor, p.y * factor}; }
    friend bool operator==(real_point, real_point) = default;

    double length() const { return std::hypot(x, y); }
};

/// A box between two corners, in real coordinates.
struct real_box {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;

    double width() const { return x2 - x1; }
    double height() const { return y2 - y1; }
};

/// Far beyond anything visible, yet small enough for the product of two coordinates to stay finite.
inline constexpr double coordinate_limit = 1e100;

/// `value` brought into -limit..limit; what is not a number becomes 0.
inline double bounded(double value, double limit = coordinate_limit) {
    return std::isnan(value) ? 0 : std::clamp(value, -limit, limit);
}

/// The mapping x' = a x + c y + e, y' = b x + d y + f. Angles are in radians.
struct affine {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double e = 0;
    double f = 0;

    static affine translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
    static affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static affine skewing(double angle_x, double angle_y) { return {1, std::tan(angle_y), std::tan(angle_x), 1, 0, 0}; }

    static affine rotation(double angle) {
        const double cosine = std::cos(angle), sine = std::sin(angle);
        return {cosine, sine, -sine, cosine, 0, 0};
    }

    static affine rotation_about(double angle, double cx, double cy) {
        return translation(-cx, -cy).then(rotation(angle)).then(translation(cx, cy));
    }

    real_point map(real_point p) const { return map_offset(p) + real_point{e, f}; }

    /// Maps a difference of two points, on which the translation has no effect.
    real_point map_offset(real_point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }

    /// This mapping followed by `next`.
    affine then(const affine& next) const {
        const real_point x_axis = next.map_offset({a, b}), y_axis = next.map_offset({c, d}), origin = next.map({e, f});
        return {x_axis.x, x_axis.y, y_axis.x, y_axis.y, origin.x, origin.y};
    }

    bool is_finite() const {
        return std::ranges::all_of(std::array{a, b, c, d, e, f}, [](double n) { return std::isfinite(n); });
    }

    /// Nothing for a mapping that flattens the plane, or whose inverse is out of range.
    std::optional<affine> inverse() const {
        const double determinant = a * d - b * c;
        if (!std::isnormal(determinant))
            return std::nullopt;
        const affine linear{d / determinant, -b / determinant, -c / determinant, a / determinant, 0, 0};
        const affine result = translation(-e, -f).then(linear);
        return result.is_finite() ? std::optional(result) : std::nullopt;
    }
};

} // namespace gfx
