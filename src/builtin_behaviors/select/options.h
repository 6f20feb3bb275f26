#pragma once

// The kinds of element that a select list holds.

#include "builtin_behaviors/items.h"

namespace behavior {

/// An OPTION, or an element whose role is "option".
bool is_option(dom::element& element);

/// An option or an OPTIONS element.
bool is_option_item(dom::element& element);
bool is_enabled_option_item(dom::element& element);
bool is_selectable_option(dom::element& element);

/// A branch of a tree that is not disabled: OPTIONS, an OPTION that holds others, or the role "options".
bool is_option_group(dom::element& element);

bool is_displayed(dom::element& element);

/// The first child of a group; any other item is its own label.
dom::element& label_of(dom::element& item);

/// The typed "value" attribute; without one, the item's text.
tool::value item_value(dom::element& item);

/// The nearest item of `list` at or above `target`.
dom::element* option_item_at(dom::element& list, dom::element* target);

/// Whether a point of the view is on the item's foreground image: the glyph of a group, the check box of an option.
bool is_on_glyph(view::view& view, dom::element& item, gfx::point point);
bool is_on_check_image(view::view& view, dom::element& item, gfx::point point);

} // namespace behavior
