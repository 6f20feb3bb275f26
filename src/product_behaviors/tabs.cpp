/*
 * Shows one panel at a time for a strip of tabs. Mouse, keyboard and activation events each find a
 * tab and end in `select_tab`, which swaps the states and attributes of the old and new pair and
 * then posts the notifications. Which tab is selected is held in the elements' current and
 * expanded states, not in the behavior. Attachment sets those states from the tab marked
 * "selected" in the markup.
 */
#include "product_behaviors/tabs.h"

#include "product_behaviors/element_search.h"

namespace product {
namespace {

namespace state = api::element_state;

/// The panel that a tab names: a child of the tabs element whose "name" is the tab's "panel".
element panel_of(const element& tabs, const element& tab) {
    // A tab without "panel" yields an empty element, which callers take as nothing to show.
    const wchar_t* name = tab.attribute("panel");
    return name ? child_with_attribute(tabs, "name", name) : element();
}

// Climbs from the element that was hit, perhaps a label inside the tab, to the one with "panel".
// The tabs element itself ends the search and is not a candidate.
element find_tab(const element& tabs, element step) {
    for (; step && step != tabs; step = step.parent()) {
        if (step.has_attribute("panel"))
            return step;
    }
    return {};
}

element current_tab(const element& tabs) {
    // Anchoring at ":root", the element searched from, leaves out the strips of tabs nested in a
    // panel.
    return select_first_fmt(tabs, ":root>.strip>[panel]:current");
}

void select_tab(const element& tabs, const element& tab) {
    if (!tab || tab.has_state(state::current))
        return;
    // The new panel is found before anything is changed, so a tab whose panel does not exist
    // leaves the present one showing.
    const element panel = panel_of(tabs, tab);
    if (!panel)
        return;
    // The old panel and tab must be looked up now: once the new ones get their states, these
    // selectors would match them too.
    const element shown = select_first_fmt(tabs, ":root>[name]:expanded");
    const element current = current_tab(tabs);
    if (shown) {
        shown.remove_attribute("selected");
        shown.set_state(state::collapsed, 0, true);
    }
    if (current) {
        current.remove_attribute("selected");
        current.set_state(0, state::current, true);
    }
    panel.set_attribute("selected", L"");
    panel.set_state(state::expanded, 0, true);
    tab.set_attribute("selected", L"");
    tab.set_state(state::current, 0, true);
    // The events are posted after both sides have switched, so a handler finds the finished state.
    // On a first selection there is no old tab to report.
    if (current)
        current.post_event(api::behavior_code::item_collapsed, current.handle());
    tab.post_event(api::behavior_code::item_expanded, tab.handle());
}

/// -2 first, -1 previous, 1 next, 2 last.
bool tab_step(const element& tabs, const element& current, int step) {
    element next;
    switch (step) {
    case -2: next = first_sibling(current); break;
    case -1: next = previous_sibling(current); break;
    case 1: next = next_sibling(current); break;
    case 2: next = last_sibling(current); break;
    default: return false;
    }
    // There is no wrapping: a step past either end finds no sibling, and the key stays unhandled.
    // A neighbour without "panel" also stops the step.
    if (!current || !next || !next.has_attribute("panel"))
        return false;
    select_tab(tabs, next);
    return true;
}

} // namespace

void behavior_tabs::attached(element_handle handle) {
    const element tabs(handle);
    const element marked = select_first_fmt(tabs, ":root>.strip>[panel][selected]");
    const element panel = panel_of(tabs, marked);
    if (!panel)
        return;
    // The strip is made current along with its tab. No events are posted for this initial state.
    marked.parent().set_state(state::current, 0, true);
    marked.set_state(state::current, 0, true);
    panel.set_state(state::expanded, 0, true);
}

bool behavior_tabs::on_mouse(element_handle handle, element_handle target, std::uint32_t command, POINT, std::uint32_t,
                             std::uint32_t) {
    if (command != api::mouse_code::down && command != api::mouse_code::double_click)
        return false;
    const element tabs(handle);
    const element tab = find_tab(tabs, target);
    if (!tab)
        return false;
    select_tab(tabs, tab);
    return true;
}

bool behavior_tabs::on_key(element_handle handle, element_handle, std::uint32_t command, std::uint32_t key,
                           std::uint32_t keys) {
    if (command != api::key_code::down)
        return false;
    const element tabs(handle);
    const element current = current_tab(tabs);
    // Ctrl+Tab works wherever the focus is within the element, and Shift reverses it. Plain Tab is
    // refused, which leaves it free to move the focus.
    if (key == VK_TAB)
        return (keys & api::key_state::control) && tab_step(tabs, current, (keys & api::key_state::shift) ? -1 : 1);

    static constexpr struct {
        UINT key;
        int step;
    } steps[] = {{VK_END, 2}, {VK_HOME, -2}, {VK_LEFT, -1}, {VK_RIGHT, 1}};
    for (const auto& [listed, step] : steps) {
        // The arrow keys, Home and End need the focus on the current tab or an ancestor, so that a
        // text field in a panel keeps them.
        if (key == listed)
            return current && closest_fmt(current, ":focus") && tab_step(tabs, current, step);
    }
    return false;
}

bool behavior_tabs::on_behavior_event(element_handle handle, element_handle heir, std::uint32_t command,
                                      std::uint32_t) {
    if (command != api::behavior_code::activate_item)
        return false;
    const element tabs(handle);
    // The event may come from inside a tab. If no tab is found nothing changes, yet the event
    // counts as handled.
    select_tab(tabs, find_tab(tabs, heir));
    return true;
}

} // namespace product
