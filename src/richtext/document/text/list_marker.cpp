/*
 * Turns a list style and an item number into marker text, and draws that text beside the item.
 * Painting builds the text first and leaves the surface untouched if there is none.
 */
#include "richtext/document/text/list_marker.h"

#include "gfx/graphics.h"
#include "tool/numbers.h"

namespace richtext {

tool::ustring list_marker_text(css::list_style_type type, int number) {
    using enum css::list_style_type;
    switch (type) {
    case disc: return L"\u25CF";
    case circle: return L"\u25CB";
    case square: return L"\u25A0";
    case decimal: return tool::int_to_text(number) + L'.';
    case lower_roman:
    case upper_roman: return tool::ustring::from_ansi(tool::roman_numeral(number, type == upper_roman).view());
    case lower_alpha:
    case upper_alpha: return tool::ustring::from_ansi(tool::alpha_numeral(number, type == upper_alpha).view());
    default: return {};
    }
}

void paint_list_marker(gfx::graphics& surface, const style& item, int number, gfx::point origin) {
    const tool::ustring text = list_marker_text(item.list_style_type, number);
    if (text.empty())
        return;
    // Relies on the bullet types standing before decimal in the enumeration. Bullets are drawn in
    // Arial at the size of the item's font, numbers in that font itself.
    const bool is_bullet = item.list_style_type < css::list_style_type::decimal;
    gfx::font* font = item.get_font();
    surface.select_font(is_bullet ? gfx::font_cache::get_font("Arial", font->size(), false, false) : font);
    const gfx::font_metrics metrics = surface.text_metrics();
    // Half a font height stays free before the origin: with origin 40, height 16 and a text 20
    // wide, drawing starts at 12.
    surface.draw_text_run({origin.x - metrics.height / 2 - surface.text_width(text), origin.y + metrics.ascent}, text,
                          is_bullet && item.direction == css::direction::rtl);
}

} // namespace richtext
