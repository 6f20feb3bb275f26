// Where a printed page breaks in a table: between its rows, as between blocks, and within a row only where it is
// taller than a page.

#include "dom/layout/page_breaks.h"
#include "dom/table/table.h"

namespace dom {
namespace {

/// What a row asks of the page breaks around it, with what its cells ask.
page_break_request requested_by(view::view& view, table_row& row) {
    page_break_request asked = page_break_request::of(row.computed_style(view));
    row.for_each_cell([&](table_cell& cell) { asked.join(page_break_request::of(cell.computed_style(view))); });
    return asked;
}

box_rows rows_of(const table_row& row, int offset) {
    return {offset + row.position.y, offset + row.position.y + row.size.height};
}

} // namespace

bool table::find_page_break(view::view& view, int offset, gfx::span page, gfx::span& cut, int max_height) {
    // Rows that a cell spans go together, as one row: a group ends before the first row that no cell from above
    // enters.
    const auto entered_from_above = [&](int number) {
        for (int above = std::max(0, number - longest_rowspan_ + 1); above < number; ++above) {
            bool enters = false;
            if (const table_row* row = row_at(above))
                row->for_each_cell([&](table_cell& cell) { enters = enters || above + cell.rowspan > number; });
            if (enters)
                return true;
        }
        return false;
    };

    const gfx::span candidates = rows_near({page.first - offset, page.last - offset}, {0, children.size() - 1});
    int first = candidates.first;
    while (first > 0 && entered_from_above(first))
        --first;

    for (int end = first; first <= candidates.last && first < children.size(); first = end) {
        end = first + 1;
        while (end < children.size() && entered_from_above(end))
            ++end;

        std::optional<box_rows> group;
        std::optional<int> declared;
        for_each_row(
            [&](table_row& row) {
                if (!row.takes_part(view))
                    return;
                const box_rows rows = rows_of(row, offset);
                group = group ? box_rows{group->first, std::max(group->end, rows.end)} : rows;
                if (!declared && rows.first <= page.last && rows.end > page.first)
                    declared = declared_page_break(requested_by(view, row), rows, offset, page);
            },
            {first, end - 1});
        if (!group || group->end <= page.first)
            continue;
        if (group->first > page.last)
            break;

        // A group that fits on a page is never cut: the page breaks above it instead.
        if (group->crosses_foot(page) && group->fits(page))
            declared = std::min(declared.value_or(group->first), group->first);
        if (declared) {
            cut.first = std::min(cut.first, *declared);
            break;
        }
        for_each_row(
            [&](table_row& row) {
                if (!row.takes_part(view))
                    return;
                row.ensure_cells_laid_out(view);
                row.for_each_cell([&](table_cell& cell) {
                    if (const int top = offset + cell.position.y; page.overlaps({top, top + cell.size.height}))
                        cell.find_page_break(view, top, page, cut, max_height);
                });
            },
            {first, end - 1});
    }
    return true;
}

} // namespace dom
