#pragma once

// How geometry reads in the message of a failed expectation.

#include "gfx/geometry.h"

#include <ostream>

namespace gfx {

inline void PrintTo(const point& p, std::ostream* out) {
    *out << '(' << p.x << ", " << p.y << ')';
}

inline void PrintTo(const size& s, std::ostream* out) {
    *out << s.width << " x " << s.height;
}

inline void PrintTo(const rect& r, std::ostream* out) {
    *out << '{' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << '}';
}

} // namespace gfx
