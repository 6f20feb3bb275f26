/*
 * Finds the font for a style on first use and keeps it in the style, so later changes to the
 * family, size, weight or slant have no effect while style.font is set.
 */
#include "css/cascade/style_font.h"

#include "dom/style.h"
#include "gfx/font.h"
#include "view/view.h"

namespace css {

gfx::font* style_font(view::view& view, const dom::style& style) {
    constexpr int millipoints_per_decipoint = 100;
    if (!style.font) {
        const dom::style& defaults = view.default_style();
        const tool::string& family = style.font_family.empty() ? defaults.font_family : style.font_family;
        // In thousandths of a point, while the cache is asked in tenths: 12000 becomes 120.
        const length& size = style.font_size.is_set() ? style.font_size : defaults.font_size;
        const bool bold = style.font_weight >= font_weight_bold;
        const bool italic = or_default(style.font_style) != font_style::normal;
        style.font = gfx::font_cache::get_font(family, size.value / millipoints_per_decipoint, bold, italic);
    }
    return style.font;
}

} // namespace css
