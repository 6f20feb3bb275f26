/*
 * Decides what counts as an item of a menu, and which one is current, under a target or next in
 * turn. Searches for the current item and its neighbours stop at nested MENU elements, so a menu
 * deals with its own level. The answers are read from the tree at each call.
 */
#include "builtin_behaviors/menu/menu_items.h"

#include <algorithm>

namespace behavior {
namespace {

using dom::element_state;

bool is_menu(const dom::element* element) {
    return element && element->tag == html::tag::menu;
}

bool is_no_menu(dom::element& element) {
    return !is_menu(&element);
}

dom::element_list items_of(dom::element& menu) {
    return collect_items(menu, is_shown_menu_item, is_no_menu);
}

} // namespace

bool has_menu_item_form(dom::element& element) {
    // An OPTION counts by its tag right under a MENU; a deeper one needs the role.
    return element.tag == html::tag::li || (element.tag == html::tag::option && is_menu(element.parent)) ||
           dom::is_role(element_role(element).view(), "menu-item");
}

bool is_menu_item(dom::element& element) {
    return has_menu_item_form(element) && !element.is_disabled();
}

bool is_shown_menu_item(dom::element& element) {
    return is_menu_item(element) && element.is_visible();
}

bool is_shown_popup(const dom::element* popup) {
    return popup && popup->has_state(element_state::popup);
}

dom::element* submenu_of(const dom::element* item) {
    if (!item)
        return nullptr;
    const auto found = std::ranges::find_if(item->children, is_menu);
    return found == item->children.end() ? nullptr : found->get();
}

dom::element* current_menu_item(dom::element& menu) {
    const auto is_current = [](dom::element& node) {
        return node.has_state(element_state::current) && is_shown_menu_item(node);
    };
    return find_item(menu, is_current, is_no_menu);
}

dom::element* menu_item_at(dom::element& menu, dom::element* target) {
    dom::element* item = nullptr;
    for (; target && target != &menu; target = target->parent) {
        // Crossing a submenu's MENU on the way up drops the item found inside it, so a target in a
        // drop-down yields the outer item that holds the drop-down.
        if (is_menu(target))
            item = nullptr;
        else if (!item && is_shown_menu_item(*target))
            item = target;
    }
    return target ? item : nullptr;
}

dom::element* neighbour_menu_item(dom::element& menu, bool forward) {
    const dom::element_list items = items_of(menu);
    if (items.empty())
        return nullptr;
    const int place = items.index_of(current_menu_item(menu));
    // With three items, forward from 2 gives 3 % 3 = 0, and back from 0 gives 3 - 1 = 2. A place
    // of -1 would also give 0 and 2.
    return items[forward ? (place + 1) % items.size() : (place > 0 ? place : items.size()) - 1];
}

void prepare_menu(dom::element& menu) {
    for (const auto& item : items_of(menu)) {
        item->erase_state(element_state::current);
        const bool has_submenu = submenu_of(item) != nullptr;
        if (has_submenu == item->attributes.contains(html::attr::popup))
            continue;
        if (has_submenu)
            item->set_attribute(html::attr::popup, {});
        else
            item->remove_attribute(html::attr::popup);
    }
}

void make_first_item_current(view::view& view, dom::element& popup, input_device device) {
    // With the mouse, or without an enabled item, the popup itself takes the state;
    // current_menu_item does not report it, as the search leaves out the root.
    dom::element* const first = device == input_device::keyboard ? find_item(popup, is_menu_item) : nullptr;
    (first ? *first : popup).set_state(view, element_state::current);
}

bool offer_key_to_item(view::view& view, dom::element* current, view::key_event& event) {
    // An item with a submenu is not offered the key itself, even while the submenu is closed.
    if (dom::element* const submenu = submenu_of(current))
        return is_shown_popup(submenu) && submenu->has_state(element_state::focusable) && submenu->on_key(view, event);
    return current && current->on_key(view, event);
}

} // namespace behavior
