/*
 * Does the integer arithmetic on points, sizes, runs and rectangles. Spans and rectangles include
 * their last pixel, so a width is last minus first plus one, and a default one is empty because
 * its end is -1. A rectangle splits into a span of columns and a span of rows, on which point
 * tests and intersections are done. to_win32 and from_win32 convert for GDI by moving the right
 * and bottom edges by one.
 */
#pragma once

#include "platform/win32.h"

#include <algorithm>

namespace gfx {

struct point {
    int x = 0;
    int y = 0;

    constexpr point& operator+=(point other) { return *this = *this + other; }
    constexpr point& operator-=(point other) { return *this = *this - other; }
    constexpr point operator-() const { return {-x, -y}; }
    friend constexpr point operator+(point a, point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr point operator-(point a, point b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr bool operator==(point, point) = default;
};

struct size {
    int width = 0;
    int height = 0;

    constexpr bool empty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(size, size) = default;
};

/// An inclusive run of columns or rows: `last` belongs to it.
struct span {
    int first = 0;
    int last = -1;

    // Falls below zero for what an intersection of distant runs leaves: {0, 4} & {10, 12} is {10,
    // 4}, of length -5. Ask empty() instead of comparing with 0.
    constexpr int length() const { return last - first + 1; }
    constexpr bool empty() const { return first > last; }
    constexpr bool contains(int value) const { return value >= first && value <= last; }
    constexpr bool overlaps(span other) const { return !(*this & other).empty(); }

    friend constexpr span operator&(span a, span b) { return {std::max(a.first, b.first), std::min(a.last, b.last)}; }
    friend constexpr bool operator==(span, span) = default;
};

/// An inclusive rectangle: `right` and `bottom` are its last column and row. Windows's RECT is exclusive, and converts
/// only through `to_win32` and `from_win32`.
struct rect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    constexpr rect() = default;
    constexpr rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // A width of 0 puts `right` one before `left`, which makes the rectangle empty; x 3 and width
    // 10 end at 12.
    constexpr rect(point origin, gfx::size extent)
        : rect(origin.x, origin.y, origin.x + extent.width - 1, origin.y + extent.height - 1) {}
    constexpr explicit rect(gfx::size extent) : rect(point{}, extent) {}

    static constexpr rect from_spans(span columns, span rows) {
        return {columns.first, rows.first, columns.last, rows.last};
    }

    constexpr int width() const { return right - left + 1; }
    constexpr int height() const { return bottom - top + 1; }
    // The method hides the type of the same name inside rect, hence gfx::size.
    constexpr gfx::size size() const { return {width(), height()}; }
    constexpr point origin() const { return {left, top}; }
    /// The last pixel, at the bottom right.
    constexpr point corner() const { return {right, bottom}; }
    // Division truncates toward zero: columns 0 to 9 give 4, and columns -3 to 0 give -1.
    constexpr point center() const { return {(left + right) / 2, (top + bottom) / 2}; }
    constexpr span columns() const { return {left, right}; }
    constexpr span rows() const { return {top, bottom}; }

    constexpr bool empty() const { return left > right || top > bottom; }
    constexpr bool contains(point p) const { return columns().contains(p.x) && rows().contains(p.y); }
    // Looks at two corners only, so `other` must not be empty: the default rectangle's corner is
    // (-1, -1).
    constexpr bool contains(const rect& other) const { return contains(other.origin()) && contains(other.corner()); }
    constexpr bool overlaps(const rect& other) const { return !(*this & other).empty(); }

    /// Grown by `dx` at the left and right and by `dy` at the top and bottom; negative amounts shrink it.
    constexpr rect inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    constexpr rect moved_to(point position) const { return {position, size()}; }

    constexpr rect& operator+=(point delta) { return *this = *this + delta; }
    constexpr rect& operator-=(point delta) { return *this = *this - delta; }
    constexpr rect& operator&=(const rect& other) { return *this = *this & other; }
    constexpr rect& operator|=(const rect& other) { return *this = *this | other; }

    friend constexpr rect operator+(const rect& r, point delta) {
        return {r.left + delta.x, r.top + delta.y, r.right + delta.x, r.bottom + delta.y};
    }
    friend constexpr rect operator-(const rect& r, point delta) { return r + -delta; }

    /// The intersection.
    friend constexpr rect operator&(const rect& a, const rect& b) {
        return from_spans(a.columns() & b.columns(), a.rows() & b.rows());
    }

    /// The smallest rectangle around both; an empty one adds nothing.
    friend constexpr rect operator|(const rect& a, const rect& b) {
        // Without this a default rectangle would drag the result to the origin: {10, 10, 19, 19}
        // would grow to start at 0, 0.
        if (a.empty() || b.empty())
            return a.empty() ? b : a;
        return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
    }

    // Compares the edges, so two empty rectangles in different places are unequal.
    friend constexpr bool operator==(const rect&, const rect&) = default;
};

constexpr RECT to_win32(const rect& r) {
    return {r.left, r.top, r.right + 1, r.bottom + 1};
}

constexpr POINT to_win32(point p) {
    return {p.x, p.y};
}

constexpr SIZE to_win32(size s) {
    return {s.width, s.height};
}

// A RECT from 0 to 100 becomes 0 to 99, and a RECT of zeros becomes the default rectangle.
constexpr rect from_win32(const RECT& r) {
    return {r.left, r.top, r.right - 1, r.bottom - 1};
}

constexpr point from_win32(POINT p) {
    return {p.x, p.y};
}

constexpr size from_win32(SIZE s) {
    return {s.cx, s.cy};
}

} // namespace gfx
