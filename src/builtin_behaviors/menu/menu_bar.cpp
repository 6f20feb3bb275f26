/*
 * Runs a row of items whose drop-down menus open below them. Mouse and keyboard both go through
 * set_current_item, which outside a drag closes the drop-down left behind, and which opens the
 * next one while the bar has the focus or a drag is under way. An open drop-down gets the keys
 * first, and those it refuses, such as Left, Right and Tab, move the bar's own highlight. When a
 * drop-down hides, its event can take the highlight off the item.
 */
#include "builtin_behaviors/menu/menu_bar.h"

#include "builtin_behaviors/menu/menu_items.h"
#include "view/popup/placement.h"
#include "view/view.h"

namespace behavior {
namespace {

using dom::element_state;
using view::mouse_code;
using element_handle = tool::handle<dom::element>;

void open_submenu(view::view& view, dom::element& item, input_device device, bool animate) {
    const element_handle submenu = submenu_of(&item);
    if (!submenu || is_shown_popup(submenu))
        return;
    prepare_menu(*submenu);
    // Stored before showing, so that offer_key_to_item passes keys to the drop-down from the
    // start.
    submenu->store_state(element_state::focusable);
    if (view.show_popup(*submenu, item, view::placement::below,
                        animate ? view::popup_options::animate : view::popup_options::none))
        make_first_item_current(view, *submenu, device);
}

/// `item` may be null. A drag opens the menus on its way although the bar does not have the focus.
void set_current_item(view::view& view, dom::element& bar, const element_handle& item, input_device device,
                      bool dragging = false) {
    // Giving the current item again would hide and reopen its drop-down, so on_mouse tests for
    // that first.
    if (const element_handle previous = current_menu_item(bar)) {
        previous->clear_state(view, element_state::current);
        if (dom::element* const submenu = submenu_of(previous); is_shown_popup(submenu) && !dragging)
            view.hide_popup(*submenu);
    }
    if (!item)
        return;

    item->set_state(view, element_state::current);
    post_user_event(view, &bar, *item, event_code::menu_item_active, device);
    if (dragging || bar.has_state(element_state::focus))
        open_submenu(view, *item, device, !dragging);
}

bool navigate(view::view& view, dom::element& bar, bool forward) {
    const element_handle item = neighbour_menu_item(bar, forward);
    // The focus comes before the highlight, since without a drag set_current_item opens a
    // drop-down only if the bar has the focus.
    view.set_focus(&bar);
    if (item)
        set_current_item(view, bar, item, input_device::keyboard);
    return item != nullptr;
}

} // namespace

bool menu_bar::is_focusable(dom::element& bar) {
    return !bar.attributes.contains(html::attr::disabled);
}

bool menu_bar::on_mouse(view::view& view, dom::element& bar, view::mouse_event& event) {
    const element_handle item = event.sinking() ? nullptr : menu_item_at(bar, event.target);
    const bool is_main_button = event.buttons == view::mouse_button::main;

    if (const bool dragging = event.is_dragging(mouse_code::move); dragging || event.is(mouse_code::move)) {
        if (item != current_menu_item(bar))
            set_current_item(view, bar, item, input_device::mouse, dragging);
        return false;
    }
    if (event.is(mouse_code::up)) {
        if (!is_main_button || !item || item != current_menu_item(bar))
            return false;
        // An item with a submenu did its work on the press, so its release is taken without a
        // click event.
        if (!submenu_of(item))
            post_user_event(view, &bar, *item, event_code::menu_item_click, input_device::mouse);
        return true;
    }
    if (!event.is(mouse_code::down) && !event.is(mouse_code::double_click))
        return false;

    // A press on an item whose popup is open is taken but changes nothing, so the drop-down does
    // not reopen.
    if (is_main_button && item && !item->has_state(element_state::owns_popup)) {
        view.set_focus(&bar, view::focus_reason::mouse);
        set_current_item(view, bar, item, input_device::mouse);
    }
    return true;
}

bool menu_bar::on_key(view::view& view, dom::element& bar, view::key_event& event) {
    if (event.key_state != 0)
        return false;
    const element_handle current = current_menu_item(bar);
    if (offer_key_to_item(view, current, event))
        return true;
    if (!event.is(view::key_code::down))
        return false;

    // Tab counts as forward, since it differs from Left just as Right does. With three items and
    // the last one current, either key leads to the first.
    if (event.key == VK_TAB || event.key == VK_RIGHT || event.key == VK_LEFT)
        return navigate(view, bar, event.key != VK_LEFT);
    if (!current || (event.key != VK_RETURN && event.key != VK_SPACE && event.key != VK_DOWN))
        return false;
    if (submenu_of(current)) {
        open_submenu(view, *current, input_device::keyboard, true);
        return false;
    }
    post_user_event(view, &bar, *current, event_code::menu_item_click, input_device::keyboard);
    return true;
}

bool menu_bar::on_behavior_event(view::view& view, dom::element& bar, dom::behavior_event& event) {
    const element_handle heir = event.heir();
    // The popup may be shown again by the time the event arrives; then the highlight stays. It
    // also stays on an item under the pointer.
    if (event.is(event_code::popup_hidden) && heir && !is_shown_popup(heir)) {
        dom::element* const current = current_menu_item(bar);
        if (current && heir->parent == current && !current->has_state(element_state::hover))
            current->clear_state(view, element_state::current);
    }
    if (!event.is(event_code::activation_request))
        return false;

    // A request for a disabled item, or for one outside the bar, is taken but posts no click.
    if (heir && heir->tag == html::tag::li && heir->is_descendant_of(&bar, false) && !heir->is_disabled())
        post_user_event(view, &bar, *heir, event_code::menu_item_click, input_device::keyboard);
    return true;
}

} // namespace behavior
