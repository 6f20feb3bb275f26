// The geometry of a table: measuring, layout, painting, hit testing, and the sizes that the rulers show and change.

#include "dom/layout/space_distributor.h"
#include "gfx/graphics.h"
#include "richtext/document/paint_context.h"
#include "richtext/document/size_attributes.h"
#include "richtext/document/table/table_element.h"

#include <algorithm>
#include <cstdint>

namespace richtext {
namespace {

constexpr css::color highlight = css::system_color(COLOR_HIGHLIGHT);

/// A point this near to the table's edge hits the table itself.
constexpr int edge_zone = 2;

/// The part of `amount` that the `index`th of `count` tracks gets. The later tracks get the odd pixels.
int part_of(int amount, int count, int index) {
    // The parts add up to the amount: 11 pixels over 3 tracks give 3, 4 and 4. The count must not
    // be 0.
    return amount / count + (index >= count - amount % count ? 1 : 0);
}

bool is_relative(const css::length& length) {
    return length.is_percent() || length.is_share();
}

/// The cell's content box in the table's coordinates.
gfx::rect box_of(const cell_element& cell) {
    // A cell's position is relative to its row and the row's is relative to the table, so the two
    // are added.
    return cell.content_rect() + cell.parent()->position();
}

/// How far a value lies outside a span; 0 inside it.
std::int64_t distance_from(gfx::span range, int value) {
    return value < range.first ? range.first - value : value > range.last ? value - range.last : 0;
}

/// The square of the distance from a point to the nearest point of a box.
std::int64_t squared_distance(const gfx::rect& box, gfx::point point) {
    // The distances are widened to 64 bits before they are squared; 50,000 squared is already too
    // large for a 32-bit int.
    const std::int64_t across = distance_from(box.columns(), point.x), down = distance_from(box.rows(), point.y);
    return across * across + down * down;
}

} // namespace

int table_element::spacing() const {
    return std::clamp(computed_style().border_spacing.absolute_pixels(), 0, max_length_pixels);
}

int table_element::cell_padding() const {
    return length_attribute(*this, html::attr::cellpadding).absolute_pixels(1);
}

int table_element::frame_width() const {
    return 2 * border_widths().left + computed_style().border_spacing.absolute_pixels(2) + cell_padding();
}

// Measuring and layout

element::intrinsic_widths table_element::measure(gfx::graphics& surface) {
    // The grid must be in order first, because measure_cell() indexes columns_ across a cell's
    // whole span. The records are then cleared, so that a column can shrink again after its widest
    // cell has changed.
    normalize_grid();
    std::ranges::fill(columns_, column_record());
    for (cell_element* cell : cells())
        measure_cell(surface, *cell);

    // Gaps lie only between columns, so 3 columns have 2 of them. They count towards both the
    // minimum and the maximum.
    const int gaps = spacing() * (column_count() - 1);
    intrinsic_widths widths = {gaps, gaps};
    for (const column_record& column : columns_) {
        widths.min += column.min_width;
        widths.max += column.max_width;
    }
    return widths;
}

void table_element::measure_cell(gfx::graphics& surface, cell_element& cell) {
    const int around = cell.insets().horizontal();
    const css::length declared = cell.computed_style().width;
    // Each need is paired with the column field that it raises. The percent field takes either a
    // percentage or the weight of a share.
    const std::pair<int column_record::*, int> needs[] = {
        {&column_record::min_width, cell.min_width(surface) + around},
        {&column_record::max_width, cell.max_width_for_style(surface) + around},
        {&column_record::percent, declared.is_percent() ? declared.percentage() : declared.share_weight()},
        {&column_record::fixed_width, declared.absolute_pixels()},
    };
    // A wide cell spreads its needs over its columns: a minimum of 100 over 3 columns asks for 33,
    // 33 and 34. Each column keeps the largest amount that any of its cells asks for.
    for (int i = 0; i < cell.column_span_; ++i) {
        column_record& column = columns_[cell.index() + i];
        for (const auto& [field, amount] : needs)
            column.*field = std::max(column.*field, part_of(amount, cell.column_span_, i));
    }
}

void table_element::layout_content(gfx::graphics& surface, int width) {
    const css::length& declared = computed_style().width;
    // The natural width is that of the content, but not more than is offered: with 600 offered and
    // a maximum of 400, it is 400.
    const int natural = std::min(width, max_width(surface));
    const int wanted = declared.is_percent() ? std::min(declared.percent_of(width), std::max(width, max_length_pixels))
                                             : declared.absolute_pixels(natural);
    // The minimum width wins over a declared one, so the table can become wider than the space it
    // is offered.
    size_.width = std::max(wanted, known_min_width());

    // Each step uses the one before: cells are laid out to the column widths, which gives the row
    // heights, from which the rows and the ends of tall cells follow.
    place_columns();
    size_rows(surface);
    place_rows();
}

void table_element::place_columns() {
    const int gap = spacing();
    // The gaps are taken off first, so percentages refer to the width that the columns really
    // share.
    const int available = width() - gap * (column_count() - 1);
    // Columns are added in their order, one entry each, which is why size_at(i) below belongs to
    // columns_[i].
    dom::flow_distributor distributor(columns_.size());
    for (const column_record& column : columns_) {
        // A percentage takes precedence when the cells of a column declare both kinds of width.
        const int preferred =
            column.percent != 0 ? css::length::percent(column.percent).percent_of(available) : column.fixed_width;
        if (column.percent != 0 || column.fixed_width != 0)
            distributor.add(column.min_width, std::max(preferred, column.min_width), preferred);
        else
            distributor.add(column.min_width, 0, column.max_width);
    }
    distributor.distribute(available, dom::share_mode::proportions);

    int x = 0;
    // Columns of 50 and 80 pixels with a gap of 2 start at 0 and 52.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        columns_[i].x = x;
        columns_[i].width = distributor.size_at(i);
        x += columns_[i].width + gap;
    }
}

/// Lays the cells out, and gives each row the height that its content needs and the height that it takes.
void table_element::size_rows(gfx::graphics& surface) {
    std::vector<css::length> declared_heights;
    for (element* row : children_) {
        // Starts from 0 because the cells only ever raise this value below.
        row->content_height_ = 0;
        declared_heights.push_back(length_attribute(*row, html::attr::height));
    }

    for (cell_element* cell : cells()) {
        const column_record &first = columns_[cell->index()], &last = columns_[cell->columns().last];
        const edges insets = cell->insets();
        cell->position_ = {first.x + insets.left, insets.top};
        // The cell's box runs from the left of its first column to the right of its last, gaps
        // included. With columns at 0 and 52, 50 and 80 wide, and insets of 4 in all, the content
        // gets 52 + 80 - 0 - 4 = 128.
        cell->layout(surface, last.x + last.width - first.x - insets.horizontal());

        const int row = cell->rows().first;
        for (int i = 0; i < cell->row_span_; ++i) {
            // A tall cell divides its height among its rows, and each row keeps the largest part
            // asked of it.
            int& needed = children_[row + i]->content_height_;
            needed = std::max(needed, part_of(cell->content_height() + insets.vertical(), cell->row_span_, i));
        }
        // The row's own height attribute comes first. Without it, the first cell in the row with a
        // set height decides, provided that it spans just this row.
        if (cell->row_span_ == 1 && !declared_heights[row].is_set())
            declared_heights[row] = cell->computed_style().height;
    }

    for (int i = 0; i < row_count(); ++i) {
        element& row = *children_[i];
        // A declared height can make the row taller than its content needs but not lower.
        row.size_ = {width(), std::max(row.content_height_, declared_heights[i].absolute_pixels())};
    }
}

void table_element::place_rows() {
    const int gap = spacing();
    int y = 0;
    for (element* row : children_) {
        row->position_ = {0, y};
        y += row->height() + gap;
    }
    // The loop adds a gap after the last row too, which is taken off here: rows of 20 and 30 with
    // a gap of 2 reach 54, and the table is 52 high. That assumes at least one row.
    size_.height = content_height_ = y - gap;

    // This takes a second pass, since a tall cell ends at the bottom of a row that must have been
    // placed first. The bottom is inclusive, hence the + 1.
    for (cell_element* cell : cells()) {
        const int end_y = children_[cell->rows().last]->content_rect().bottom + 1;
        cell->realign_children(end_y - cell->parent()->position().y - cell->insets().vertical());
    }
}

// Painting and hit testing

void table_element::paint(gfx::graphics& surface, paint_context& context, gfx::point origin) {
    paint_background_and_borders(surface, origin);
    const int ring = border_widths().left + cell_padding();
    const bool is_current = context.is_current_table(*this);
    const gfx::rect visible = surface.clip_box();

    for (cell_element* cell : cells()) {
        const gfx::rect box = box_of(*cell) + origin;
        // The box is widened by the insets and the ring before the test, so a cell is still
        // painted when only its surroundings are in view.
        if (!cell->insets().around(box).inflated(ring, ring).overlaps(visible))
            continue;
        const bool is_selected = is_current && context.is_selected_cell(*cell);
        // In the current table, an unselected cell without a left border gets a dotted frame to
        // show where it is.
        if (is_current && !is_selected && cell->border_widths().left == 0)
            surface.draw_dotted_frame(box, highlight, ring);
        cell->paint(surface, context, box.origin());
        // Filled after the cell has been painted, so that the pattern lies over the content.
        if (is_selected)
            surface.fill_dotted(box, highlight);
    }
}

gfx::rect table_element::line_rect(int offset) const {
    // Written with min and max because a table without rows has an upper bound of -1, for which
    // std::clamp is undefined.
    const element* row = child_at(std::min(std::max(offset, 0), row_count() - 1));
    return row ? row->content_rect() : gfx::rect(size_);
}

cell_element* table_element::cell_near(gfx::point point) const {
    // The boxes are widened by the table's outer edges and may then overlap; the first cell in
    // reading order gets the point.
    const edges reach = outer_edges();
    const std::vector<cell_element*> all = cells();
    const auto found =
        std::ranges::find_if(all, [&](auto* cell) { return reach.around(box_of(*cell)).contains(point); });
    return found != all.end() ? *found : nullptr;
}

position_hit table_element::position_at_point(gfx::point point) {
    if (point.x >= width()) {
        // Right of the table, the end of the row nearest to that height, where the table grows.
        element* target = this;
        // While target is still the table, no row has been chosen, so the first row is taken at
        // any distance. Later rows must be strictly nearer, which leaves ties to the upper one.
        std::int64_t shortest = 0;
        for (element* row : children_) {
            if (const std::int64_t distance = distance_from(row->content_rect().rows(), point.y);
                target == this || distance < shortest) {
                target = row;
                shortest = distance;
            }
        }
        return {target->end_position()};
    }
    // Left of the table, between rows and in the table's frame, the nearest cell takes the point at its height, so that
    // each line of a cell is reached from the left edge of the text as from inside the cell.
    if (cell_element* cell = cell_near(point))
        return cell->position_at_point(point - box_of(*cell).origin());
    cell_element* cell = nearest_cell(point);
    if (!cell)
        return {};
    const gfx::rect box = box_of(*cell);
    // An empty box has its right edge before its left one. The inner max keeps the bounds in
    // order, as std::clamp requires.
    const gfx::point inside = {std::clamp(point.x, box.left, std::max(box.left, box.right)),
                               std::clamp(point.y, box.top, std::max(box.top, box.bottom))};
    return cell->position_at_point(inside - box.origin());
}

// Null only for a table without cells. On a tie, the earlier cell in reading order wins.
cell_element* table_element::nearest_cell(gfx::point point) const {
    cell_element* nearest = nullptr;
    std::int64_t shortest = 0;
    for (cell_element* cell : cells()) {
        if (const std::int64_t distance = squared_distance(box_of(*cell), point); !nearest || distance < shortest) {
            nearest = cell;
            shortest = distance;
        }
    }
    return nearest;
}

element* table_element::element_at_point(gfx::point point) {
    // The edge zone reaches 2 pixels to both sides of the border line: beyond it nothing is hit,
    // and on it the table itself, even where a cell lies.
    if (!content_rect().inflated(edge_zone, edge_zone).contains(point))
        return nullptr;
    if (!content_rect().inflated(-edge_zone, -edge_zone).contains(point))
        return this;
    // The point arrives in the parent's coordinates and is made relative to the table, then below
    // to the cell's row. Points that no cell takes, such as those in gaps, hit the table.
    point -= position_;
    cell_element* cell = cell_near(point);
    element* hit = cell ? cell->element_at_point(point - cell->parent()->position()) : nullptr;
    return hit ? hit : this;
}

// Rulers

ruler_edges table_element::column_edges() const {
    const css::length& declared = computed_style().width;
    ruler_edges result = {.total = {document_border_rect().columns(),
                                    declared.is_percent() ? declared.percentage() : declared.absolute_pixels(),
                                    known_min_width()}};
    const int left = document_origin().x;
    for (const column_record& column : columns_) {
        // The sign tells the two kinds of declared width apart: 120 means 120 pixels, -25 means 25
        // percent, and 0 means none. The end of the span is inclusive, hence the - 1.
        result.segments.push_back({{left + column.x, left + column.x + column.width - 1},
                                   column.fixed_width != 0 ? column.fixed_width : -column.percent,
                                   column.min_width});
    }
    return result;
}

ruler_edges table_element::row_edges() const {
    ruler_edges result = {.total = {document_border_rect().rows(), computed_style().height.absolute_pixels(), 0}};
    for (const element* row : children_)
        result.segments.push_back({row->document_content_rect().rows(), 0, row->height_with_insets()});
    return result;
}

bool table_element::resize_column(int index, int new_width) {
    // The last column takes what the others leave.
    if (index < 0 || index >= column_count() - 1 || new_width == columns_[index].width)
        return false;
    const column_record column = columns_[index];
    const int change = new_width - column.width;

    // The column keeps its kind of length. At 25 percent in a table 400 wide, 40 more pixels add
    // 40 * 100 / 400 = 10, giving 35; the floor of 1 matters because 0 stands for no percentage.
    // The length stays unset when neither kind was declared and the new width does not exceed the
    // minimum.
    css::length length;
    if (column.fixed_width != 0)
        length = css::length::px(std::max(column.fixed_width + change, column.min_width));
    else if (column.percent != 0)
        length = css::length::percent(std::max(column.percent + change * 100 / std::max(width(), 1), 1));
    else if (column.min_width < new_width)
        length = css::length::px(new_width);

    for (int row = 0; row < row_count(); ++row) {
        // Wider cells are passed over, since their width is shared out among several columns.
        if (cell_element* cell = cell_at(row, index); cell && cell->column_span_ == 1)
            set_length_attribute(*cell, html::attr::width, length);
    }
    return true;
}

bool table_element::resize_row(int index, int new_height) {
    const row_element* row = row_at(index);
    if (!row)
        return false;
    const css::length own_height = computed_style().height;
    // Only a height in pixels can follow the change; a percentage or a share is left as it is.
    const bool has_own_height = own_height.is_set() && !is_relative(own_height);
    const auto set_own_height = [&](int pixels) {
        set_length_attribute(*this, html::attr::height, css::length::px(pixels));
    };

    // The edge of the last row is that of the table.
    if (index == row_count() - 1) {
        const int pixels = new_height - height() + frame_width() + own_height.absolute_pixels();
        if (has_own_height)
            set_own_height(pixels < height_with_insets() ? 0 : pixels);
        // Without a height in pixels on the table, dragging the last edge changes nothing and
        // returns false.
        return has_own_height;
    }

    // The row may not go below what its content needs, or below its present height if that is
    // smaller still.
    new_height = std::max(new_height, std::min(row->height_with_insets(), row->height()));
    const int change = new_height - row->height();
    if (change == 0)
        return false;
    // The table's own height moves by the same amount as the row, down to 0 at the least.
    if (has_own_height)
        set_own_height(std::max(own_height.absolute_pixels() + change, 0));
    for (int column = 0; column < column_count(); ++column) {
        if (cell_element* cell = row->cell_at(column); cell && cell->row_span_ == 1)
            set_length_attribute(*cell, html::attr::height, css::length::px(new_height));
    }
    return true;
}

// The table's attributes come first, followed by those of the cells in reading order.
size_record table_element::sizes() const {
    size_record record = {attributes_};
    for (const cell_element* cell : cells())
        record.push_back(cell->attributes());
    return record;
}

void table_element::set_sizes(const size_record& record) {
    element::set_sizes(record);
    const std::vector<cell_element*> all = cells();
    // Entry 0 is the table's, so cell i takes entry i + 1. Cells are matched by position alone, so
    // the grid must have the same cells as when the record was made; the loop stops at the shorter
    // of the two.
    for (std::size_t i = 0; i < all.size() && i + 1 < record.size(); ++i)
        all[i]->set_attributes(record[i + 1]);
}

} // namespace richtext
