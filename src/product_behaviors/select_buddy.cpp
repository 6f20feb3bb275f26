/*
 * Turns a click on a button with a known "action" into a change of the source list's checked
 * options or a move between the two lists. The handler finds the action in a table, then looks up
 * the lists below the container. Selecting and clearing need the source alone; the moves need both
 * lists and refresh both afterwards. Moving out and moving back are linked by the index attribute
 * written on an option as it leaves.
 */
#include "product_behaviors/select_buddy.h"

#include "product_behaviors/element_search.h"
#include "tool/numbers.h"

#include <algorithm>
#include <ranges>
#include <string_view>

namespace product {
namespace {

constexpr const char* source_index_attribute = "-srcindex";

enum class action { select_all, clear_all, move_all, move_selected, revoke_all, revoke_selected };

constexpr struct {
    std::wstring_view name;
    action chosen;
} actions[] = {
    {L"select-all", action::select_all}, {L"clear-all", action::clear_all},
    {L"move-all", action::move_all},     {L"move-selected", action::move_selected},
    {L"revoke-all", action::revoke_all}, {L"revoke-selected", action::revoke_selected},
};

// Gathers the matches before anything changes, because the moves take options out of the tree
// being searched. The explicit move matters: returning a member of a local object would otherwise
// copy the vector.
std::vector<element> collect(const element& list, const char* selector) {
    element_collector collector;
    select_elements_fmt(list, collector, "%s", selector);
    return std::move(collector.found);
}

void set_checked_of(const element& list, const char* selector, bool checked) {
    const auto options = collect(list, selector);
    for (const element& option : std::views::reverse(options))
        option.set_state(checked ? api::element_state::checked : 0, checked ? 0 : api::element_state::checked, false);
    list.update();
}

void move_to_destination(const element& source, const element& destination, const char* selector) {
    const auto options = collect(source, selector);
    // Going from last to first keeps the indexes true: with options 1 and 3 chosen, 3 is recorded
    // before 1 leaves, where a forward walk would record 2. Inserting at 0 then also keeps their
    // order.
    for (const element& option : std::views::reverse(options)) {
        option.set_attribute(source_index_attribute, tool::int_to_text(option.index()).c_str());
        api::element_insert(destination.handle(), option.handle(), 0);
    }
}

void move_back(const element& source, const element& destination, const char* selector) {
    // Goes forward so that, for options moved out together, 1 returns to 1 before 3 returns to 3.
    // Without a recorded index an option goes to the front.
    for (const element& option : collect(destination, selector))
        api::element_insert(source.handle(), option.handle(), option.int_attribute(source_index_attribute, 0));
}

} // namespace

bool behavior_select_buddy::on_behavior_event(element_handle handle, element_handle heir, std::uint32_t command,
                                              std::uint32_t) {
    if (command != api::behavior_code::button_click)
        return false;
    const wchar_t* name = element(heir).attribute("action");
    // A button without "action" matches no entry, so its click stays unhandled.
    const auto found = std::ranges::find_if(actions, [&](const auto& each) { return name && each.name == name; });
    if (found == std::end(actions))
        return false;
    const element container(handle);
    const element source = select_first_fmt(container, "[role=='source']");
    const element destination = select_first_fmt(container, "[role=='destination']");
    switch (found->chosen) {
    case action::select_all:
        if (source)
            set_checked_of(source, "option", true);
        return bool(source);
    case action::clear_all:
        if (source)
            set_checked_of(source, "option:checked,[role=='option']:checked", false);
        return bool(source);
    default: break;
    }
    if (!source || !destination)
        return false;
    const bool all = found->chosen == action::move_all || found->chosen == action::revoke_all;
    const char* selector = all ? "option" : "option:checked";
    if (found->chosen == action::move_all || found->chosen == action::move_selected)
        move_to_destination(source, destination, selector);
    else
        move_back(source, destination, selector);
    source.update();
    destination.update();
    return true;
}

} // namespace product
