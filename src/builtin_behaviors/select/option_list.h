#pragma once

#include "builtin_behaviors/select/options.h"

namespace behavior {

/// What the "multiple" attribute makes of a list.
enum class selection_kind { single, multiple, checks };

enum class selection_mode {
    cursor, ///< Moves the keyboard cursor and leaves the selection alone.
    single,
    range, ///< From the anchor.
    toggle,
};

/// The selection of a list element. All of it lives in the state bits of the items, so this is only a passing handle.
class option_list {
public:
    /// The view may be null; the states are then stored without a repaint.
    option_list(view::view* view, dom::element& list) : view_(view), list_(&list) {}

    selection_kind kind() const;

    /// The mode that a click with these modifier keys selects in.
    selection_mode mode_for(int key_state) const;

    /// Takes the "selected" and "expanded" attributes of the items into their states.
    void read_initial_states();

    /// The item with the keyboard cursor, else the first checked one, else the first.
    dom::element* current_item() const;

    /// The nearest group of this list around `item`.
    dom::element* enclosing_group(const dom::element& item) const;

    /// The item's border box, from the corner of the list's content box as it is scrolled.
    gfx::rect box_of(dom::element& item) const;

    void set_item_state(dom::element& item, dom::element_state bits);
    void clear_item_state(dom::element& item, dom::element_state bits);
    void clear_selection();
    void flip_check(dom::element& item);

    /// Makes the item current, and checks or unchecks it.
    void toggle_item(dom::element& item);

    /// With `toggle_open`, a group that is selected singly or in a range also opens or closes.
    void select_item(dom::element& item, selection_mode mode, bool toggle_open = false, bool smooth = true);

    // These post the events of what they change, and answer whether they found an item to act on.

    bool move_by_key(int key, bool shift);
    bool type_ahead(wchar_t typed);

    /// Needs a view.
    void post(dom::element& item, event_code code, input_device device) const;

    /// One value of a single list, an array of the others; undefined when nothing is checked.
    tool::value value() const;
    void set_value(const tool::value& value);

private:
    /// Keeps to what is displayed, unless the whole list is off the screen, as that of a closed drop-down is.
    dom::element_test reachable() const;

    void restyle_item(dom::element& item, dom::element_state changed);
    void reveal(dom::element& item, bool smooth);
    void mark_item(dom::element& item, bool toggle_open, bool smooth);
    void select_range(dom::element& item, bool smooth);

    dom::element* target_of_key(int key) const;
    dom::element* target_of_page(dom::element_list items, dom::element& current, bool down) const;
    bool close_or_leave_group();
    bool open_or_enter_group();

    view::view* view_;
    tool::handle<dom::element> list_;
};

} // namespace behavior
