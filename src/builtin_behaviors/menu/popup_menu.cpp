/*
 * Lets an element open a popup menu by mouse, key, press event or click call, and turns such an
 * element into a selector with a caption. The paths meet in show_popup, which finds the popup,
 * prepares it and sets a highlight if the preparation left none. With the mouse the popup opens on
 * release, and press_while_open_ carries over from the press whether a popup was open then. In the
 * selector the value attribute holds the choice; a menu_item_click copies the item's value and
 * content to the selector and posts state_changed.
 */
#include "builtin_behaviors/menu/popup_menu.h"

#include "builtin_behaviors/menu/menu.h"
#include "builtin_behaviors/menu/menu_items.h"
#include "dom/behavior/method_call.h"
#include "view/element_search.h"
#include "view/popup/placement.h"
#include "view/view.h"

namespace behavior {
namespace {

using dom::element_state;
using view::mouse_code;
using element_handle = tool::handle<dom::element>;

constexpr std::pair<std::string_view, unsigned> alignments[] = {
    {"left", view::placement::to_left},
    {"right", view::placement::to_right},
    {"top", view::placement::above},
};

// Names match in any case, so "TOP" gives above. A missing style or a name outside the table, such
// as "bottom", gives below.
unsigned placement_for(dom::element& owner) {
    const tool::ustring wanted = owner.style_attribute("-align-popup").value_or(tool::ustring());
    for (const auto& [name, placement] : alignments) {
        if (tool::equals_ignore_case(wanted.view(), name))
            return placement;
    }
    return view::placement::below;
}

// ---- The selector's caption ----

dom::element* caption_of(const dom::element& selector) {
    dom::element* const first = selector.child_at(0);
    return first && first->tag == html::tag::caption ? first : nullptr;
}

void choose(dom::element& selector, dom::element& caption, dom::element& item) {
    selector.attributes.set(html::attr::value, item.attributes.get(html::attr::value));
    show_content_of(item, caption);
    selector.request_update(true);
}

} // namespace

// ---- The popup menu ----

element_handle popup_menu::find_popup(dom::element& owner) {
    // A popup found from the owner wins, and the "menu" attribute is then not read. Otherwise the
    // attribute is a selector applied to the document.
    if (dom::element* const inner = view::find_relative_element(&owner, L"popup,menu"))
        return inner;
    const tool::ustring path = owner.attributes.get(html::attribute_atom("menu"));
    return path.empty() ? nullptr : view::find_relative_element(owner.document(), path);
}

void popup_menu::prepare_popup(dom::element&, dom::element& popup) {
    prepare_menu(popup);
}

void popup_menu::show_popup(view::view& view, dom::element& owner, input_device device) {
    const element_handle popup = find_popup(owner);
    if (!popup || is_shown_popup(popup))
        return;
    prepare_popup(owner, *popup);
    // The selector's preparation can leave its chosen item current, and the default highlight for
    // the device must not replace it.
    if (view.show_popup(*popup, owner, placement_for(owner), view::popup_options::animate) &&
        !current_menu_item(*popup))
        make_first_item_current(view, *popup, device);
}

bool popup_menu::on_mouse(view::view& view, dom::element& owner, view::mouse_event& event) {
    if (event.is(mouse_code::wheel))
        return true;
    if (event.is(mouse_code::leave)) {
        // Without the pressed state a later release does not open the popup.
        owner.erase_state(element_state::pressed);
    } else if (event.is_dragging(mouse_code::enter) && event.dragged && !owner.has_state(element_state::owns_popup)) {
        if (const element_handle popup = find_popup(owner); popup && popup->accepts_drop_of(view, *event.dragged)) {
            show_popup(view, owner, input_device::mouse);
            view.flush();
        }
    }
    return event.buttons == view::mouse_button::main && on_main_button(view, owner, event);
}

/// The element itself keeps its hover, active and pressed states while the button is held.
bool popup_menu::on_main_button(view::view& view, dom::element& owner, view::mouse_event& event) {
    const bool is_press = event.is(mouse_code::down) || event.is(mouse_code::double_click);
    if (event.is(mouse_code::move)) {
        // A press that closed the popup and then left the element no longer holds its release back.
        if (!owner.has_state(element_state::owns_popup) && !owner.covers_point(view, event.document_position))
            press_while_open_ = false;
        return false;
    }
    if (!is_press && !event.is(mouse_code::up))
        return false;
    view.refresh_element_area(owner);
    // The capture brings the release here even if the pointer has left the owner; the hover test
    // below keeps it from opening the popup then.
    if (is_press)
        view.set_capture_element(&owner);
    const element_handle popup = find_popup(owner);
    // Events from inside the popup are left to its own handlers, as the popup may lie inside the
    // owner.
    if (lies_in(event.target, popup))
        return false;

    if (is_press) {
        // A press on an owner with an open popup closes it, and the flag stops the release of the
        // same click from opening it again. With the popup closed, the flag is false and the
        // release opens it.
        press_while_open_ = owner.has_state(element_state::owns_popup);
        if (press_while_open_ && is_shown_popup(popup))
            view.hide_popup(*popup);
        return true;
    }
    if (press_while_open_ || !owner.has_state(element_state::pressed) || !owner.has_state(element_state::hover))
        return false;
    owner.erase_state(element_state::pressed);
    show_popup(view, owner, input_device::mouse);
    return true;
}

bool popup_menu::on_key(view::view& view, dom::element& owner, view::key_event& event) {
    const element_handle popup = event.key_state == 0 ? find_popup(owner) : nullptr;
    if (!popup)
        return false;

    // Taking the keys while they sink keeps them from a button behaviour of the same element.
    const bool opens = event.is_sinking(view::key_code::down) &&
                       (event.key == VK_RETURN || event.key == VK_SPACE || event.key == VK_DOWN);
    // The opening keys go to a shown popup too; other keys reach it only if it is marked as
    // focusable.
    if (is_shown_popup(popup))
        return (opens || popup->has_state(element_state::focusable)) && popup->on_key(view, event);
    if (opens)
        show_popup(view, owner, input_device::keyboard);
    return opens;
}

bool popup_menu::on_focus(view::view& view, dom::element& owner, view::focus_event& event) {
    const element_handle popup = event.code() == view::focus_code::lost ? find_popup(owner) : nullptr;
    // Focus moving into the popup leaves it open; focus going nowhere closes it, since lies_in is
    // false for null.
    if (is_shown_popup(popup) && !lies_in(event.target, popup)) {
        view.hide_popup(*popup);
        view.stop_element_timer(*popup, popup_timer);
    }
    return false;
}

bool popup_menu::on_behavior_event(view::view& view, dom::element& owner, dom::behavior_event& event) {
    if (event.is(event_code::menu_item_click))
        view.set_focus(&owner);
    // A press whose heir is another element, such as a button inside the popup, does not open it.
    if (!event.is(event_code::press) || event.heir() != &owner)
        return false;
    show_popup(view, owner, input_device::keyboard);
    return true;
}

bool popup_menu::on_method_call(view::view& view, dom::element& owner, method_call& call) {
    if (call.kind != method_kind::click)
        return false;
    // A call from code opens the popup as the keyboard does, with the first item highlighted if
    // none is current.
    show_popup(view, owner, input_device::keyboard);
    return true;
}

// ---- The popup selector ----

void popup_selector::on_attached(view::view&, dom::element& owner) {
    // An existing caption keeps its content, and attaching again does not insert a second one.
    if (caption_of(owner))
        return;
    owner.child_list_insert(*tool::make_handle<dom::block>(&owner, html::tag::caption), 0);
    if (const tool::ustring value = owner.attributes.get(html::attr::value); !value.empty())
        choose_by_value(owner, value);
}

void popup_selector::choose_by_value(dom::element& owner, const tool::ustring& value) {
    const element_handle popup = find_popup(owner), caption = caption_of(owner);
    if (!popup || !caption)
        return;

    // Whether an item counts must not depend on the selector being disabled as a whole.
    const auto has_value = [&](dom::element& node) {
        return node.attributes.get(html::attr::value) == value && has_menu_item_form(node) &&
               !node.has_state(element_state::disabled);
    };
    // Without a match the old value and caption stay. With several matches the first in document
    // order is taken.
    if (const element_handle item = find_item(*popup, has_value))
        choose(owner, *caption, *item);
}

/// Being synthetic gives the popup the look and the behaviour of a menu.
void popup_selector::prepare_popup(dom::element& owner, dom::element& popup) {
    popup.store_state(element_state::synthetic);
    const tool::ustring value = owner.attributes.get(html::attr::value);
    // No test shuts out submenus here, so their items are marked too.
    for (const auto& item : collect_items(popup, is_shown_menu_item)) {
        item->erase_state(element_state::current | element_state::checked);
        // An empty value would otherwise match items whose own value is empty.
        if (!value.empty() && item->attributes.get(html::attr::value) == value)
            item->store_state(element_state::current | element_state::checked);
    }
}

bool popup_selector::on_behavior_event(view::view& view, dom::element& owner, dom::behavior_event& event) {
    const element_handle popup = event.is(event_code::popup_shown) ? find_popup(owner) : nullptr;
    // The chosen item may lie outside the visible part of a long list.
    if (dom::element* const current = popup ? view::find_relative_element(popup, L":current") : nullptr)
        view.scroll_to_element(*current, false, dom::scroll_mode::refresh);
    if (!event.is(event_code::menu_item_click))
        return false;

    const element_handle caption = caption_of(owner), item = event.heir();
    // An item without a value is not chosen and causes no state_changed, yet its click is still
    // taken.
    if (caption && event.source && item && !item->attributes.get(html::attr::value).empty()) {
        choose(owner, *caption, *item);
        view.post_behavior_event({&owner, &owner, event_code::state_changed, event.reason});
    }
    return true;
}

bool popup_selector::get_value(dom::element& owner, tool::value& value) {
    value = tool::value::from_text(owner.attributes.get(html::attr::value));
    return true;
}

/// A value that no item has is taken and dropped, since the element would store it.
bool popup_selector::set_value(dom::element& owner, const tool::value& value) {
    // Unlike a choice by the user, this posts no state_changed.
    choose_by_value(owner, value.to_text());
    return true;
}

} // namespace behavior
