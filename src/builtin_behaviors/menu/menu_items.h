#pragma once

// The items of menus and menu bars. Their whole state is in the elements: `current` is the highlight, `popup` marks a
// shown menu, and a stored `focusable` marks the submenu that is given the keys.

#include "builtin_behaviors/items.h"

namespace behavior {

/// An LI, an OPTION of a MENU, or an element whose role is "menu-item".
bool has_menu_item_form(dom::element& element);

/// The same, and not disabled.
bool is_menu_item(dom::element& element);
bool is_shown_menu_item(dom::element& element);

/// False for null.
bool is_shown_popup(const dom::element* popup);

/// The first MENU child; null for none, and for no item.
dom::element* submenu_of(const dom::element* item);

// These see the shown items of the menu itself, not those of its submenus.

dom::element* current_menu_item(dom::element& menu);
dom::element* menu_item_at(dom::element& menu, dom::element* target);

/// The item after or before the current one, round the ends.
dom::element* neighbour_menu_item(dom::element& menu, bool forward);

/// Takes the highlight off the items, and marks those that have a submenu with the attribute "popup".
void prepare_menu(dom::element& menu);

/// The keyboard opens a popup with its first item highlighted, the mouse with none.
void make_first_item_current(view::view& view, dom::element& popup, input_device device);

/// Offers a key to the submenu that is given the keys, or to a current item that has no submenu.
bool offer_key_to_item(view::view& view, dom::element* current, view::key_event& event);

} // namespace behavior
