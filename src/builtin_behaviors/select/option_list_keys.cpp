// Moving through a list with the keyboard.

#include "builtin_behaviors/select/option_list.h"

#include "view/view.h"

#include <algorithm>

namespace behavior {
namespace {

using enum dom::element_state;

wchar_t upper_case(wchar_t unit) {
    CharUpperBuffW(&unit, 1);
    return unit;
}

/// 0 when the element holds no text.
wchar_t first_character(const dom::element& element) {
    // Text and child elements are searched in order, and each child is searched in depth, so the
    // letter may come from deep inside a label. A child without text yields 0, and the search goes
    // on behind it.
    for (int offset = 0; offset <= element.last_position(); ++offset) {
        if (element.is_char_position(offset))
            return element.char_at(offset);
        const dom::element* const child = element.child_at_position(offset);
        if (const wchar_t unit = child ? first_character(*child) : 0)
            return unit;
    }
    return 0;
}

bool can_open(dom::element& item) {
    // The first child of a group is its label, so a group with a single child has nothing to show
    // or hide.
    return item.child_count() > 1 && is_option_group(item);
}

} // namespace

bool option_list::move_by_key(int key, bool shift) {
    // Left closes and Right opens; in a list with the rtl state the two change places.
    if (key == VK_LEFT || key == VK_RIGHT)
        return (key == VK_LEFT) != list_->has_state(rtl) ? close_or_leave_group() : open_or_enter_group();

    const tool::handle<dom::element> target = target_of_key(key);
    if (!target)
        return false;
    // In a list with checks, plain movement leaves the checks alone. Shift makes a range in every
    // kind of list but the single one, where it changes nothing.
    selection_mode mode = kind() == selection_kind::checks ? selection_mode::cursor : selection_mode::single;
    if (shift && kind() != selection_kind::single)
        mode = selection_mode::range;
    select_item(*target, mode, false, key != VK_UP && key != VK_DOWN);
    post(*target, event_code::selection_changed, input_device::keyboard);
    return true;
}

dom::element* option_list::target_of_key(int key) const {
    if (key < VK_PRIOR || key > VK_DOWN)
        return nullptr;
    const dom::element_list items = collect_items(*list_, is_enabled_option_item, reachable());
    if (items.empty())
        return nullptr;

    // A list that has not had the focus has no cursor yet, and moves on from its selection.
    dom::element* const cursor = current_item();
    // current_item falls back to the first item even when that is neither current nor checked. The
    // place is then -1, so that Down takes the first item instead of the second, and Up takes the
    // last.
    const int place = cursor && cursor->has_state(current | checked) ? items.index_of(cursor) : -1;
    const int last = items.size() - 1;
    switch (key) {
    case VK_HOME: return items[0];
    case VK_END: return items[last];
    case VK_UP: return items[place < 0 ? last : std::max(place - 1, 0)];
    case VK_DOWN: return items[std::min(place + 1, last)];
    // Only the page keys get here. They need an item to start from, and a height above zero
    // because target_of_page divides by it.
    default: return place < 0 || list_->height() <= 0 ? nullptr : target_of_page(items, *cursor, key == VK_NEXT);
    }
}

/// The last item, in the direction of the move, that lies within the page next to that of the current item.
dom::element* option_list::target_of_page(dom::element_list items, dom::element& cursor, bool down) const {
    const int page = list_->height();
    // With a page of 100 and the cursor's top at 250, the limit is 400 going down and 100 going
    // up.
    const int limit = (box_of(cursor).top / page + (down ? 2 : -1)) * page;
    if (!down)
        std::ranges::reverse(items);

    dom::element* within = nullptr;
    for (const auto& item : items) {
        // Going down, a group is measured by its label, since its own box can also take in its
        // children. When nothing but the cursor lies before the limit, the item beyond it is
        // returned, so that a tall row cannot hold the cursor in place.
        if (down ? box_of(label_of(*item)).bottom >= limit : box_of(*item).top < limit)
            return within && within != &cursor ? within : item.get();
        within = item;
    }
    return within;
}

bool option_list::close_or_leave_group() {
    const tool::handle<dom::element> item = current_item();
    if (!item)
        return false;
    if (can_open(*item) && item->has_state(expanded)) {
        clear_item_state(*item, expanded);
        post(*item, event_code::content_changed, input_device::keyboard);
        return true;
    }

    dom::element* const group = enclosing_group(*item);
    if (group)
        select_item(*group, selection_mode::single);
    return group != nullptr;
}

bool option_list::open_or_enter_group() {
    const tool::handle<dom::element> group = current_item();
    if (!group || !can_open(*group))
        return false;
    if (group->has_state(collapsed)) {
        set_item_state(*group, expanded);
        post(*group, event_code::content_changed, input_device::keyboard);
        return true;
    }

    dom::element* const first =
        group->has_state(expanded) ? find_item(*group, is_enabled_option_item, is_displayed) : nullptr;
    if (first)
        select_item(*first, selection_mode::single);
    return first != nullptr;
}

bool option_list::type_ahead(wchar_t typed) {
    const dom::element_list items = collect_items(*list_, is_enabled_option_item, is_displayed);
    // The search starts behind the current item and ends with it: with index 3 of five items
    // current, the order is 4, 0, 1, 2, 3. Typing a letter again thus goes round the items that
    // begin with it.
    const int start = items.index_of(current_item()) + 1;
    for (int step = 0; step < items.size(); ++step) {
        dom::element& item = *items[(start + step) % items.size()];
        if (upper_case(first_character(item)) == upper_case(typed)) {
            select_item(item, selection_mode::single);
            post(item, event_code::selection_changed, input_device::keyboard);
            return true;
        }
    }
    return false;
}

} // namespace behavior
