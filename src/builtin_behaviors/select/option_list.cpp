// Changing and reading the selection of a list.

#include "builtin_behaviors/select/option_list.h"

#include "view/view.h"

namespace behavior {
namespace {

using enum dom::element_state;

constexpr dom::element_state expansion = expanded | collapsed;

/// Only markup says which options have values; a role that a style gives does not.
bool is_valued_option(dom::element& element) {
    return element.tag == html::tag::option || dom::is_role(element.attributes.get(html::attr::role).view(), "option");
}

/// The values that a list is given. A string also names the option whose value is written so.
class wanted_values {
public:
    void add(const tool::value& value) { values_.find_or_add(value, true); }

    bool names(dom::element& option) const {
        const tool::value value = item_value(option);
        return values_.index_of(value) >= 0 || values_.index_of(tool::value(value.to_text())) >= 0;
    }

private:
    tool::value_map values_;
};

} // namespace

selection_kind option_list::kind() const {
    const tool::ustring* const multiple = list_->attributes.find(html::attr::multiple);
    if (!multiple)
        return selection_kind::single;
    return tool::same_ignoring_case(multiple->view(), "checks") ? selection_kind::checks : selection_kind::multiple;
}

selection_mode option_list::mode_for(int key_state) const {
    const bool control = (key_state & view::key_modifier::control) != 0;
    const bool shift = (key_state & view::key_modifier::shift) != 0;
    switch (kind()) {
    case selection_kind::multiple:
        return control ? selection_mode::toggle : shift ? selection_mode::range : selection_mode::single;
    case selection_kind::checks: return shift ? selection_mode::range : selection_mode::toggle;
    default: return selection_mode::single;
    }
}

void option_list::read_initial_states() {
    for (const auto& item : collect_items(*list_, is_option_item)) {
        const dom::element_state before = item->state;
        item->erase_state(checked);
        if (item->attributes.contains(html::attr::selected))
            item->store_state(checked);
        if (item->child_count() > 1 && (item->tag == html::tag::options || is_option_group(*item)))
            item->store_state(item->attributes.contains(html::attr::expanded) ? expanded : collapsed);

        // Finding the items has computed styles.
        if (item->state != before)
            item->reset_style_deep();
    }
}

dom::element_test option_list::reachable() const {
    return list_->is_chain_visible() ? is_displayed : dom::element_test();
}

dom::element* option_list::current_item() const {
    const dom::element_test enter = reachable();
    for (const dom::element_state bit : {current, checked}) {
        const auto is_marked = [bit](dom::element& node) { return node.has_state(bit) && is_option_item(node); };
        if (dom::element* const item = find_item(*list_, is_marked, enter))
            return item;
    }
    return find_item(*list_, is_option_item, enter);
}

dom::element* option_list::enclosing_group(const dom::element& item) const {
    for (dom::element* outer = item.parent; outer && outer != list_; outer = outer->parent) {
        if (is_option_group(*outer))
            return outer;
    }
    return nullptr;
}

gfx::rect option_list::box_of(dom::element& item) const {
    return item.border_box_in_view() - list_->position_in_view();
}

void option_list::post(dom::element& item, event_code code, input_device device) const {
    post_user_event(*view_, &item, *list_, code, device);
}

// ---- The states of one item ----

void option_list::set_item_state(dom::element& item, dom::element_state bits) {
    if ((item.state & bits) == bits)
        return;
    if (view_)
        item.set_state(*view_, bits);
    else
        item.store_state(bits);
    restyle_item(item, bits);
}

void option_list::clear_item_state(dom::element& item, dom::element_state bits) {
    if (!item.has_state(bits))
        return;
    if (view_)
        item.clear_state(*view_, bits);
    else
        item.erase_state(bits);
    restyle_item(item, bits);
}

/// A group shows its selection on its label, which a change of a large group's state does not reach by itself.
void option_list::restyle_item(dom::element& item, dom::element_state changed) {
    if (!view_)
        item.reset_style_deep();
    else if (dom::element& label = label_of(item); &label != &item && !any(changed & expansion))
        label.request_update(false);
}

void option_list::reveal(dom::element& item, bool smooth) {
    if (view_ && item.view() == view_)
        view_->scroll_to_element(label_of(item), false, smooth ? dom::scroll_mode::smooth : dom::scroll_mode::plain);
}

void option_list::flip_check(dom::element& item) {
    if (item.has_state(checked))
        clear_item_state(item, checked);
    else
        set_item_state(item, checked);
}

void option_list::toggle_item(dom::element& item) {
    set_item_state(item, current);
    flip_check(item);
    reveal(item, false);
}

void option_list::mark_item(dom::element& item, bool toggle_open, bool smooth) {
    if (toggle_open && item.child_count() > 1)
        set_item_state(item, item.has_state(expanded) ? collapsed : expanded);
    else if (toggle_open)
        item.state &= ~expansion;
    set_item_state(item, current | checked);
    reveal(item, smooth);
}

// ---- The selection ----

void option_list::clear_selection() {
    const auto is_marked = [](dom::element& node) { return node.has_state(checked | current) && is_option_item(node); };
    for (const auto& item : collect_items(*list_, is_marked)) {
        item->erase_state(anchor);
        clear_item_state(*item, checked | current);
    }
}

void option_list::select_item(dom::element& item, selection_mode mode, bool toggle_open, bool smooth) {
    const tool::handle<dom::element> held = &item;
    if (mode == selection_mode::cursor && item.has_state(current))
        return;
    if (const tool::handle<dom::element> previous = current_item(); previous && previous != held)
        clear_item_state(*previous, current);

    if (mode == selection_mode::range)
        return select_range(item, smooth);
    if (mode == selection_mode::single)
        clear_selection();

    // A range has one fixed end: the item that was last selected without Shift.
    for (const auto& old_anchor : collect_items(*list_, [](dom::element& node) { return node.has_state(anchor); }))
        old_anchor->erase_state(anchor);
    item.store_state(anchor);

    if (mode == selection_mode::single) {
        mark_item(item, toggle_open, smooth);
    } else if (mode == selection_mode::toggle) {
        toggle_item(item);
    } else {
        set_item_state(item, current);
        reveal(item, smooth);
    }
}

/// Without an anchor, the range runs to the end of the list. A group may be an end of the range, but is not checked.
void option_list::select_range(dom::element& item, bool smooth) {
    int ends_met = 0;
    for (const auto& option : collect_items(*list_, is_option_item, is_displayed)) {
        const int ends_here = (option == &item ? 1 : 0) + (option->has_state(anchor) ? 1 : 0);
        const bool is_in_range = ends_here > 0 || ends_met == 1;
        ends_met += ends_here;
        if (!is_selectable_option(*option))
            continue;
        if (is_in_range)
            set_item_state(*option, checked);
        else
            clear_item_state(*option, checked | current);
    }
    set_item_state(item, current);
    reveal(item, smooth);
}

// ---- Values ----

tool::value option_list::value() const {
    const auto is_checked = [](dom::element& node) { return node.has_state(checked) && is_valued_option(node); };
    if (kind() == selection_kind::single) {
        dom::element* const option = find_item(*list_, is_checked);
        return option ? item_value(*option) : tool::value();
    }

    tool::value values;
    for (const auto& option : collect_items(*list_, is_checked))
        values.push(item_value(*option));
    return values;
}

void option_list::set_value(const tool::value& value) {
    const bool is_single = kind() == selection_kind::single;
    wanted_values wanted;
    if (!is_single && value.is_array()) {
        for (int i = 0; i < value.item_count(); ++i)
            wanted.add(value.item_at(i));
    } else {
        wanted.add(value);
    }

    const auto is_wanted = [&](dom::element& node) { return is_valued_option(node) && wanted.names(node); };
    dom::element_list options;
    if (!is_single)
        options = collect_items(*list_, is_wanted);
    else if (dom::element* const option = find_item(*list_, is_wanted))
        options.push(option);
    else
        return;

    clear_selection();
    for (const auto& option : options)
        set_item_state(*option, checked);
    if (!options.empty())
        mark_item(*options[options.size() - 1], false, true);
}

} // namespace behavior
