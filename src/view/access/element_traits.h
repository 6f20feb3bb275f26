#pragma once

// What an element is, to an accessibility client.

#include "dom/element.h"

namespace view {

/// A ROLE_SYSTEM value.
long accessible_role(dom::element& element);

/// STATE_SYSTEM bits.
long accessible_state(dom::element& element);

/// Whether the element is a password field or lies within one. Its text is given to no client.
bool is_secret(dom::element& element);

/// Whether the element is the button that drops a combo box's list down: a part of the combo box, which answers for
/// it, and no object of its own.
bool is_combo_box_arrow(dom::element& element);

/// Whether the element is no control, or a frame: such an element is named by its attributes alone.
bool is_plain_element(dom::element& element);

std::optional<tool::ustring> accessible_name(dom::element& element);
/// Whether an element is named by the text that it holds, whatever markup holds that text: a link, a button, an item,
/// a cell, a tab or a label is one thing that a reader hears by its words.
bool is_named_by_text(dom::element& element);
/// All the text of an element that is no control and that clients hear by its words, such as a link, a list item or a
/// cell; none for others, and where the text is empty.
std::optional<tool::ustring> name_by_text(dom::element& element);
std::optional<tool::ustring> accessible_value(dom::element& element);

/// A child of a text block as clients see it: an inline element, or the text between two of them.
struct text_piece {
    dom::element* element = nullptr;
    gfx::span positions; ///< Of the text, when there is no element. It begins with no white space.
};

/// Hidden elements are left out, and do not end a run of text.
std::vector<text_piece> text_pieces(dom::element& container);

/// The piece of text (not an element) whose characters lie under a point of the view.
std::optional<text_piece> text_piece_at(dom::element& container, gfx::point point);

/// The box in the view around the letters at these positions (white space left out); the block's border box where it
/// shows none of them.
gfx::rect text_box_in_view(dom::element& container, gfx::span positions);

/// The characters at these positions, without white space at their end.
tool::ustring text_at(const dom::element& container, gfx::span positions);

} // namespace view
