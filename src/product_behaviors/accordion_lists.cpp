#include "product_behaviors/accordion_lists.h"

#include "product_behaviors/element_search.h"
#include "product_behaviors/flow_steps.h"
#include "product_behaviors/host_window.h"

#include <array>
#include <utility>

namespace product {
namespace {

namespace state = api::element_state;

/// The event groups that the lists hear: the mouse, keys and focus, and for most of them behaviour events too.
constexpr std::uint32_t item_events = api::event_group::mouse | api::event_group::key | api::event_group::focus;
constexpr std::uint32_t list_events = item_events | api::event_group::behavior_event;

enum class click_rule { activate, post_activation, activate_item_only };

/// The list's own item whose ".caption" holds the target, or null. A caption of a list nested in an item belongs to
/// that item's content, not to this list.
element find_item(const element& list, element target) {
    element caption;
    while (target && target != list) {
        element parent = target.parent();
        if (parent == list)
            return caption && matches_fmt(caption, "li > .caption") ? target : element();
        caption = std::exchange(target, std::move(parent));
    }
    return {};
}

/// The list's own item in that state. Only the list's children are its items: an element below them that is current
/// or expanded is a part of their content, such as an option of a list box, and keeps its state.
element own_item_with(const element& list, std::uint32_t bits) {
    for (int i = 0, count = list.child_count(); i < count; ++i) {
        element child = list.child(i);
        if (child.has_state(bits))
            return child;
    }
    return {};
}

} // namespace

struct behavior_accordion_list::options {
    std::uint32_t mask;
    bool toggles;          ///< A second activation collapses the item.
    bool marks_collapsed;  ///< Collapsing sets the collapsed state, which clears expanded.
    bool reports_events;   ///< Posts `item_expanded` and `item_collapsed`.
    bool scrolls;          ///< Scrolls the item into view.
    bool notifies;         ///< Sends the item's command notice after a change.
    bool notifies_on_keys; ///< Sends the list's command notice on Up and Down.
    bool keys_follow_flow; ///< Left and Right unless the flow is vertical.
    click_rule click;
    bool moves_focus_into_details;
    bool attach_updates;
};

const behavior_accordion_list::options& behavior_accordion_list::traits_of(family kind) {
    static constexpr std::array<options, 6> table{{
        {list_events, false, false, true, false, false, false, false, click_rule::activate, false, false},
        {list_events, true, false, true, true, false, false, false, click_rule::activate, false, false},
        {list_events, false, true, false, false, true, false, true, click_rule::post_activation, false, true},
        {list_events, true, true, false, false, true, false, true, click_rule::post_activation, false, true},
        {item_events, false, true, false, false, false, true, false, click_rule::activate_item_only, false, true},
        {item_events, true, true, false, false, false, true, false, click_rule::activate_item_only, true, true},
    }};
    return table[static_cast<std::size_t>(kind)];
}

behavior_accordion_list::behavior_accordion_list(family kind) : custom_behavior(traits_of(kind).mask), kind_(kind) {}

void behavior_accordion_list::attached(element_handle handle) {
    const element list(handle);
    bool found_default = false;
    for (int i = list.child_count() - 1; i >= 0; --i) {
        const element child = list.child(i);
        if (!found_default && child.has_attribute("default")) {
            found_default = true;
            child.set_state(state::expanded | state::current, 0, traits().attach_updates);
        } else {
            child.set_state(state::collapsed, 0, traits().attach_updates);
        }
    }
}

void behavior_accordion_list::activate_item(const element& list, const element& item) const {
    const options& rule = traits();
    const element current = own_item_with(list, state::current);
    const element expanded = own_item_with(list, state::expanded);
    if (current && current != item)
        current.set_state(0, state::current, true);

    const auto post = [&](const element& target, std::uint32_t code) {
        if (rule.reports_events)
            target.post_event(code, target.handle());
    };
    if (expanded == item) {
        if (!rule.toggles)
            return;
        if (rule.marks_collapsed) {
            item.set_state(state::collapsed | state::current, 0, true);
        } else {
            item.set_state(0, state::expanded, true);
            post(item, api::behavior_code::item_collapsed);
        }
    } else {
        if (expanded) {
            if (rule.marks_collapsed && rule.toggles)
                expanded.set_state(state::collapsed, 0, true);
            else
                expanded.set_state(0, rule.toggles ? state::expanded : state::expanded | state::current, true);
            post(expanded, api::behavior_code::item_collapsed);
        }
        item.set_state(state::expanded | state::current, 0, true);
        post(item, api::behavior_code::item_expanded);
    }
    if (rule.scrolls)
        item.scroll_into_view(0);
    if (rule.notifies && item.has_text_attribute("id"))
        send_command_notice(item, item.attribute("id"));
}

bool behavior_accordion_list::on_mouse(element_handle handle, element_handle target, std::uint32_t command, POINT,
                                       std::uint32_t buttons, std::uint32_t) {
    if ((command != api::mouse_code::down && command != api::mouse_code::double_click) ||
        buttons != api::mouse_button::left)
        return false;
    const element list(handle);
    switch (traits().click) {
    case click_rule::activate:
        if (const element item = find_item(list, target))
            activate_item(list, item);
        return true;
    case click_rule::post_activation:
        list.post_event(api::behavior_code::activate_item, target ? target : handle);
        return true;
    case click_rule::activate_item_only:
        if (const element item = find_item(list, target)) {
            activate_item(list, item);
            return true;
        }
        return false;
    }
    return false;
}

bool behavior_accordion_list::on_behavior_event(element_handle handle, element_handle heir, std::uint32_t command,
                                                std::uint32_t) {
    if (command != api::behavior_code::activate_item)
        return false;
    const element list(handle);
    const element item = find_item(list, heir);
    if (!item)
        return false;
    activate_item(list, item);
    return true;
}

bool behavior_accordion_list::on_key(element_handle handle, element_handle, std::uint32_t command, std::uint32_t key,
                                     std::uint32_t) {
    if (command != api::key_code::down)
        return false;
    const element list(handle);
    const options& rule = traits();
    const auto [back, forward] = step_keys_along(!rule.keys_follow_flow || flows_vertically(list));
    if (key != back && key != forward)
        return false;
    if (rule.notifies_on_keys)
        send_command_notice(list, list.attribute("id"));

    const element current = own_item_with(list, state::current);
    const int count = list.child_count();
    const int index = key == back ? (current ? current.index() : count) - 1 : (current ? current.index() + 1 : 0);
    if (index >= 0 && index < count)
        activate_item(list, list.child(index));
    return true;
}

bool behavior_accordion_list::on_focus(element_handle, element_handle other, std::uint32_t command) {
    if (!traits().moves_focus_into_details || command != api::focus_code::gained)
        return false;
    const element previous(other);
    if (!previous || !matches_fmt(previous, ".details"))
        return false;
    const element leaf = closest_fmt(previous.parent(), ".leaf");
    if (!leaf)
        return false;
    if (GetKeyState(VK_SHIFT) < 0) {
        previous.set_state(0, state::focus, true);
        leaf.set_state(state::focus, 0, true);
    } else if (previous != leaf) {
        const element first = previous.child(0);
        if (first && first != previous && first.has_state(state::focusable)) {
            previous.set_state(0, state::focus, true);
            first.set_state(state::focus, 0, true);
        } else if (const element inner = first.child(0)) {
            inner.set_state(state::focus, 0, true);
        }
    }
    return false;
}

} // namespace product
