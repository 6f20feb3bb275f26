#pragma once

// Readers of the declarations that fill several fields. Terms that fit no field are passed over.

#include "css/properties/declaration.h"

namespace css {

/// Inherit, the name of a system font, or: weight and style, size [[line height] family].
void parse_font_shorthand(dom::style& style, const declaration& source);

// The terms of these may come in any order.

/// An image, an attachment, up to four corner colours, a position and a repeat.
void parse_background_shorthand(dom::style& style, const declaration& source);
/// As the background, but a colour is that of the text.
void parse_foreground_shorthand(dom::style& style, const declaration& source);
/// A style, a width and a colour.
void parse_border_shorthand(dom::style& style, dom::side side, term_list terms);
/// Reads into the left side, and makes the others copies of it.
void parse_all_borders_shorthand(dom::style& style, const declaration& source);
/// A style, a colour, and a width that an offset may follow.
void parse_outline_shorthand(dom::style& style, const declaration& source);
/// An image, a position and a type.
void parse_list_style(dom::style& style, const declaration& source);

/// One code for both axes; a refused term unsets both.
void parse_overflow_shorthand(dom::style& style, const declaration& source);
/// One length for both axes, or one for each.
void parse_outline_shift(dom::style& style, const declaration& source);
/// A url() or a selector, each of which leaves the other alone; or none, which overrides both.
void parse_context_menu(dom::style& style, const declaration& source);

} // namespace css
