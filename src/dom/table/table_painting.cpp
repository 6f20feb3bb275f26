// Painting a table, and finding what lies under a point of it.

#include "dom/bookmark.h"
#include "dom/child_walks.h"
#include "dom/table/table.h"
#include "gfx/graphics.h"
#include "view/view.h"

namespace dom {
namespace {

using layer = out_of_flow_list::layer;

/// Farther than anything is painted, and still safe to add an origin to.
constexpr int far_away = 1 << 28;
// panes_of leaves a window at this value when one pane covers all columns, and paint_rows takes it
// as the sign that no clip is needed.
constexpr gfx::span unbounded{-far_away, far_away};

/// A part of the grid that scrolls as one.
struct pane {
    // Both spans include their last number, so {0, -1} is empty.
    gfx::span rows, columns;
    gfx::span window; ///< The x range of the table's own coordinates in which it shows.
    gfx::point start; ///< Where the table's content starts for it, in the same coordinates.
};

// Without fixed rows this is {0, -1}, which panes_of and hit_rows treat as nothing to do.
gfx::span header_rows(const table& owner) {
    return {0, owner.fixed_row_count() - 1};
}

gfx::span body_rows(const table& owner) {
    return {owner.fixed_row_count(), owner.children.size() - 1};
}

/// The fixed rows or the body. The fixed columns are a pane of their own while the others are scrolled under them.
std::vector<pane> panes_of(view::view& view, table& owner, gfx::span rows) {
    if (rows.empty())
        return {};
    const int fixed = owner.fixed_column_count(), last = owner.columns.size() - 1;
    const gfx::point corner = owner.scroll_area_rect().origin();
    // Column 0 stands for the fixed columns and column `fixed` for the scrolled ones; `rows.first`
    // decides whether the vertical scroll applies. With the corner at x 0, a scroll of 30 and one
    // fixed column, left to right, `pinned` is at x 0 and `scrolled` at x -30.
    const gfx::point pinned = corner - owner.scroll_position_at(view, rows.first, 0);
    const gfx::point scrolled = corner - owner.scroll_position_at(view, rows.first, fixed);
    // Without fixed columns, or when they stand where the scroll would put them anyway, both
    // starts agree and a single pane serves all columns.
    if (pinned == scrolled)
        return {{rows, {0, last}, unbounded, scrolled}};

    // The two windows meet without overlapping, so a point falls into one pane alone. If the fixed
    // columns end at x 79, `moving.first` is 80 and the windows are up to 79 and from 80 on. From
    // right to left the fixed columns stand at the right end instead.
    const gfx::span moving = owner.scroll_client_rect_at(view).columns();
    if (owner.computed_style(view).is_rtl()) {
        return {{rows, {0, fixed - 1}, {moving.last + 1, far_away}, pinned},
                {rows, {fixed, last}, {-far_away, moving.last}, scrolled}};
    }
    return {{rows, {0, fixed - 1}, {-far_away, moving.first - 1}, pinned},
            {rows, {fixed, last}, {moving.first, far_away}, scrolled}};
}

using row_painter = void (table_row::*)(gfx::graphics&, view::view&, gfx::point, gfx::span);

void paint_rows(gfx::graphics& surface, view::view& view, table& owner, gfx::point origin, gfx::span rows,
                row_painter paint) {
    for (const pane& part : panes_of(view, owner, rows)) {
        // The window is moved from the table's coordinates to the surface's by adding `origin`,
        // which is why its ends stay well inside the range of int.
        const gfx::rect dirty = surface.clip_box() & (gfx::rect::from_spans(part.window, unbounded) + origin);
        if (dirty.empty())
            continue;
        // Declared inside the loop so that the clip of one pane is lifted before the next is
        // painted. Without it, scrolled cells would show through under the fixed columns.
        std::optional<gfx::scoped_clip> clip;
        if (part.window != unbounded)
            clip.emplace(surface, dirty);

        const gfx::point start = origin + part.start;
        const auto paint_row = [&](table_row& row) {
            if (row.is_visible_in(view))
                (row.*paint)(surface, view, start, part.columns);
        };
        // Subtracting `start` turns surface rows into content rows. With the table at y 100 and
        // scrolled down by 250, `start.y` is -150, and the dirty rows 100 to 199 ask for content
        // rows 250 to 349.
        owner.for_each_row(paint_row, owner.rows_near((dirty - start).rows(), part.rows));
    }
}

/// Keeps the body inside the table and out from under the fixed rows, where it has to be.
void clip_to_body(std::optional<gfx::scoped_clip>& clip, gfx::graphics& surface, view::view& view, table& owner,
                  gfx::point origin) {
    // `clip` stays empty here and the caller paints unclipped. Otherwise it lasts as long as the
    // caller's variable, so it covers whatever the caller paints after this call.
    if (!owner.computed_style(view).clips() && owner.fixed_row_count() == 0)
        return;
    gfx::rect body = owner.scrollbar_client_rect(view) + origin;
    // The body begins below the fixed rows; without this step, rows scrolled upwards would be
    // painted over the header's place.
    body.top += owner.fixed_rows_height(view);
    clip.emplace(surface, body);
}

/// Offers the cells of a row that show on the surface, from the last column to the first.
template <typename Painter>
void for_each_shown_cell(table_row& row, gfx::graphics& surface, view::view& view, gfx::point origin, gfx::span columns,
                         Painter paint) {
    const gfx::rect dirty = surface.clip_box();
    for (int column = columns.last; column >= columns.first; --column) {
        const tool::handle<table_cell> cell = row.cell_at(column);
        // A positioned cell is painted by its containing block.
        if (!cell || !cell->is_visible_in(view) || cell->computed_style(view).is_positioned())
            continue;
        // A cell's position counts from the start of the table's content, as its row's does, so
        // the row's own position must not be added.
        const gfx::point place = origin + cell->position;
        const gfx::rect box = cell->computed_style(view).has_outline() ? cell->repaint_box() : cell->ink_box();
        if ((box + place).overlaps(dirty))
            paint(*cell, place);
    }
}

/// Offers the cells around a point of the table's own coordinates, with that point in the table's content, until
/// `accept` answers true.
template <typename Test>
bool find_cell_near(view::view& view, table& owner, gfx::span rows, gfx::point point, Test accept) {
    for (const pane& part : panes_of(view, owner, rows)) {
        // Keeps a point over the fixed columns from finding a cell that is scrolled beneath them.
        if (!part.window.contains(point.x))
            continue;
        const gfx::point in_content = point - part.start;
        // A band one pixel high. rows_near answers with more rows than the point touches, so
        // `accept` has to test the cell itself.
        const gfx::span candidates = owner.rows_near({in_content.y, in_content.y}, part.rows);
        for (int number = candidates.first; number <= candidates.last; ++number) {
            const tool::handle<table_row> row = owner.row_at(number);
            if (!row || !row->is_visible_in(view))
                continue;
            // Cells are laid out on demand; their positions must be current before `accept`
            // compares them with the point.
            row->ensure_cells_laid_out(view);
            for (int column = part.columns.first; column <= part.columns.last; ++column) {
                if (const tool::handle<table_cell> cell = row->cell_at(column); cell && accept(*cell, in_content))
                    return true;
            }
        }
    }
    return false;
}

// Asks the cells first, then falls back to the row whose own height holds the point, as between
// two cells. Null means that neither was hit.
element* hit_rows(view::view& view, table& owner, gfx::span rows, gfx::point point) {
    element* hit = nullptr;
    const auto hit_cell = [&](table_cell& cell, gfx::point in_content) {
        return (hit = cell.hit_test(view, in_content)) != nullptr;
    };
    if (rows.empty() || find_cell_near(view, owner, rows, point, hit_cell))
        return hit;

    // The same shift as a pane's `start`, for y alone, on which the column has no influence. With
    // the content's top at 10 and a scroll of 40, a point at y 25 lies at 55 in the content.
    const int y = point.y - owner.scroll_area_rect().top + owner.scroll_position_at(view, rows.first, 0).y;
    const auto hit_row = [&](table_row& row) {
        // for_each_row is not stopped by a hit, so `!hit` keeps the first matching row. The exact
        // test is needed because rows_near also offers neighbours.
        if (!hit && row.is_visible_in(view) && gfx::rect(row.position, row.size).rows().contains(y))
            hit = &row;
    };
    owner.for_each_row(hit_row, owner.rows_near({y, y}, rows));
    return hit;
}

} // namespace

// `origin` is the start of the table's content in the pane being painted, not the row's corner.
// Layout comes first, since the cells' boxes decide what shows.
void table_row::draw_cells(gfx::graphics& surface, view::view& view, gfx::point origin, gfx::span columns) {
    ensure_cells_laid_out(view);
    if (!has_gaps())
        draw_background(surface, view, origin + position);
    for_each_shown_cell(*this, surface, view, origin, columns,
                        [&](table_cell& cell, gfx::point place) { cell.draw(surface, view, place); });
}

void table_row::draw_outlines(gfx::graphics& surface, view::view& view, gfx::point origin, gfx::span columns) {
    draw_outline(surface, view, origin + position);
    for_each_shown_cell(*this, surface, view, origin, columns, [&](table_cell& cell, gfx::point place) {
        cell.draw_outline(surface, view, place);
        // A cell that clips is not asked for the outlines of its descendants, which would
        // otherwise be painted here beyond its edge.
        if (!cell.computed_style(view).clips())
            cell.draw_descendant_outlines(surface, view, place);
    });
}

// Narrows `rows` to those that may touch `band`, by binary search, so rows must be in order of
// their top. Take rows 20 high from y 0, a longest rowspan of 1 and a band from 50 to 70: the
// first rows starting below these are 3 and 4, so the answer is 1 to 4.
gfx::span table::rows_near(gfx::span band, gfx::span rows) const {
    rows = rows & gfx::span{0, children.size() - 1};
    if (rows.empty())
        return {};
    const auto first_below = [&](int y) {
        // A missing row has no position to compare and is passed over as if it started above.
        const auto starts_above = [&](const tool::handle<element>& row) { return !row || row->position.y <= y; };
        const auto* const first = children.begin() + rows.first;
        return static_cast<int>(std::partition_point(first, first + rows.length(), starts_above) - children.begin());
    };

    // One more row on either side, for the borders, outlines and negative margins that leave their own.
    return rows & gfx::span{first_below(band.first) - longest_rowspan_ - 1, first_below(band.last)};
}

void table::draw_content(gfx::graphics& surface, view::view& view, gfx::point origin) {
    // Painting a child can run behaviours that edit the document, so the table holds on to itself
    // until the end.
    const auto self = keep_alive(*this);
    // Rows are searched by position below, so a changed grid has to be laid out before anything is
    // painted.
    if (grid_dirty)
        relayout_in_place(view);

    const gfx::point start = origin + content_origin();
    std::optional<gfx::scoped_clip> clip;
    // Set before either out-of-flow layer is drawn, so that positioned elements are kept out from
    // under the header just as the body is.
    clip_to_body(clip, surface, view, *this, origin);
    if (out_of_flow_list* list = out_of_flow_if_any())
        list->draw(surface, view, start, *this, layer::below);
    paint_rows(surface, view, *this, origin, body_rows(*this), &table_row::draw_cells);
    // A table that clips paints its rows' outlines itself, over all the cells and inside the clip.
    // For one that does not, draw_descendant_outlines does this when it is called.
    if (computed_style(view).clips())
        paint_rows(surface, view, *this, origin, body_rows(*this), &table_row::draw_outlines);
    if (out_of_flow_list* list = out_of_flow_if_any())
        list->draw(surface, view, start, *this, layer::above);
}

void table::draw_descendant_outlines(gfx::graphics& surface, view::view& view, gfx::point origin) {
    const auto self = keep_alive(*this);
    std::optional<gfx::scoped_clip> clip;
    clip_to_body(clip, surface, view, *this, origin);
    paint_rows(surface, view, *this, origin, body_rows(*this), &table_row::draw_outlines);
}

void table::draw_children(gfx::graphics& surface, view::view& view, gfx::point origin, bool horizontal_bar,
                          bool vertical_bar) {
    const auto self = keep_alive(*this);
    // The fixed rows are painted after this call, so that they lie over whatever the scrolled
    // content has painted.
    block::draw_children(surface, view, origin, horizontal_bar, vertical_bar);
    if (fixed_row_count() == 0)
        return;

    std::optional<gfx::scoped_clip> clip;
    if (computed_style(view).clips()) {
        gfx::rect band = scrollbar_client_rect(view) + origin;
        // The bottom is inclusive: a band from 100 with fixed rows 30 high ends at 129, or earlier
        // where the table itself is shorter.
        band.bottom = std::min(band.bottom, band.top + fixed_rows_height(view) - 1);
        clip.emplace(surface, band);
    }
    // Two passes, so that no cell of a later fixed row covers the outline of an earlier one.
    for (const row_painter paint : {&table_row::draw_cells, &table_row::draw_outlines})
        paint_rows(surface, view, *this, origin, header_rows(*this), paint);
}

// Asks in the reverse of the painting order: over the header, its rows alone; elsewhere the
// positioned elements of the upper layer, then the rows. The table itself is the answer when
// nothing in it is hit.
element* table::hit_test(view::view& view, gfx::point point) {
    const auto self = keep_alive(*this);
    if (!hit_test_self(view, point))
        return block::hit_test(view, point);
    const gfx::point own = point - position - relative_offset();
    if (!scrollbar_client_rect_outer(view).contains(own))
        return this;

    // On the header, positioned elements and body rows are left out, since the fixed rows are
    // painted over them.
    const bool is_on_header = fixed_row_count() > 0 && own.y < scroll_client_rect_at(view).top;
    element* hit = is_on_header || !out_of_flow_if_any()
                       ? nullptr
                       : out_of_flow_if_any()->hit_test(view, own - content_origin(), own, *this, layer::above);
    if (!hit)
        hit = hit_rows(view, *this, header_rows(*this), own);
    if (!hit && !is_on_header)
        hit = hit_rows(view, *this, body_rows(*this), own);
    return hit ? hit : this;
}

bookmark table::find_positioned_at(view::view& view, gfx::point point) {
    // Added in 64 bits, because two large attributes could overflow an int. Border 1 and spacing 2
    // give a reach of 3; a negative sum gives 0.
    const std::int64_t declared =
        std::int64_t{attributes.get_int(html::attr::border, 0)} + attributes.get_int(html::attr::cellspacing, 0);
    const auto reach = static_cast<int>(std::clamp<std::int64_t>(declared, 0, far_away));

    // Remains the answer when no cell is near enough.
    bookmark found{this, 0};
    const auto ask_cell = [&](table_cell& cell, gfx::point in_content) {
        const gfx::point in_cell = in_content - cell.position;
        if (!cell.is_visible_in(view) ||
            !(cell.content_box().inflated(reach, reach) | cell.border_box()).contains(in_cell))
            return false;
        found = cell.find_positioned_at(view, in_cell);
        return true;
    };
    if (!find_cell_near(view, *this, header_rows(*this), point, ask_cell))
        find_cell_near(view, *this, body_rows(*this), point, ask_cell);
    return found;
}

} // namespace dom
