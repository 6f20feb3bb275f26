/*
 * Works out which dates a page shows, how they look as HTML, and where a move from a date leads.
 * The mode and date_ decide everything, and the functions change neither. Moves are returned as a
 * date plus a page, which is left out if the page that shows will do; the caller checks the range
 * of years and applies them. On wider pages each cell carries over the month and day of date_ as
 * far as they exist, so zooming back in lands near the old date.
 */
#include "builtin_behaviors/calendar/calendar_page.h"

#include "platform/slim_lock.h"
#include "platform/system_library.h"
#include "tool/date_time.h"
#include "tool/entities.h"
#include "tool/numbers.h"

#include <mutex>

namespace behavior {
namespace {

using enum calendar_mode;
using tool::ustring;

constexpr int week = calendar_date::days_per_week;
// Five rows would not always do: a month of 31 days that begins in the last column needs 6 + 31 =
// 37 cells.
constexpr int month_page_cells = 6 * week;
constexpr int weekday_name_length = 3;
// Counted from Monday as 0, like day_of_week, so this value and the one above it are the weekend.
constexpr int saturday = 5;

// The farther pages. Those of years show ten cells of their own between one of the page before and one of the next.
constexpr int columns = 4, far_page_cells = 3 * columns, last_cell = far_page_cells - 1;
constexpr int own_cells = 10;

/// The word of the system's own month calendar, in the language of the system. Once read it stays for the life of the
/// process; while the library or its string is missing, "Today" stands in and the next page tries again.
ustring today_caption() {
    static tool::slim_lock guard;
    static ustring cached;
    // Pages may be built on several threads, and the lock is held until the returned copy of the
    // cached text is made.
    const std::lock_guard lock(guard);
    if (cached.empty()) {
        constexpr UINT today_string_id = 4163;
        wchar_t text[128];
        const HMODULE controls = platform::system_library("comctl32.dll");
        int length = controls ? LoadStringW(controls, today_string_id, text, std::size(text)) : 0;
        // The status bar writes its own colon after the caption.
        if (length > 0 && text[length - 1] == L':')
            --length;
        if (length > 0)
            cached = ustring(text, length);
    }
    return cached.empty() ? ustring(L"Today") : cached;
}

ustring status_bar_markup(calendar_date today) {
    const ustring date = tool::date_time(today.year, today.month, today.day).format_date(false);
    return ustring::format(L"<text.statusbar><span .today-legend/><span .today-caption>%s</span>: "
                           L"<span .today>%s</span></text>",
                           tool::xml_escape(today_caption()), tool::xml_escape(date));
}

ustring weekday_row_markup() {
    ustring row = L"<tr>";
    const int first_day = tool::locale_first_day_of_week();
    for (int i = 0; i < week; ++i) {
        // The names count from Monday, so a week that starts on Sunday begins with 6 and wraps to
        // 0 for its second column.
        const int name = tool::locale_names::short_days + (first_day + i) % week;
        row += L"<th .weekday>" + tool::xml_escape(tool::locale_name_text(name, weekday_name_length)) + L"</th>";
    }
    return row + L"</tr>";
}

/// The day that starts the week in which the month begins.
calendar_date first_shown_day(calendar_date date) {
    date.day = 1;
    // Adding a week before the remainder keeps it from turning negative. May 1, 2024 is a
    // Wednesday, 2; with Sunday, 6, as the first day this gives (2 - 6 + 7) % 7 = 3 days back,
    // April 28.
    return date.plus_days(-((date.day_of_week() - tool::locale_first_day_of_week() + week) % week));
}

} // namespace

ustring month_name(int month) {
    constexpr int any_year = 2001;
    return tool::date_time(any_year, month, 1).format_with_picture(L"MMM");
}

std::wstring_view calendar_page::cell_class() const {
    constexpr std::wstring_view classes[] = {L"day", L"month", L"year", L"decade"};
    // The order has to be that of the modes, since the mode is the index. calendar::date_of_cell
    // accepts a cell by this class.
    return classes[static_cast<int>(mode_)];
}

int calendar_page::row_step() const {
    return mode_ == month ? week : columns;
}

int calendar_page::first_year_around(int year) const {
    const int span = own_cells * years_per_cell();
    // Rounds down to the first year of the ten own cells: 2024 gives 2020 with one year to a cell,
    // and 2000 with ten.
    return year / span * span;
}

bool calendar_page::share_cell(calendar_date a, calendar_date b) const {
    switch (mode_) {
    case month: return a == b;
    case year: return a.year == b.year && a.month == b.month;
    // Division rounds toward zero, so without the tests for negative years -5 and 5 would share a
    // cell of ten years. Such years arise in the first cell of the earliest page.
    default: return a.year >= 0 && b.year >= 0 && a.year / years_per_cell() == b.year / years_per_cell();
    }
}

// ---- Cells and markup ----

std::vector<calendar_cell> calendar_page::cells(calendar_date today) const {
    const calendar_date first_day = first_shown_day(date_);
    std::vector<calendar_cell> all;
    for (int i = 0; i < (mode_ == month ? month_page_cells : far_page_cells); ++i)
        all.push_back(cell_at(i, first_day, today));
    return all;
}

calendar_cell calendar_page::cell_at(int index, calendar_date first_day, calendar_date today) const {
    calendar_cell cell{{}, cell_class(), {}};
    const wchar_t* outside_class = nullptr;
    if (mode_ == month) {
        cell.date = first_day.plus_days(index);
        cell.markup = tool::int_to_text(cell.date.day);
        if (cell.date.day_of_week() >= saturday)
            cell.classes += L" off";
        if (cell.date.month != date_.month)
            outside_class = L" other-month";
    } else if (mode_ == year) {
        // Index 0 is January: from May it is 0 + 1 - 5 = -4 months away.
        cell.date = date_.plus_months(index + 1 - date_.month);
        cell.markup = tool::xml_escape(month_name(cell.date.month));
    } else {
        // Index 0 is the last cell of the page before, hence the - 1.
        const int start = first_year_around(date_.year) + (index - 1) * years_per_cell();
        // The year keeps its place within the cell. With ten years to a cell, 2024 turns the cell
        // that starts at 2030 into 2034.
        cell.date = date_.with_year(start + date_.year % years_per_cell());
        cell.markup = mode_ == decade ? tool::int_to_text(start)
                                      : ustring::format(L"%d-<br>%d", start, start + years_per_cell() - 1);
        if (index == 0 || index == last_cell)
            outside_class = mode_ == decade ? L" other-year" : L" other-decade";
    }

    if (share_cell(cell.date, today))
        cell.classes += L" today";
    cell.classes += outside_class;
    return cell;
}

ustring calendar_page::caption_markup() const {
    const ustring year_button = ustring::format(L"<div .year .button>%d</div>", date_.year);
    if (mode_ == month) {
        // calendar rewrites these two buttons in place by their classes when the month changes, so
        // classes and order of nesting matter there.
        return ustring::format(L"<div .month .button month=%d >%s</div>", date_.month,
                               tool::xml_escape(month_name(date_.month))) +
               year_button;
    }
    if (mode_ == year)
        return year_button;
    // The caption names the first years of the outermost cells, neighbours included: 2019-2030 for
    // 2024 with one year to a cell, and 1990-2100 with ten.
    const int first = first_year_around(date_.year) - years_per_cell();
    return ustring::format(L"<div .%s .button>%d-%d</div>", mode_ == decade ? L"decade" : L"century", first,
                           first + last_cell * years_per_cell());
}

ustring calendar_page::markup(calendar_date today, bool right_to_left) const {
    const wchar_t *left_arrow = L"<div.prev-date/>", *right_arrow = L"<div.next-date/>";
    // Only the order of the arrows changes. Each keeps its class, so next-date still leads
    // forward.
    if (right_to_left)
        std::swap(left_arrow, right_arrow);
    ustring text = ustring::format(L"<caption>%s%s%s</caption><table>", left_arrow, caption_markup(), right_arrow);
    if (mode_ == month)
        text += weekday_row_markup();

    int column = 0;
    for (const calendar_cell& cell : cells(today)) {
        if (column == 0)
            text += L"<tr>";
        text += ustring::format(L"<td class=\"%s\" value=%s >%s</td>", cell.classes, cell.date.to_text(), cell.markup);
        // 42 cells in rows of 7 and 12 in rows of 4 both come out even, so the last row is closed
        // too.
        column = (column + 1) % row_step();
        if (column == 0)
            text += L"</tr>";
    }
    return text + L"</table>" + status_bar_markup(today);
}

// ---- Moves ----

calendar_date calendar_page::first_date() const {
    switch (mode_) {
    case month: return {date_.year, date_.month, 1};
    case year: return date_.plus_months(1 - date_.month);
    default:
        // The page of the earliest years starts with year 0, which is no valid date, so the first
        // cell reached there is year 1.
        return date_.with_year(
            std::max(first_year_around(date_.year) + date_.year % years_per_cell(), calendar_date::first_year));
    }
}

calendar_date calendar_page::last_date() const {
    switch (mode_) {
    case month: return {date_.year, date_.month, date_.days_in_month()};
    case year: return date_.plus_months(calendar_date::months_per_year - date_.month);
    default:
        // With ten years to a cell, 2024 leads to 2000 + 90 + 4 = 2094, in the last cell of the
        // page's own.
        return date_.with_year(first_year_around(date_.year) + (own_cells - 1) * years_per_cell() +
                               date_.year % years_per_cell());
    }
}

calendar_move calendar_page::move_by(calendar_date from, int place, int cells) const {
    if (mode_ > year)
        return move_by_years(from, place, cells);
    const calendar_date to = mode_ == month ? from.plus_days(cells) : from.plus_months(cells);
    // Compared with the page, not with the date the move starts from. If June 1 is current on the
    // page of May, a step to June 2 brings up June.
    const bool stays = to.year == date_.year && (mode_ == year || to.month == date_.month);
    return {to, stays ? std::nullopt : std::optional(to)};
}

calendar_move calendar_page::move_by_years(calendar_date from, int place, int cells) const {
    const int step = years_per_cell();
    const int first = first_year_around(from.year) - step;
    int to = from.year + cells * step;
    // The limits are taken around the starting year, which in the first or last cell belongs to a
    // neighbouring page. From 2030 in the last cell of the 2020s, 2031 would seem to stay, so the
    // place has to be tested as well.
    const bool leaves =
        to < first || to > first + last_cell * step || (place == last_cell && cells > 0) || (place == 0 && cells < 0);
    if (!leaves)
        return {from.with_year(to), {}};

    // The next page starts ten cells on but shows twelve, so a move by a row gives up two to stay in its column.
    const bool is_down = cells > 1, is_up = cells < -1;
    // Down from 2028 reaches 2032, and two back make it 2030, which stands in the second column as
    // 2028 did. From an outer cell that leads back into the page's own years there is nothing to
    // give up: 2019 goes straight to 2023.
    if ((is_down && place != 0) || (is_up && place != last_cell))
        to += (is_down ? -1 : 1) * (far_page_cells - own_cells) * step;

    // From these two corners it ends on a cell that the old page has as well.
    const bool ends_on_shared_cell = (is_down && place == far_page_cells - columns) || (is_up && place == columns - 1);
    // Down from 2027 ends on 2029, which alone would bring up the 2020s again. The page is
    // therefore chosen by 2033, and 2029 is its first cell.
    return {from.with_year(to), from.with_year(ends_on_shared_cell ? to + cells * step : to)};
}

calendar_move calendar_page::turn(calendar_date from, bool forward, bool big) const {
    int months = calendar_date::months_per_year;
    if (mode_ == month && !big)
        months = 1;
    else if (mode_ > year)
        months *= own_cells * years_per_cell();
    const calendar_date to = from.plus_months(forward ? months : -months);
    return {to, to};
}

} // namespace behavior
