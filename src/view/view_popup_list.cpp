// What the view knows from its list of shown popups. Showing and placing them is in "popup/".

#include "view/view.h"

#include <ranges>

namespace view {

dom::element* view::popup_anchor(const dom::element& popup) const {
    for (const popup_record& record : popups | std::views::reverse) {
        if (record.popup.get() == &popup)
            return record.anchor;
    }
    return nullptr;
}

dom::element* view::popup_of(const dom::element& anchor) const {
    for (const popup_record& record : popups | std::views::reverse) {
        if (record.anchor.get() == &anchor)
            return record.popup;
    }
    return nullptr;
}

bool view::may_hide_popup(const dom::element& popup) const {
    dom::element* const holder = keys_holder();
    if (popup.has_flag(dom::element_flags::left_view) || !holder || !holder->is_descendant_of(&popup, true))
        return true;
    return may_move_focus(holder, popup_anchor(popup));
}

bool view::popup_hidden(dom::element& popup) {
    return may_hide_popup(popup) && withdraw_popup(popup);
}

bool view::withdraw_popup(dom::element& popup) {
    popup.erase_state(dom::element_state::popup);
    return true;
}

void view::hide_popups_if(const std::function<bool(const popup_record&)>& is_to_hide) {
    // Hiding one popup may hide others.
    const std::vector<popup_record> shown = popups;
    for (const popup_record& record : shown | std::views::reverse) {
        if (popup_anchor(*record.popup) && is_to_hide(record))
            popup_hidden(*record.popup);
    }
}

void view::close_popups_outside(dom::element* element) {
    hide_popups_if(
        [&](const popup_record& record) { return !element || !element->is_inside(*this, record.popup, true); });
}

void view::hide_popups_within(const dom::element& root) {
    hide_popups_if([&](const popup_record& record) { return record.popup->is_descendant_of(&root, true); });
}

bool view::hide_popup(dom::element& element) {
    const tool::handle<dom::element> held = &element;
    hide_popups_if([&](const popup_record& record) {
        return !element.is_inside(*this, record.popup, true) && record.anchor->is_inside(*this, &element, true);
    });
    if (element.has_state(dom::element_state::popup) && !popup_hidden(element) &&
        element.has_state(dom::element_state::popup))
        return false;
    element.erase_state(dom::element_state::popup);
    return true;
}

} // namespace view
