/*
 * Runs a vertical menu and the cascade of submenus that opens from it. Mouse and key handlers both
 * move the highlight through set_current_item, which starts the close timer on a submenu left
 * behind; moving the pointer also starts the open timer on the menu itself, and on_timer finishes
 * both. A key goes inward first, to the submenu that holds the keys, and what that refuses is
 * handled one menu further out. Choosing an item posts the click and then closes the shown menus
 * from the inside outwards.
 */
#include "builtin_behaviors/menu/menu.h"

#include "builtin_behaviors/menu/menu_items.h"
#include "view/element_search.h"
#include "view/popup/placement.h"
#include "view/view.h"

namespace behavior {
namespace {

using dom::element_state;
using view::mouse_code;
using element_handle = tool::handle<dom::element>;

// These ids must differ from popup_timer, which is 0 and may run on the same element.
constexpr int close_timer = 1; ///< Runs on a submenu whose item lost the highlight.
constexpr int open_timer = 2;  ///< Runs on a menu whose highlighted item has a closed submenu.
constexpr unsigned close_delay = 400, open_delay = 50;

/// Null when the item has no submenu, or shows it already.
dom::element* closed_submenu_of(const dom::element* item) {
    dom::element* const submenu = submenu_of(item);
    return is_shown_popup(submenu) ? nullptr : submenu;
}

bool open_submenu(view::view& view, dom::element* item) {
    const element_handle anchor = item, submenu = closed_submenu_of(item);
    if (!submenu)
        return false;
    prepare_menu(*submenu);
    // A submenu opened by the pointer shows without taking keys; enter_submenu stores this state
    // again when the keyboard moves in.
    submenu->erase_state(element_state::focusable);
    return view.show_popup(*submenu, *anchor, view::placement::to_right, view::popup_options::none);
}

// False for a menu that is not shown leaves the key to others. Left gets to the menu that owns the
// submenu because the submenu itself, with nothing open below its current item, refuses it.
bool close_by_key(view::view& view, dom::element* menu) {
    if (!is_shown_popup(menu))
        return false;
    menu->erase_state(element_state::focusable);
    view.hide_popup(*menu);
    return true;
}

/// Closes the cascade from `innermost` outwards, as far as it consists of menus.
void close_enclosing_menus(view::view& view, dom::element& innermost) {
    for (element_handle node = &innermost; node;) {
        // The parent is read first, so the walk does not depend on where hiding leaves the node.
        const element_handle outer = node->parent;
        if (is_shown_popup(node)) {
            if (!node->find_behavior("menu"))
                return;
            view.hide_popup(*node);
            view.stop_element_timer(*node, popup_timer);
        }
        node = outer;
    }
}

/// Moves the highlight; `item` may be null. A submenu that is left behind closes after a delay.
void set_current_item(view::view& view, dom::element& menu, const element_handle& item) {
    const element_handle previous = current_menu_item(menu);
    // Repeated moves over one item end here, so they post no further events and restart no close
    // timer.
    if (item == previous)
        return;
    if (previous) {
        if (dom::element* const submenu = submenu_of(previous); is_shown_popup(submenu))
            view.start_element_timer(*submenu, close_delay, close_timer);
        previous->clear_state(view, element_state::current);
    }

    if (item) {
        view.scroll_to_element(*item, false, dom::scroll_mode::plain);
        item->set_state(view, element_state::current);
        post_user_event(view, &menu, *item, event_code::menu_item_active, input_device::mouse);
    } else if (const dom::element* anchor = view.popup_anchor(menu);
               anchor && !anchor->has_state(element_state::current)) {
        // Keys are aimed at what is current, and still have to reach a cascade that has no highlight.
        menu.store_state(element_state::current);
    }
}

bool navigate(view::view& view, dom::element& menu, bool forward) {
    const element_handle item = neighbour_menu_item(menu, forward);
    if (!item)
        return false;
    set_current_item(view, menu, item);
    // An item without a submenu can hold a focusable element, an input say, which then gets the
    // focus.
    if (dom::element* const input = submenu_of(item) ? nullptr : view::find_relative_element(item, L":focusable"))
        view.set_focus(input);
    return true;
}

void activate_item(view::view& view, dom::element& menu, const element_handle& item, input_device device) {
    // A null item passes through open_submenu without effect.
    if (!item || submenu_of(item)) {
        open_submenu(view, item);
        return;
    }
    // The anchor is the source of the click, so it is looked up while the menu is still shown.
    const element_handle anchor = view.popup_anchor(menu);
    set_current_item(view, menu, nullptr);
    post_user_event(view, anchor, *item, event_code::menu_item_click, device);
    if (item->parent && item->parent != &menu)
        view.hide_popup(*item->parent);
    close_enclosing_menus(view, menu);
}

/// Opens the item's submenu if need be, and hands it the keys with its first item highlighted.
bool enter_submenu(view::view& view, dom::element* item, view::key_event event) {
    const element_handle submenu = submenu_of(item);
    open_submenu(view, item);
    // A submenu that has the keys was offered this one already and refused it. False passes it on
    // outwards, which lets Right reach a menu bar and move to its next item.
    if (!is_shown_popup(submenu) || submenu->has_state(element_state::focusable))
        return false;
    submenu->store_state(element_state::focusable);
    // The event is a copy, so the caller's key stays Right while the submenu navigates as for
    // Down, from no highlight to its first item.
    event.key = VK_DOWN;
    return submenu->on_key(view, event);
}

} // namespace

bool menu::is_focusable(dom::element& element) {
    return !element.attributes.contains(html::attr::disabled);
}

bool menu::on_mouse(view::view& view, dom::element& element, view::mouse_event& event) {
    const element_handle item = event.sinking() ? nullptr : menu_item_at(element, event.target);
    const bool is_main_button = event.buttons == view::mouse_button::main;

    if (event.is(mouse_code::enter)) {
        view.stop_element_timer(element, close_timer);
    } else if (event.is(mouse_code::leave)) {
        set_current_item(view, element, nullptr);
        view.stop_element_timer(element, open_timer);
    } else if (event.is(mouse_code::move)) {
        set_current_item(view, element, item);
        if (closed_submenu_of(item))
            view.start_element_timer(element, open_delay, open_timer);
        else
            view.stop_element_timer(element, open_timer);
    } else if (event.is(mouse_code::up) && is_main_button) {
        // The release counts on the highlighted item. With no item and no highlight both are null,
        // so the release is taken but activates nothing.
        const bool is_chosen = item == current_menu_item(element);
        if (is_chosen)
            activate_item(view, element, item, input_device::mouse);
        else
            set_current_item(view, element, nullptr);
        return is_chosen;
    } else if (event.is(mouse_code::down) || event.is(mouse_code::double_click)) {
        if (is_main_button && item)
            set_current_item(view, element, item);
        return true;
    } else if (event.is_dragging(mouse_code::leave) && event.dragged && is_shown_popup(&element)) {
        view.popup_hidden(element);
    }
    return false;
}

bool menu::on_timer(view::view& view, dom::element& element, int timer_id) {
    if (!is_shown_popup(&element))
        return false;
    if (timer_id == open_timer)
        return open_submenu(view, current_menu_item(element));
    if (timer_id != close_timer || element.has_state(element_state::hover))
        return false;
    // The parent is the item that holds this submenu; if the highlight is back on it, the submenu
    // stays.
    if (element.parent && element.parent->has_state(element_state::current))
        return true;
    view.hide_popup(element);
    return false;
}

bool menu::on_focus(view::view& view, dom::element& element, view::focus_event& event) {
    if (event.code() == view::focus_code::lost && is_shown_popup(&element) &&
        !(event.target && event.target->is_inside(view, &element, true)))
        view.popup_hidden(element);
    return false;
}

bool menu::on_key(view::view& view, dom::element& element, view::key_event& event) {
    if (event.key_state != 0)
        return false;
    const element_handle current = current_menu_item(element);
    // The offer comes before the test for key-down, so the inner element also sees the other key
    // events.
    if (offer_key_to_item(view, current, event))
        return true;
    if (!event.is(view::key_code::down))
        return false;

    switch (event.key) {
    case VK_RETURN: activate_item(view, element, current, input_device::keyboard); return true;
    case VK_ESCAPE: return close_by_key(view, &element);
    case VK_LEFT: return close_by_key(view, submenu_of(current));
    case VK_RIGHT: return enter_submenu(view, current, event);
    case VK_UP:
    case VK_DOWN: return navigate(view, element, event.key == VK_DOWN);
    default: return false;
    }
}

} // namespace behavior
