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

/// Whether a cell of an earlier row reaches into the row: a slot that no cell of the row itself covers.
bool is_entered_from_above(const table_row* row) {
    if (!row)
        return false;
    int covered_until = 0;
    for (int column = 0; column < row->children.size(); ++column) {
        if (const table_cell* cell = row->cell_at(column))
            covered_until = column + cell->colspan;
        else if (column >= covered_until)
            return true;
    }
    return false;
}

box_rows rows_of(const table_row& row, int offset) {
    return {offset + row.position.y, offset + row.position.y + row.size.height};
}

} // namespace

bool table::find_page_break(view::view& view, int offset, gfx::span page, gfx::span& cut, int max_height) {
    const gfx::span candidates = rows_near({page.first - offset, page.last - offset}, {0, children.size() - 1});
    if (candidates.empty())
        return true;

    // Rows that a cell spans go together, as one row: a group ends before the next row that no cell from above enters.
    int first = candidates.first;
    while (first > 0 && is_entered_from_above(row_at(first)))
        --first;
    for (int end = first; first <= candidates.last; first = end) {
        end = first + 1;
        while (end < children.size() && is_entered_from_above(row_at(end)))
            ++end;
        // The rows stand in order, so the group's foot is that of its last row that takes part.
        const table_row* top = row_at(first);
        const table_row* foot = nullptr;
        for (int number = end - 1; number >= first && !foot; --number) {
            if (table_row* row = row_at(number); row && row->takes_part(view))
                foot = row;
        }
        if (!top || !foot)
            continue;
        const box_rows group{rows_of(*top, offset).first, rows_of(*foot, offset).end};
        if (group.end <= page.first)
            continue;
        if (group.first > page.last)
            break;

        const gfx::span shown = gfx::span{first, end - 1} & candidates;
        std::optional<int> declared;
        for_each_row(
            [&](table_row& row) {
                const box_rows rows = rows_of(row, offset);
                if (!declared && row.takes_part(view) && rows.first <= page.last && rows.end > page.first)
                    declared = declared_page_break(requested_by(view, row), rows, offset, page, max_height);
            },
            shown);
        // A group that fits on a page is never cut: the page breaks above it instead.
        if (group.crosses_foot(page) && group.fits(max_height))
            declared = std::min(declared.value_or(group.first), group.first);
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
            shown);
    }
    return true;
}

} // namespace dom
