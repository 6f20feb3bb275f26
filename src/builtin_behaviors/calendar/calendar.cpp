/*
 * Shows one page of dates as HTML inside the element and keeps one of its cells current. The cells
 * carry their dates in the value attribute, and the current cell is found by matching these
 * against date_. Keys, wheel and arrows ask page_ for a move, which go applies: first the new
 * page, if there is one, then set_current, which has to search the content that is there by then.
 * Zooming takes a detour through an event that the calendar posts to itself and handles in
 * on_behavior_event.
 */
#include "builtin_behaviors/calendar/calendar.h"

#include "builtin_behaviors/items.h"
#include "tool/numbers.h"
#include "tool/scoped_value.h"
#include "view/element_search.h"
#include "view/view.h"

#include <algorithm>

namespace behavior {
namespace {

using dom::element_state;
using view::mouse_code;
using element_handle = tool::handle<dom::element>;

/// The reasons of the request that a calendar posts to itself, so that no page is replaced under a mouse event.
enum class zoom : int { in = 0, out = 1 };

void request_zoom(view::view& view, dom::element& calendar, zoom direction) {
    view.post_behavior_event({&calendar, &calendar, event_code::activation_request, static_cast<int>(direction)});
}

void send_content_changed(view::view& view, dom::element& calendar) {
    dom::behavior_event event(&calendar, &calendar, event_code::content_changed);
    view.send_behavior_event(event);
}

// Compares whole words, so a cell with the class "today" or "other-month" does not pass for "day"
// or "month".
bool has_class(const dom::element& element, std::wstring_view name) {
    return std::ranges::count(element.attributes.get(html::attr::class_).split(L' '), tool::ustring(name)) > 0;
}

/// The nearest element at or above `target`, inside the calendar, that passes the test.
template <typename Element>
Element* find_around(const dom::element& calendar, Element* target, const auto& test) {
    // The walk ends at the calendar without testing it, so a match on the calendar itself does not
    // count. A null target gives null.
    while (target && target != &calendar && !test(*target))
        target = target->parent;
    return target == &calendar ? nullptr : target;
}

bool is_in_class(const dom::element& calendar, const dom::element* target, std::wstring_view name) {
    return find_around(calendar, target, [&](const dom::element& node) { return has_class(node, name); }) != nullptr;
}

bool is_caption(const dom::element& element) {
    return element.tag == html::tag::caption;
}

bool is_cell_or_caption(const dom::element& element) {
    return element.content_kind() == dom::content_kind::cell || is_caption(element);
}

dom::element_list cells_of(dom::element& calendar) {
    return collect_items(calendar, [](dom::element& node) { return node.tag == html::tag::td; });
}

dom::element* current_cell(dom::element& container) {
    return find_item(container, [](dom::element& node) {
        return node.tag == html::tag::td && node.has_state(element_state::current);
    });
}

/// Writes another month into the month page that shows. False when the content is no such page.
bool rewrite_month(dom::element& calendar, const calendar_page& page) {
    // These selectors have to fit the buttons that calendar_page::caption_markup writes. A content
    // without them only goes without the update of its heading.
    if (dom::element* const month = view::find_relative_element(&calendar, L"div.button.month")) {
        month->set_attribute(html::attribute_atom("month"), tool::int_to_text(page.date().month));
        month->set_text(month_name(page.date().month));
    }
    if (dom::element* const year = view::find_relative_element(&calendar, L"div.button.year"))
        year->set_text(tool::int_to_text(page.date().year));

    const dom::element_list cells = cells_of(calendar);
    const std::vector<calendar_cell> days = page.cells(calendar_date::today());
    // A month page has 42 days, so the cells are counted before the first is written. With fewer,
    // none of them changes and show_page sends no content_changed.
    if (cells.size() < std::ssize(days))
        return false;
    for (int i = 0; const calendar_cell& day : days) {
        dom::element& cell = *cells[i++];
        cell.attributes.set(html::attr::value, day.date.to_text());
        cell.attributes.set(html::attr::class_, day.classes);
        cell.set_text(day.markup);
    }
    calendar.request_update(true);
    return true;
}

} // namespace

std::optional<tool::ustring> current_cell_value(dom::element& container) {
    const dom::element* const cell = current_cell(container);
    return cell ? std::optional(cell->attributes.get(html::attr::value)) : std::nullopt;
}

bool calendar::is_focusable(dom::element& element) {
    return !element.attributes.contains(html::attr::disabled);
}

void calendar::on_attached(view::view& view, dom::element& element) {
    // A value that cannot be read shows this month, with no day current.
    date_ = calendar_date::parse(element.attributes.get(html::attr::value))
                .value_or(calendar_date{page_.date().year, page_.date().month, 0});
    page_ = {calendar_mode::month, date_};
    // Content that the element brings along stays as it is, and no cell is made current here.
    if (element.child_count() > 0)
        return;

    render_page(view, element);
    set_current(view, element, date_, change_reason::silent);
}

gfx::size calendar::measured_size(view::view& view, dom::element& element) {
    // Measuring may ask for the intrinsic sizes of this same element. That inner call gets the
    // empty size_, so give returns false and the recursion ends. An element without content is not
    // measured yet, and a later call tries again.
    if (!size_.empty() || measuring_ || element.child_count() == 0)
        return size_;
    const tool::scoped_value measuring(measuring_, true);
    element.reset_intrinsic_sizes();
    element.measure_intrinsic(view);

    // The height is that of the content laid out in its narrowest width. The next pass must lay it out again.
    const int width = element.intrinsic_size().width;
    // The layout needs the narrowest width as the element's size for a moment. The actual size is
    // kept here and put back once the height has been read.
    const gfx::size actual = std::exchange(element.size, {width, 0});
    element.last_layout = {0, -1};
    element.layout(view);
    size_ = {width, element.intrinsic_size().height};
    element.size = actual;
    element.last_layout = {0, -1};
    return size_;
}

// ---- Pages and the current cell ----

void calendar::render_page(view::view& view, dom::element& element) {
    // This replaces all the cells, the current one included, so each path through here has to end
    // in set_current.
    const tool::ustring markup = page_.markup(calendar_date::today(), element.computed_style(view).is_rtl());
    view.set_element_html(element, markup.to_utf8(), view::html_placement::content);
    send_content_changed(view, element);
}

// The date chooses the page and need not be the current one. A month page is rewritten in place,
// so its cells stay the same elements and the old one remains current until set_current moves the
// state. The other pages are rendered anew.
void calendar::show_page(view::view& view, dom::element& element, calendar_date date) {
    page_ = {page_.mode(), date};
    if (page_.mode() != calendar_mode::month)
        render_page(view, element);
    else if (rewrite_month(element, page_))
        send_content_changed(view, element);
}

/// Nothing for a cell that is not one of the page's, or lies outside the range of years.
std::optional<calendar_date> calendar::date_of_cell(const dom::element& cell) const {
    const auto [numbers, count] = date_numbers::read(cell.attributes.get(html::attr::value), L'-');
    const calendar_date date{numbers[0], numbers[1], numbers[2]};
    // A day of 0 is accepted because a page opened with "2024-05" writes "2024-05-00" and the like
    // into its cells on the wider pages. Year 0, which the page of the first decade shows, fails
    // in both cases.
    const bool is_sound = date.day == 0 ? date.names_month() : date.is_valid();
    return is_sound && has_class(cell, page_.cell_class()) ? std::optional(date) : std::nullopt;
}

/// The date becomes that of the cell, so a day that a short month cut off comes back in the next long one.
void calendar::set_current(view::view& view, dom::element& element, calendar_date date, change_reason reason) {
    date_ = date;
    // On wider pages share_cell matches by month or by span of years, so the date need not equal
    // the value of the cell.
    const element_handle cell = find_item(element, [&](dom::element& node) {
        const std::optional<calendar_date> shown = node.tag == html::tag::td ? date_of_cell(node) : std::nullopt;
        return shown && page_.share_cell(*shown, date);
    });
    // On a year page opened at January 31, a step to February gives February 29 in a leap year,
    // and the next step gives March 29. The cell of March was built from January 31 and holds
    // March 31, which is taken over here.
    if (cell)
        date_ = *date_of_cell(*cell);
    // The old cell has to lose the state before the new one gets it, since current_cell returns a
    // single match. It loses it even if no cell fits the date, and then no cell is current.
    if (dom::element* const previous = current_cell(element); previous && previous != cell)
        previous->clear_state(view, element_state::current);
    if (!cell)
        return;

    cell->set_state(view, element_state::current);
    // The event is posted even if the cell was current before, so a click on the current day is
    // still reported. The reason tells the listener a click from a drag or a key.
    if (reason != change_reason::silent)
        view.post_behavior_event({&element, &element, event_code::selection_changed, static_cast<int>(reason)});
}

void calendar::go(view::view& view, dom::element& element, const calendar_move& move, change_reason reason) {
    // Only year and month are tested, so a date without a day can still choose a page. A step from
    // December 9999 to the next month changes nothing at all.
    if (!move.date.names_month())
        return;
    if (move.page) {
        date_ = move.date;
        // The page asked for can lie out of range while the date does not. One row down from 9997
        // on a decade page gives the date 9999 with a page around 10003, so the page around 9999
        // is shown instead.
        show_page(view, element, move.page->names_month() ? *move.page : move.date);
    }
    set_current(view, element, move.date, reason);
}

void calendar::move_by(view::view& view, dom::element& element, int cells, change_reason reason) {
    // The place of the current cell matters on pages of decades and centuries, whose first and
    // last cells belong to the neighbouring pages.
    go(view, element, page_.move_by(date_, cells_of(element).index_of(current_cell(element)), cells), reason);
}

// ---- Events ----

bool calendar::on_behavior_event(view::view& view, dom::element& element, dom::behavior_event& event) {
    if (!event.is(event_code::activation_request))
        return false;
    // Any reason but zoom::out zooms in. The clamp makes a step beyond either end render the same
    // page again, as when zooming in from the month page gives -1.
    const int mode = static_cast<int>(page_.mode()) + (event.reason == static_cast<int>(zoom::out) ? 1 : -1);
    page_ = {std::clamp(calendar_mode(mode), calendar_mode::month, calendar_mode::century), date_};
    render_page(view, element);
    // The new page is built around the current date, and the change is silent because zooming does
    // not choose another date.
    set_current(view, element, date_, change_reason::silent);
    return true;
}

bool calendar::on_key(view::view& view, dom::element& element, view::key_event& event) {
    if (!event.is(view::key_code::down))
        return false;
    constexpr change_reason reason = change_reason::key;
    const bool shift = (event.key_state & view::key_modifier::shift) != 0;
    switch (event.key) {
    case VK_RETURN:
        // On a month page there is nothing to zoom into, so Enter is reported as not handled.
        if (page_.mode() == calendar_mode::month)
            return false;
        request_zoom(view, element, zoom::in);
        break;
    case VK_PRIOR:
    // Shift makes a month page turn by a year; on the other pages it has no effect.
    case VK_NEXT: go(view, element, page_.turn(date_, event.key == VK_NEXT, shift), reason); break;
    // Home and End stay on the page that shows, so the move carries no page and nothing is
    // redrawn.
    case VK_HOME: go(view, element, {page_.first_date(), {}}, reason); break;
    case VK_END: go(view, element, {page_.last_date(), {}}, reason); break;
    case VK_LEFT: move_by(view, element, -1, reason); break;
    case VK_RIGHT: move_by(view, element, 1, reason); break;
    case VK_UP: move_by(view, element, -page_.row_step(), reason); break;
    case VK_DOWN: move_by(view, element, page_.row_step(), reason); break;
    default: return false;
    }
    return true;
}

bool calendar::on_mouse(view::view& view, dom::element& element, view::mouse_event& event) {
    const element_handle cell = find_around(element, event.target.get(), is_cell_or_caption);
    if (event.is(mouse_code::wheel)) {
        if (cell)
            on_wheel(view, element, *cell, event);
        return cell != nullptr;
    }
    if (event.buttons != view::mouse_button::main)
        return false;

    if (event.is(mouse_code::down) || event.is(mouse_code::move)) {
        // Set before the cell is looked at, because the day in the status bar is no cell and its
        // release still has to reach on_click. Moves count only while the button is held, which
        // lets a drag carry the current day along.
        pressed_ = pressed_ || event.is(mouse_code::down);
        if (!cell || !pressed_)
            return false;
        // A caption has no date, so a press on it selects nothing but still counts as handled.
        if (const std::optional<calendar_date> date = date_of_cell(*cell))
            set_current(view, element, *date, change_reason::mouse);
        return true;
    }
    // A double click acts at once as a click, without waiting for its release. With pressed_
    // cleared below, that release does nothing more.
    if (!event.is(mouse_code::double_click) && !(event.is(mouse_code::up) && pressed_))
        return false;
    pressed_ = false;
    return on_click(view, element, cell, event.target);
}

bool calendar::on_click(view::view& view, dom::element& element, dom::element* cell, const dom::element* target) {
    if (!cell) {
        const calendar_date today = calendar_date::today();
        const bool is_on_today = is_in_class(element, target, L"today");
        // Today is shown in the mode that is open, and no selection_changed is posted for it.
        if (is_on_today)
            go(view, element, {today, today}, change_reason::silent);
        return is_on_today;
    }

    const bool is_next = is_in_class(element, target, L"next-date");
    const std::optional<calendar_date> date = date_of_cell(*cell);
    // The arrows lie inside the caption, so they have to be tested before it, or a click on one
    // would zoom out.
    if (is_next || is_in_class(element, target, L"prev-date")) {
        go(view, element, page_.turn(date_, is_next, false), change_reason::mouse);
    } else if (date && page_.mode() == calendar_mode::month) {
        // The press has already made the day current with the reason mouse. The release reports it
        // again as cell_click, which marks the choice as final.
        set_current(view, element, *date, change_reason::cell_click);
    } else if (date) {
        // The date has to be set before the request is handled, since the next page is built
        // around date_.
        set_current(view, element, *date, change_reason::silent);
        request_zoom(view, element, zoom::in);
    } else if (is_caption(*cell) && page_.mode() != calendar_mode::century) {
        request_zoom(view, element, zoom::out);
    } else {
        return false;
    }
    return true;
}

void calendar::on_wheel(view::view& view, dom::element& element, const dom::element& cell,
                        const view::mouse_event& event) {
    // For a wheel event the sign of buttons gives the direction. Over the caption a positive turn
    // goes forward in time, while over the cells it moves a row up, to earlier dates.
    const bool is_forward = event.buttons >= 0;
    if (is_caption(cell)) {
        // Over the name of the month the wheel turns a month page by one month, and elsewhere in
        // the caption by a year.
        const bool is_on_month = is_in_class(element, event.target, L"month");
        go(view, element, page_.turn(date_, is_forward, !is_on_month), change_reason::mouse);
    } else {
        move_by(view, element, is_forward ? -page_.row_step() : page_.row_step(), change_reason::mouse);
    }
}

// ---- The value ----

bool calendar::get_value(dom::element& element, tool::value& value) {
    // Without a current cell the value is left untouched, and the call still counts as answered.
    if (const std::optional<tool::ustring> text = current_cell_value(element)) {
        const std::optional<calendar_date> date = calendar_date::parse(*text);
        value = date ? date->to_value(0) : tool::value(*text);
    }
    return true;
}

/// What is no date is taken and dropped, since the element would put it in the place of the page.
bool calendar::set_value(dom::element& element, const tool::value& value) {
    view::view* const view = element.view();
    // The page is always given, so it is rewritten even if it shows the date already. "2024-05"
    // shows that month with no current day, because a day of 0 matches no cell.
    if (const std::optional<calendar_date> date = calendar_date::from_value(value); date && view)
        go(*view, element, {*date, *date}, change_reason::silent);
    return true;
}

} // namespace behavior
