/*
 * Turns CSS colours into the COLORREF values that GDI takes; the two functions call each other,
 * because some system colours are averages and an average resolves its inputs first.
 */
#include "gfx/color.h"

namespace gfx {

COLORREF resolve_color(css::color color) {
    if (color < css::color_unset)
        return color;
    const int index = color & 0xFF;
    switch (css::system_color(index)) {
    case css::color_invert: return css::color_invert;
    case css::color_scrollbar: return average_color(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_WINDOW));
    case css::color_threed_light_shadow: return average_color(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DFACE));
    default: return GetSysColor(index);
    }
}

COLORREF average_color(css::color a, css::color b) {
    a = resolve_color(a);
    b = resolve_color(b);
    // Channels of 10 and 13 give 23 / 2, which is 11.
    return css::rgb((css::red_of(a) + css::red_of(b)) / 2, (css::green_of(a) + css::green_of(b)) / 2,
                    (css::blue_of(a) + css::blue_of(b)) / 2);
}

} // namespace gfx
