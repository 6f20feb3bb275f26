#pragma once

// The four pages of a calendar: what their cells are, how they are written, and where a move leads on them.

#include "builtin_behaviors/calendar/calendar_date.h"

#include <vector>

namespace behavior {

/// What a page spans, from the nearest zoom to the farthest.
enum class calendar_mode { month, year, decade, century };

struct calendar_cell {
    calendar_date date;
    tool::ustring classes; ///< Separated by blanks.
    tool::ustring markup;
};

/// Where a move ends. With `page`, the page around that date has to be shown first.
struct calendar_move {
    calendar_date date;
    std::optional<calendar_date> page;
};

/// The page of one mode around a date. The cells of the farther pages keep the finer fields of that date.
class calendar_page {
public:
    calendar_page(calendar_mode mode, calendar_date date) : mode_(mode), date_(date) {}

    calendar_mode mode() const { return mode_; }
    const calendar_date& date() const { return date_; }

    /// The class that every cell has.
    std::wstring_view cell_class() const;

    /// The cells in a row.
    int row_step() const;
    std::vector<calendar_cell> cells(calendar_date today) const;

    /// The caption, the table and the status bar.
    tool::ustring markup(calendar_date today, bool right_to_left) const;

    /// Whether one cell stands for both dates.
    bool share_cell(calendar_date a, calendar_date b) const;

    /// Where Home and End lead.
    calendar_date first_date() const;
    calendar_date last_date() const;

    /// `cells` further from `from`, whose cell on this page has the index `place`; -1 when it has none.
    calendar_move move_by(calendar_date from, int place, int cells) const;

    /// To the page after or before that of `from`. A big turn of the month page is a year.
    calendar_move turn(calendar_date from, bool forward, bool big) const;

private:
    /// The years in a cell of the decade or the century page, and the first year of a page's own ten cells.
    int years_per_cell() const { return mode_ == calendar_mode::century ? 10 : 1; }
    int first_year_around(int year) const;

    calendar_cell cell_at(int index, calendar_date first_day, calendar_date today) const;
    tool::ustring caption_markup() const;
    calendar_move move_by_years(calendar_date from, int place, int cells) const;

    calendar_mode mode_;
    calendar_date date_;
};

/// Abbreviated, in the thread's locale.
tool::ustring month_name(int month);

} // namespace behavior
