#pragma once

#include <span>
#include <string_view>

#include "css/values/keywords.h"
#include "tool/string.h"
#include "tool/value.h"

namespace view {
class document;
}

namespace css {

// Readers of value terms. Each answers whether it knew the term, in any case, and leaves `out` alone when it did not.

bool parse_border_style(border_style& out, const tool::value& term);
bool parse_overflow(overflow& out, const tool::value& term);
bool parse_drag_mode(drag_mode& out, const tool::value& term);
bool parse_insert_mode(insert_mode& out, const tool::value& term);
bool parse_display_model(display_model& out, const tool::value& term);
bool parse_font_style(font_style& out, const tool::value& term);
bool parse_font_weight(int& out, const tool::value& term);
bool parse_flow(flow& out, const tool::value& term);
bool parse_visibility(visibility& out, const tool::value& term);
bool parse_display(display& out, const tool::value& term);
bool parse_background_attachment(attachment& out, const tool::value& term);
bool parse_list_style_position(list_position& out, const tool::value& term);
bool parse_white_space(white_space& out, const tool::value& term);
bool parse_text_transform(text_transform& out, const tool::value& term);
bool parse_text_align(alignment& out, const tool::value& term);
bool parse_transition(transition& out, const tool::value& term);
bool parse_text_overflow(text_overflow& out, const tool::value& term);
bool parse_float_side(float_side& out, const tool::value& term);
bool parse_clear_side(clear_side& out, const tool::value& term);
bool parse_position(position& out, const tool::value& term);

/// Also takes any text of one character, as a marker of its own.
bool parse_list_style_type(list_style_type& out, const tool::value& term);

/// Accepts every word, but stores only for "ltr" and "rtl".
bool parse_direction(direction& out, const tool::value& term);

/// Unlike the others, unsets `out` for a word that it does not know.
bool parse_vertical_align(alignment& out, const tool::value& term);

/// A mode replaces `out`; a modifier adds its flag when it fits the mode that `out` holds.
bool parse_background_repeat(background_repeat& out, const tool::value& term);

/// Reads all the terms of a declaration.
bool parse_text_decoration(text_decoration& out, std::span<const tool::value> terms);

/// A url() term is loaded through `document`, and refused without one. `referrer` is the sheet that names it.
bool parse_cursor(cursor& out, const tool::value& term, view::document* document, std::string_view referrer = {});

/// A percentage up to 100, "auto", "always" or "avoid".
bool parse_page_break(int& out, const tool::value& term);

// Writers. A code without a keyword gives the empty text.

tool::ustring border_style_to_text(border_style code);
tool::ustring overflow_to_text(overflow code);
tool::ustring drag_mode_to_text(drag_mode code);
tool::ustring insert_mode_to_text(insert_mode code);
tool::ustring cursor_to_text(cursor code);
tool::ustring background_repeat_to_text(background_repeat code);
tool::ustring list_style_type_to_text(list_style_type code);
tool::ustring font_style_to_text(font_style code);
tool::ustring flow_to_text(flow code);
tool::ustring visibility_to_text(visibility code);
tool::ustring display_to_text(display code);
tool::ustring attachment_to_text(attachment code);
tool::ustring list_position_to_text(list_position code);
tool::ustring text_decoration_to_text(text_decoration code);
tool::ustring white_space_to_text(white_space code);
tool::ustring text_transform_to_text(text_transform code);
tool::ustring transition_to_text(transition code);
tool::ustring text_overflow_to_text(text_overflow code);
tool::ustring float_side_to_text(float_side code);
tool::ustring clear_side_to_text(clear_side code);
tool::ustring position_to_text(position code);
tool::ustring alignment_to_text(alignment code);

/// Decimal; empty for `int_unset`.
tool::ustring int_to_text(int number);

// Readers of alignment attributes. An unknown text gives `alignment::unset`.

/// Any horizontal or vertical alignment.
void parse_alignment_text(alignment& out, std::string_view text);
void parse_alignment_wtext(alignment& out, std::wstring_view text);

/// Left, center, right, justify or inherit.
void parse_halign_text(alignment& out, std::string_view text);
void parse_halign_wtext(alignment& out, std::wstring_view text);

/// Top, middle (also written "center") or bottom.
void parse_valign_text(alignment& out, std::string_view text);
void parse_valign_wtext(alignment& out, std::wstring_view text);

} // namespace css
