/*
 * Keeps a tree of options and groups marked off, on or mixed in their "check" attributes. On
 * attachment the groups are computed from the options below them. Later a press on a caption's
 * icon, or Space on the current item, toggles one item: a group passes its new mark down to its
 * descendants, and then the groups above are recomputed from the inside out. The attributes are
 * the sole store of this state, so both paths read and write them.
 */
#include "product_behaviors/element_search.h"
#include "product_behaviors/option_list_editing.h"

#include <cstring>
#include <string_view>

namespace product {
namespace {

// The values index `check_texts`, so the two must keep the same order.
enum check : int { off, on, mixed };

constexpr const wchar_t* check_texts[] = {L"off", L"on", L"mixed"};

bool has_tag(const element& target, const char* tag) {
    return target && std::strcmp(target.tag(), tag) == 0;
}

// A missing or unknown text reads as off.
check option_check(const element& item) {
    const wchar_t* text = item.attribute("check");
    const std::wstring_view value = text ? text : L"";
    return value == L"on" ? on : value == L"mixed" ? mixed : off;
}

/// Writes the mark of every option and group below `container` from the options, and answers the container's.
check compute_group_check(const element& container) {
    bool counted = false, any_on = false, any_off = false;
    for (int index = 0, count = container.child_count(); index < count; ++index) {
        const element child = container.child(index);
        check state;
        if (has_tag(child, "options"))
            state = compute_group_check(child);
        else if (has_tag(child, "option"))
            state = option_check(child);
        else
            continue;
        child.set_attribute("check", check_texts[state]);
        counted = true;
        // A mixed child sets both flags, so one mixed child is enough to make the container mixed.
        // Children on, on, off give mixed as well; on, on give on.
        any_on |= state != off;
        any_off |= state != on;
    }
    // A container without options or groups counts as off.
    return !counted || !any_on ? off : !any_off ? on : mixed;
}

/// Marks a group from the marks below it, in one walk.
void group_check_from_descendants(const element& group) {
    struct marks_visitor final : CFindCallback {
        bool visit(element_handle found) override {
            const element item(found);
            const check state = option_check(item);
            // The walk also meets nested groups, whose marks must already be up to date; a mixed
            // one settles the result for this group.
            any_mixed |= state == mixed && has_tag(item, "options");
            any_on |= state == on;
            // Tests the attribute itself, because `option_check` also answers off for an item that
            // has no mark.
            any_off |= item.attribute("check") && std::wstring_view(item.attribute("check")) == L"off";
            // Returning false lets the walk go on to the next match.
            return false;
        }
        bool any_mixed = false, any_on = false, any_off = false;
    } marks;
    select_elements_fmt(group, marks, "option,options");
    const check state = marks.any_mixed || (marks.any_on && marks.any_off) ? mixed : marks.any_on ? on : off;
    group.set_attribute("check", check_texts[state]);
}

void toggle_item(const element& select, const element& item) {
    if (has_tag(item, "options")) {
        // A mixed group turns off, and a further toggle turns it on. A single option differs:
        // anything but on becomes on.
        const wchar_t* next = check_texts[option_check(item) == off ? on : off];
        check_attribute_visitor marker(next);
        select_elements_fmt(item, marker, "option,options");
        item.set_attribute("check", next);
    } else {
        item.set_attribute("check", check_texts[option_check(item) == on ? off : on]);
    }
    // Climbs from the nearest group outwards, since an outer group reads the marks of the inner
    // ones. The walk stops at the select element, or at the top of the tree if that is never met.
    for (element ancestor = item.parent(); ancestor && ancestor != select; ancestor = ancestor.parent())
        if (has_tag(ancestor, "options"))
            group_check_from_descendants(ancestor);
}

} // namespace

void behavior_select_checkmark::attached(element_handle handle) {
    const element select(handle);
    compute_group_check(select);
    select.update();
}

bool behavior_select_checkmark::unpack_mouse(element_handle handle, api::mouse_params& params) {
    // Drops the handled flag, so a press that another handler has already taken still compares
    // equal to a plain press.
    const std::uint32_t command = params.command & ~api::event_flag::handled;
    const element target(params.target);
    if (command != api::mouse_code::down || params.buttons != api::mouse_button::left || !params.is_on_icon ||
        !has_tag(target, "caption"))
        return false;
    // The caption is what was pressed, but the mark belongs to the option or group that holds it.
    toggle_item(handle, target.parent());
    return true;
}

bool behavior_select_checkmark::unpack_key(element_handle handle, api::key_params& params) {
    if (params.command != api::key_code::down || params.key != VK_SPACE)
        return false;
    const element current = select_first_fmt(handle, ":current");
    if (!current)
        return false;
    toggle_item(handle, current);
    return true;
}

} // namespace product
