#pragma once

#include "gfx/geometry.h"

#include <algorithm>

namespace dom {

enum class side { left, top, right, bottom };

inline constexpr side all_sides[] = {side::left, side::top, side::right, side::bottom};

/// One value for each side of a box.
template <typename T>
struct sides {
    T left{}, top{}, right{}, bottom{};

    static constexpr sides all(const T& value) { return {value, value, value, value}; }

    constexpr T& operator[](side which) { return pick(*this, which); }
    constexpr const T& operator[](side which) const { return pick(*this, which); }

    friend bool operator==(const sides&, const sides&) = default;

private:
    static constexpr auto& pick(auto& self, side which) {
        switch (which) {
        case side::left: return self.left;
        case side::top: return self.top;
        case side::right: return self.right;
        default: return self.bottom;
        }
    }
};

/// The widths, in pixels, of one ring of a box (its margins, borders or paddings) or of several together.
struct edges : sides<int> {
    constexpr int horizontal() const { return left + right; }
    constexpr int vertical() const { return top + bottom; }
    constexpr gfx::point top_left() const { return {left, top}; }

    /// These widths with every negative one taken as 0.
    constexpr edges positive_part() const {
        return {{std::max(left, 0), std::max(top, 0), std::max(right, 0), std::max(bottom, 0)}};
    }

    /// The magnitudes of the negative widths, and 0 for the others.
    constexpr edges overhang() const { return (-*this).positive_part(); }

    constexpr edges operator-() const { return {{-left, -top, -right, -bottom}}; }
    friend constexpr edges operator+(const edges& a, const edges& b) {
        return {{a.left + b.left, a.top + b.top, a.right + b.right, a.bottom + b.bottom}};
    }
};

constexpr gfx::rect grown(const gfx::rect& box, const edges& by) {
    return {box.left - by.left, box.top - by.top, box.right + by.right, box.bottom + by.bottom};
}

constexpr gfx::rect shrunk(const gfx::rect& box, const edges& by) {
    return grown(box, -by);
}

/// `area` with its edges moved out as far as those of `other`. Unlike a union, it also counts a rectangle that has a
/// length along one axis only.
constexpr gfx::rect reaching(const gfx::rect& area, const gfx::rect& other) {
    return {std::min(area.left, other.left), std::min(area.top, other.top), std::max(area.right, other.right),
            std::max(area.bottom, other.bottom)};
}

} // namespace dom
