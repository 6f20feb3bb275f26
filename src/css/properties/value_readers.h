#pragma once

// Readers of the declarations that fill one field, or one field for each side, with more than a plain keyword, length
// or colour. A term that a reader refuses leaves its field alone, unless the comment says otherwise.

#include <array>

#include "css/properties/declaration.h"

namespace css {

// One to four terms, clockwise from the top. A missing side becomes a copy of the opposite one, or of the top.

/// With a single term, copies nothing when it is refused.
void read_side_lengths(dom::sides<length>& out, const declaration& source);
/// With a single term, copies the left side even when it is refused.
void read_side_lengths_always(dom::sides<length>& out, const declaration& source);
void read_side_colors(dom::sides<color>& out, const declaration& source);
/// Only the first term counts, for all sides.
void read_side_styles(dom::sides<border_style>& out, const declaration& source);
/// Three terms, or more than four, set only the left side.
void read_offsets(dom::sides<length>& out, const declaration& source);

/// Four colours, or one for all corners.
void read_corner_colors(std::array<color, 4>& out, const declaration& source);

/// A length, or one of left, top, center, right and bottom as a percentage.
bool parse_position_component(length& out, const tool::value& term);
/// Horizontal and then vertical, unless the words say the reverse.
void parse_position_pair(dom::sides<length>& out, const tool::value& first, const tool::value& second);
/// The first term of a position. Until a second follows, the image is centred vertically.
void start_position(dom::sides<length>& out, const length& left);

void read_position(dom::image_layer::offsets& out, const declaration& source);
void read_size(dom::image_layer::dimensions& out, const declaration& source);
void read_repeat(background_repeat& out, const declaration& source);
/// A url(), or none for the image that draws nothing.
void read_image(dom::image_ref& out, const declaration& source);

void read_cursor(cursor& out, const declaration& source);
void read_text_decoration(text_decoration& out, const declaration& source);
/// A fraction from 0 to 1.
void read_opacity(int& out, const declaration& source);
/// A term that is no number gives 0.
void read_z_index(int& out, const declaration& source);

// Texts, which are interned.

void read_font_family(tool::string& out, const declaration& source);
void read_role(tool::ustring& out, const declaration& source);
/// None unsets these two.
void read_set_name(tool::string& out, const declaration& source);
void read_content(tool::ustring& out, const declaration& source);
/// These two keep none as a text, so that it overrides an earlier rule.
/// The names, and who declared them.
void read_behavior_list(dom::style& style, const declaration& source);
void read_accept_drop(tool::string& out, const declaration& source);

} // namespace css
