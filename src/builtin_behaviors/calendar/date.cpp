/*
 * Drives a date field whose text lives in a caption child, while the field holds the focus and
 * hands focus and keys on. Opening reads the caption into stored_ and saved_ and appends a popup
 * with a calendar widget. The calendar's selection events come back through on_behavior_event,
 * which writes the date into the caption. Closing detaches the popup and gives the caption its
 * focus look back if the field is still focused. Caption text is written and read in one locale
 * order, so both directions must share field_order.
 */
#include "builtin_behaviors/calendar/date.h"

#include "builtin_behaviors/calendar/calendar.h"
#include "builtin_behaviors/items.h"
#include "tool/date_time.h"
#include "tool/numbers.h"
#include "view/popup/placement.h"
#include "view/view.h"

namespace behavior {
namespace {

using dom::element_state;
using view::focus_code;
using view::mouse_code;
using element_handle = tool::handle<dom::element>;

/// The last child with this tag, from child `first` on.
element_handle child_of(const dom::element& field, html::tag tag, int first = 0) {
    // Searches backwards, so a popup appended after the caption and button is found first. The
    // result is a null handle when nothing matches, which callers have to test.
    for (int i = field.child_count() - 1; i >= first; --i) {
        if (dom::element* const child = field.child_at(i); child && child->tag == tag)
            return child;
    }
    return {};
}

element_handle caption_of(const dom::element& field) {
    return child_of(field, html::tag::caption);
}

element_handle popup_of(const dom::element& field) {
    // Child 0 is never taken for the popup, whatever its tag.
    return child_of(field, html::tag::popup, 1);
}

element_handle append_child(dom::element& parent, html::tag tag) {
    const element_handle child = dom::create_element(tag, &parent);
    parent.child_list_append(*child);
    return child;
}

// ---- The caption's text, in the order of the locale ----

using date_field = int calendar_date::*;

// The array gives the order in which fields are written and read back; month, day, year also
// serves any order not named here.
std::array<date_field, 3> field_order(tool::date_order order) {
    switch (order) {
    case tool::date_order::day_month_year: return {&calendar_date::day, &calendar_date::month, &calendar_date::year};
    case tool::date_order::year_month_day: return {&calendar_date::year, &calendar_date::month, &calendar_date::day};
    default: return {&calendar_date::month, &calendar_date::day, &calendar_date::year};
    }
}

/// Joins what `write(field, digits)` makes of each field.
tool::ustring join_fields(const auto& write) {
    const tool::date_layout layout = tool::locale_date_order();
    tool::ustring text;
    for (const date_field field : field_order(layout.order)) {
        // The text is empty just before the first field, so separators fall between fields. With
        // day_month_year and a dot, input_mask gives ##.##.####.
        if (!text.empty())
            text += layout.separator;
        text += write(field, field == &calendar_date::year ? 4 : 2);
    }
    return text;
}

tool::ustring input_mask() {
    return join_fields([](date_field, int digits) { return tool::ustring(digits, L'#'); });
}

tool::ustring caption_text(calendar_date date) {
    return join_fields([&](date_field field, int digits) { return tool::int_to_text(date.*field, 10, digits); });
}

calendar_date read_caption(const dom::element& field) {
    tool::value text;
    if (const element_handle caption = caption_of(field))
        caption->get_value(text);
    const date_numbers read = date_numbers::read(text.as_text(), 0);
    calendar_date date;
    // The nth number read goes to the nth field of the locale's order: 5, 3, 2024 under
    // day_month_year become day 5, month 3, year 2024.
    for (std::size_t i = 0; const date_field member : field_order(tool::locale_date_order().order))
        date.*member = read.numbers[i++];
    return date;
}

/// Has the caption act as if it had got or lost the focus.
void hand_focus(view::view& view, dom::element& field, focus_code code,
                view::focus_reason reason = view::focus_reason::program) {
    const element_handle caption = caption_of(field);
    if (!caption)
        return;
    // The state changes before the caption's handler runs, so the handler already sees the new
    // one.
    if (code == focus_code::got)
        caption->store_state(element_state::current);
    else
        caption->erase_state(element_state::current);
    field.request_update(false);
    view::focus_event event(code, &field, reason);
    caption->on_focus(view, event);
}

/// The popup leaves the tree, so every opening builds a new calendar.
void hide_popup(view::view& view, dom::element& field) {
    if (const element_handle popup = popup_of(field)) {
        // The view is told only about a popup that still shows. When the popup_hidden event leads
        // here, that state is already gone and just the detaching remains.
        if (popup->has_state(element_state::popup))
            view.popup_hidden(*popup);
        dom::element::detach(popup, true);
    }
}

void return_to_caption(view::view& view, dom::element& field) {
    hide_popup(view, field);
    // The calendar may close because the focus went elsewhere; the caption must not look focused
    // then.
    if (view.focus_element() == &field)
        hand_focus(view, field, focus_code::got);
}

} // namespace

void date::on_attached(view::view& view, dom::element& field) {
    // Children that are already there are kept, so attaching again does not add a second caption
    // and button.
    if (field.child_count() == 0) {
        const element_handle caption = append_child(field, html::tag::caption);
        caption->attributes.set(html::attribute_atom("mask"), input_mask());

        // The field does not let the focus move inside it, so a tab stop there would be the end of the tab order.
        caption->attributes.set(html::attr::tabindex, L"-1");
        append_child(field, html::tag::button);
        caption->computed_style(view);
    }
    // A value that does not parse becomes a default date, the same one that set_value uses to
    // clear the field.
    if (const tool::ustring* const text = field.attributes.find(html::attr::value))
        show_date(field, calendar_date::parse(*text).value_or(calendar_date()));
}

void date::show_date(dom::element& field, calendar_date shown) {
    stored_ = shown;
    if (const element_handle caption = caption_of(field)) {
        caption->set_text(shown.is_valid() ? caption_text(shown) : tool::ustring());
        field.request_update(false);
    }
}

void date::show_popup(view::view& view, dom::element& field) {
    // Must come before the calendar can report a selection, since show_date overwrites stored_ but
    // leaves saved_ for Escape.
    saved_ = stored_ = read_caption(field);
    element_handle popup = popup_of(field);
    if (!popup) {
        popup = append_child(field, html::tag::popup);
        // The widget has to be the popup's first child, because on_key_while_open sends keys to
        // child 0.
        const element_handle widget = append_child(*popup, html::tag::widget);
        widget->attributes.set(html::attr::type, L"calendar");
        if (stored_.is_valid())
            widget->attributes.set(html::attr::value, stored_.to_text());
    }
    // The caption gives up its focus look while the calendar takes the keys; the field itself
    // stays the view's focus element.
    hand_focus(view, field, focus_code::lost);
    // A popup that is already showing is not shown again. If showing fails, the new popup is
    // removed and the caption takes over again.
    if (!popup->has_state(element_state::popup) &&
        !view.show_popup(*popup, field, view::placement::below, view::popup_options::animate))
        return_to_caption(view, field);
}

// Three cases: focus gained goes on to the caption; a loss reported from inside the field while it
// is still the focus element is cancelled; any other loss also closes the calendar.
bool date::on_focus(view::view& view, dom::element& field, view::focus_event& event) {
    if (event.is_bubbling(focus_code::got)) {
        hand_focus(view, field, focus_code::got, event.reason);
    } else if (event.is_bubbling(focus_code::lost) && lies_in(event.target, &field) && view.focus_element() == &field) {
        // The element has given up its focus state by now.
        event.cancel = true;
        field.set_focus_state(view, false);
    } else if (event.is_bubbling(focus_code::lost)) {
        hand_focus(view, field, focus_code::lost, event.reason);
        hide_popup(view, field);
    }
    return true;
}

bool date::on_mouse(view::view& view, dom::element& field, view::mouse_event& event) {
    if (!event.is_bubbling(mouse_code::down) && !event.is_bubbling(mouse_code::double_click))
        return false;
    // While the field owns a popup, a press on the button does not count as opening.
    const bool opens =
        lies_in(event.target, child_of(field, html::tag::button)) && !field.has_state(element_state::owns_popup);
    if (!opens && !lies_in(event.target, caption_of(field)))
        return false;

    // Read before set_focus, after which the answer would no longer tell whether the field was
    // focused earlier. A caption press in a focused field needs the explicit hand_focus, for
    // instance to take over from an open calendar.
    const bool had_focus = view.focus_element() == &field;
    view.set_focus(&field, view::focus_reason::mouse);
    view.focus_moved = true;
    if (opens)
        show_popup(view, field);
    else if (had_focus)
        hand_focus(view, field, focus_code::got, view::focus_reason::mouse);
    return true;
}

// An open calendar gets the keys first. With it closed, Down or Return opens it, and everything
// else goes to the caption.
bool date::on_key(view::view& view, dom::element& field, view::key_event& event) {
    if (const element_handle popup = popup_of(field); popup && popup->has_state(element_state::popup))
        return on_key_while_open(view, field, *popup, event);
    if (event.is(view::key_code::down) && (event.key == VK_DOWN || event.key == VK_RETURN)) {
        show_popup(view, field);
        return true;
    }

    if (const element_handle caption = caption_of(field)) {
        caption->on_key(view, event);
        // The caption is read again after each key event, and exchange stores the new date while
        // comparing the old one, so the field updates only on a real change.
        if (const calendar_date typed = read_caption(field); std::exchange(stored_, typed) != typed)
            field.request_update(false);
    }
    return false;
}

bool date::on_key_while_open(view::view& view, dom::element& field, dom::element& popup, view::key_event& event) {
    // Key releases and all other keys go to the calendar. Return needs no write here, as selection
    // events have already put the date in the caption.
    if (!event.is(view::key_code::down) || (event.key != VK_RETURN && event.key != VK_ESCAPE)) {
        const element_handle widget = popup.child_at(0);
        return widget && widget->on_key(view, event);
    }
    if (event.key == VK_ESCAPE)
        show_date(field, saved_);
    return_to_caption(view, field);
    return true;
}

bool date::on_behavior_event(view::view& view, dom::element& field, dom::behavior_event& event) {
    const element_handle popup = popup_of(field);
    if (!popup)
        return false;

    if (event.is(event_code::selection_changed)) {
        // Whoever handles the event further on sees the field as its source, not a part of the
        // popup.
        event.target = &field;
        const std::optional<tool::ustring> text = current_cell_value(*popup);
        // Without a cell value, or with one that is no valid date, the caption keeps its text.
        if (const auto chosen = text ? calendar_date::parse(*text) : std::nullopt; chosen && chosen->is_valid())
            show_date(field, *chosen);
        // Other changes of the selection update the caption but leave the calendar open; a click
        // on a cell closes it.
        if (event.reason == static_cast<int>(calendar::change_reason::cell_click))
            return_to_caption(view, field);
    } else if (event.is(event_code::popup_hidden) && event.heir() == popup && !popup->has_state(element_state::popup)) {
        return_to_caption(view, field); // A click outside has closed it.
    }
    return false;
}

bool date::get_value(dom::element& field, tool::value& value) {
    // Reads the caption afresh, so the value matches the text on screen. An invalid date yields an
    // empty value, yet the call still counts as answered.
    stored_ = read_caption(field);
    value = stored_.is_valid() ? stored_.to_value(tool::date_precision::date) : tool::value();
    return true;
}

bool date::set_value(dom::element& field, const tool::value& value) {
    const bool clears = value.is_undefined() || value.is_null();
    // Undefined, null and values that do not convert all end in the default date.
    show_date(field, clears ? calendar_date() : calendar_date::from_value(value).value_or(calendar_date()));
    return true;
}

} // namespace behavior
