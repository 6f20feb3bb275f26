#include "product_behaviors/carousel.h"

#include "pelorid/failures.h"
#include "product_behaviors/element_search.h"
#include "product_behaviors/flow_steps.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace product {
namespace {

namespace state = api::element_state;
constexpr std::uint32_t view_content = api::location_area::content_box | api::location_origin::view;

element carousel_list(const element& owner) {
    return matches_fmt(owner, "ul") ? owner : select_first_fmt(owner, "ul");
}

int extent(const RECT& box, bool vertical) {
    return vertical ? box.bottom - box.top : box.right - box.left;
}

void request_layout(const element& list) {
    list.post_event(behavior_carousel::layout_request, list.handle());
}

void carousel_reset(const element& list) {
    if (!list.has_attribute("resizing"))
        list.set_attribute("resizing", L"1");
    list.update(false);
    for (int i = list.child_count() - 1; i >= 0; --i)
        list.child(i).set_state(state::collapsed, 0, true);
    request_layout(list);
}

void carousel_set_clipped(const element& list, bool clipped) {
    if (list.has_attribute("clipped") == clipped) {
        list.update(false);
        return;
    }
    const wchar_t* const value = clipped ? L"1" : nullptr;
    const element parent = list.parent();
    list.set_attribute("clipped", value);
    parent.set_attribute("clipped", value);
    parent.update(true);
}

void carousel_set_current(const element& list, const element& item) {
    const element current = select_first_fmt(list, ":current");
    if (!item || current == item)
        return;
    current.set_state(0, state::current, true);
    item.set_state(state::current | state::expanded, 0, true);
    if (item.has_text_attribute("id"))
        item.post_event(api::behavior_code::button_click, item.handle());
}

void show_item(const element& item, bool shown) {
    item.set_state(shown ? state::expanded : state::collapsed, shown ? state::collapsed : state::expanded, true);
}

/// The pass itself; it answers nothing, and the caller ends the pending mark whatever happened.
void lay_out(const element& list) {
    const int count = list.child_count();
    if (count == 0)
        return;
    element current = select_first_fmt(list, "li:current");
    if (!current) {
        current = select_first_fmt(list, "li[default]");
        if (!current)
            current = select_first_fmt(list, "li:first-child");
        if (!current)
            return;
        current.set_state(state::current, state::collapsed, true);
        // The item was hidden until now: it has a box only once the list is laid out again.
        list.update_ex(api::update_flag::remeasure | api::update_flag::now);
    }
    const int current_index = current.index();
    if (current.parent() != list)
        return;
    const bool any_collapsed = static_cast<bool>(select_first_fmt(list, "li:collapsed"));
    carousel_set_clipped(list, any_collapsed);

    const RECT list_box = list.location(view_content), item_box = current.location(view_content);
    if (IsRectEmpty(&item_box))
        return;
    const bool vertical = flows_vertically(list);
    int capacity = extent(list_box, vertical) / extent(item_box, vertical);
    if (capacity <= 0)
        return;
    if (!any_collapsed && capacity < count) {
        const int spare = extent(list_box, vertical) - capacity * extent(item_box, vertical);
        const element button = select_first_fmt(list.parent(), "button");
        if (button && extent(button.location(view_content), vertical) > spare)
            capacity = std::max(1, capacity - 1);
    }
    carousel_set_clipped(list, capacity < count);

    pelorid::GuardedOr(
        false,
        [&] {
            std::vector<bool> shown(static_cast<std::size_t>(count));
            int expanded = 0;
            for (int i = 0; i < count; ++i)
                expanded += (shown[i] = list.child(i).has_state(state::expanded)) ? 1 : 0;
            if (expanded == capacity && shown[current_index] && count >= capacity)
                return true;
            std::fill(shown.begin(), shown.end(), false);
            int left = std::min(capacity, count);
            for (int i = current_index; i < count && left > 0; ++i, --left)
                shown[i] = true;
            for (int i = current_index - 1; i >= 0 && left > 0; --i, --left)
                shown[i] = true;
            for (int i = 0; i < count; ++i)
                show_item(list.child(i), shown[i]);
            return true;
        },
        pelorid::known_point::carousel_layout);
}

void carousel_layout(const element& list) {
    lay_out(list);
    list.remove_attribute("resizing");
    list.update(false);
}

/// The index of the first and of the last expanded item, 0 for none.
std::pair<int, int> expanded_range(const element& list) {
    const element first = select_first_fmt(list, "li:expanded");
    int last = 0;
    for (int i = list.child_count() - 1; i >= 0; --i) {
        if (matches_fmt(list.child(i), "li:expanded")) {
            last = i;
            break;
        }
    }
    return {first ? first.index() : 0, last};
}

/// Moves `item` to `index` with the shown state of `model`.
void turn(const element& list, const element& item, const element& model, int index) {
    const std::uint32_t shown_bits = state::expanded | state::collapsed;
    const std::uint32_t bits = model.state() & shown_bits;
    item.set_state(bits, shown_bits & ~bits, true);
    api::element_detach(item.handle());
    api::element_insert(list.handle(), item.handle(), index);
}

void carousel_step(const element& list, int direction) {
    const int count = list.child_count();
    if (count == 0)
        return;
    const element first = list.child(0), last = list.child(count - 1);
    const auto [first_shown, last_shown] = expanded_range(list);
    const element current = select_first_fmt(list, ":current");
    const int index = current ? current.index() : 0;
    current.set_state(0, state::current, true);

    int next = index;
    if (direction > 0 && index + 1 <= last_shown) {
        next = index + 1;
    } else if (direction > 0) {
        turn(list, first, last, count - 1);
        for (int i = first_shown - 1; i >= 0; --i)
            show_item(list.child(i), false);
    } else if (index - 1 >= first_shown) {
        next = index - 1;
    } else {
        turn(list, last, first, 0);
        for (int i = last_shown + 1; i < count; ++i)
            show_item(list.child(i), false);
    }
    carousel_set_current(list, list.child(next));
    list.update(true);
}

} // namespace

void behavior_carousel::attached(element_handle handle) {
    if (const element list = carousel_list(handle))
        carousel_reset(list);
}

void behavior_carousel::on_size(element_handle handle) {
    const element list = carousel_list(handle);
    if (!list || list.has_attribute("resizing"))
        return;
    list.set_attribute("resizing", L"1");
    list.update(false);
    request_layout(list);
}

bool behavior_carousel::on_behavior_event(element_handle handle, element_handle heir, std::uint32_t command,
                                          std::uint32_t) {
    const element list = carousel_list(handle);
    if (command == layout_request) {
        if (list)
            carousel_layout(list);
        return true;
    }
    if (command != api::behavior_code::button_click || !list)
        return false;
    const wchar_t* const kind = element(heir).attribute("class");
    if (!kind)
        return false;
    if (_wcsicmp(kind, L"carousel_previous") == 0)
        carousel_step(list, -1);
    else if (_wcsicmp(kind, L"carousel_next") == 0)
        carousel_step(list, 1);
    else
        return false;
    return true;
}

bool behavior_carousel::on_key(element_handle handle, element_handle, std::uint32_t command, std::uint32_t key,
                               std::uint32_t) {
    const element list = carousel_list(handle);
    if (command != api::key_code::down || !list)
        return false;
    const auto [back, forward] = step_keys_along(flows_vertically(list));
    if (key != back && key != forward)
        return false;
    carousel_step(list, key == forward ? 1 : -1);
    return true;
}

bool behavior_carousel::on_mouse(element_handle handle, element_handle target, std::uint32_t command, POINT,
                                 std::uint32_t, std::uint32_t) {
    const element list = carousel_list(handle);
    if (!list || target == list.handle())
        return false;
    if (command == api::mouse_code::down) {
        pressed_ = target;
    } else if (command == api::mouse_code::up) {
        if (target == pressed_) {
            const element item = item_around(list, target, "li > .content");
            if (item.parent() == list)
                carousel_set_current(list, item);
        }
        pressed_ = nullptr;
    }
    return false;
}

} // namespace product
