// Scrolling a table under its fixed rows and columns.

#include "dom/child_walks.h"
#include "dom/table/table.h"
#include "dom/table/table_layout.h"
#include "view/view.h"

namespace dom {
namespace {

/// How far a scroll leaves a slot behind the content that it moves.
gfx::point lag_of(table* owner, int row, int column) {
    // Zero without a table, a view or any scrolling. Scrolled by (30, 50), a slot in a fixed row
    // but not in a fixed column has moved by (30, 0) and so lags by (0, 50).
    view::view* view = owner && owner->scroll_position() != gfx::point() ? owner->view() : nullptr;
    return view ? owner->scroll_position() - owner->scroll_position_at(*view, row, column) : gfx::point();
}

/// How far to scroll down so that `box` shows in `band`.
int distance_to_show(const gfx::rect& box, const gfx::rect& band, bool to_top) {
    // A box too tall for the band counts as shown once any of it overlaps, even with `to_top`. For
    // a band from 50 to 129, a box from 120 to 139 gives 10, and one from 30 to 49 gives -20.
    const bool is_taller = box.height() > band.height();
    if (is_taller && box.overlaps(band))
        return 0;
    if (to_top || is_taller || box.top < band.top)
        return box.top - band.top;
    return std::max(box.bottom - band.bottom, 0);
}

} // namespace

int table::fixed_rows_height(view::view& view) {
    int height = 0;
    const auto take_in = [&](table_row& row) {
        // Each row that takes part overwrites the last, so the result is the bottom of the last
        // one, with the space above and between the rows included. It relies on the rows coming in
        // order.
        if (row.takes_part(view))
            height = row.position.y + row.size.height;
    };
    for_each_row(take_in, {0, fixed_row_count() - 1});
    return height;
}

int table::fixed_columns_width(view::view& view) {
    const int count = fixed_column_count();
    // Counts the gaps between the fixed columns, not those outside them: widths 50, 60 and 40 with
    // a spacing of 2 give 154. The sum is kept in 64 bits and saturated at the end.
    std::int64_t width = count > 0 ? std::int64_t{count - 1} * cell_spacing(view) : 0;
    for (int i = 0; i < count; ++i)
        width += columns[i].width;
    return saturated_pixels(width);
}

// Row and column are merely compared with the fixed counts, so they need not exist; INT_MAX means
// one that is surely not fixed.
gfx::point table::scroll_position_at(view::view& view, int row, int column) {
    gfx::point scrolled = scroll_position();
    if (row < fixed_row_count())
        scrolled.y = 0;
    if (column < fixed_column_count()) {
        // From right to left, the first columns show when the content is scrolled to its end.
        scrolled.x = computed_style(view).is_rtl() ? layout_width(view) - scrollbar_client_rect(view).width() : 0;
    }
    return scrolled;
}

gfx::point table_row::position_in_document() {
    // INT_MAX as the column leaves the horizontal lag at zero: a row counts as moving sideways
    // with its scrolled columns, and a fixed one is corrected in height alone.
    return element::position_in_document() + lag_of(owner_table(), index, INT_MAX);
}

gfx::point table_cell::position_in_document() {
    const gfx::point scrolled = block::position_in_document();
    // An out-of-flow cell has no slot in the grid to be fixed by, so it gets no correction.
    return parent && !is_out_of_flow() ? scrolled + lag_of(owner_table(), parent->index, index) : scrolled;
}

gfx::rect table::scroll_client_rect_at(view::view& view) {
    gfx::rect moving = scrollbar_client_rect(view);
    moving.top += fixed_rows_height(view);
    if (computed_style(view).is_rtl())
        moving.right -= fixed_columns_width(view);
    else
        moving.left += fixed_columns_width(view);
    return moving;
}

scroll_info table::scroll_info(view::view& view) {
    const gfx::size client = scrollbar_client_rect(view).size(), content = intrinsic_size();
    const gfx::size fixed{fixed_columns_width(view), fixed_rows_height(view)};
    // Page and content shrink by the same fixed part, so the distance to scroll stays the same:
    // 500 in 300 leaves 200, and with 80 fixed, 420 in 220 does too.
    return {scroll_position(),
            {std::max(client.width - fixed.width, 0), std::max(client.height - fixed.height, 0)},
            gfx::rect(gfx::size{content.width - fixed.width, content.height - fixed.height})};
}

bool table::scroll_into_view(view::view& view, element& descendant, bool to_top, scroll_mode mode) {
    const auto self = keep_alive(*this);
    tool::handle<table_row> row = nearest_row(descendant);
    // The descendant may lie in a nested table. This climbs from table to table until the row is a
    // direct child of this one, or null if there is none.
    while (row && row->parent != this)
        row = row->parent && row->parent->parent ? nearest_row(*row->parent->parent) : nullptr;
    if (row)
        row->ensure_cells_laid_out(view);
    if (!row || fixed_row_count() == 0)
        return block::scroll_into_view(view, descendant, to_top, mode);
    // A fixed row does not scroll vertically, so there is nothing to do.
    if (row->index < fixed_row_count())
        return true;

    gfx::rect body = scrollbar_client_rect(view) + position_in_document();
    // What lies under the fixed rows does not count as shown.
    body.top += fixed_rows_height(view);
    if (const int distance = distance_to_show(descendant.ink_box_in_document(), body, to_top); distance != 0)
        view.scroll_element_to(scroll_position() + gfx::point{0, distance}, *this, mode, false);
    else
        view.flush(&descendant);
    return true;
}

} // namespace dom
