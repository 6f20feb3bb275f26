#pragma once

// Where a popup is put against its anchor.

#include "dom/sides.h"

#include <optional>

namespace dom {
class element;
}

namespace view {

class view;

/// The codes of `view::open_popup`, which hosts pass too. Those up to 9 are the keys of a numeric keypad.
namespace placement {
inline constexpr unsigned at_point = 0; ///< Stands for `view::open_popup_at`; no code of its own.
inline constexpr unsigned bottom_left = 1, below = 2, bottom_right = 3;
inline constexpr unsigned middle_left = 4, center = 5, middle_right = 6;
inline constexpr unsigned top_left = 7, above = 8, top_right = 9;
inline constexpr unsigned to_left = 20, to_right = 22;

/// Lays a keypad position of the popup on one of the anchor.
constexpr unsigned point_on_point(unsigned popup_point, unsigned anchor_point) {
    return popup_point << 16 | anchor_point;
}
} // namespace placement

struct popup_geometry {
    gfx::rect anchor;
    bool is_anchor_rtl = false;
    gfx::size size; ///< Of the popup's border box.
    dom::edges margin;
};

/// Where a popup of a page from a server that a frame shows is placed and sized, in the view's coordinates: the part of
/// that frame's box that shows on the window, which the popup treats as its screen, so that the page never draws over
/// what lies around it. Nothing for a popup of another page, which has the whole screen.
std::optional<gfx::rect> popup_bounds(view& view, dom::element& popup);

/// The popup's border box, in the anchor's coordinates; nothing for an unknown code.
std::optional<gfx::rect> place_popup(const popup_geometry& geometry, unsigned code);

/// Whether a popup that is placed by this code is then moved onto the screen.
bool is_fitted_to_screen(unsigned code);

/// The code to try when the popup does not fit as it is placed, if there is one.
std::optional<unsigned> opposite_placement(unsigned code);

} // namespace view

namespace dom {

/// `box`, moved so that the point which a key of the numeric keypad names lies on `point`.
gfx::rect rect_align_to_point(const gfx::rect& box, int keypad_position, gfx::point point);

} // namespace dom
