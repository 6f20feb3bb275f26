// The layout passes of tables, rows and cells, and what the two strategies have in common.

#include "dom/table/table_layout.h"

#include "dom/child_walks.h"
#include "view/view.h"

namespace dom {
namespace {

constexpr int default_spacing = 2;
constexpr int whole_percent = 100;

/// The maximum width of a table whose columns in percent leave nothing for the others.
constexpr int boundless_width = 100000;

// Takes percentages and share weights alike as hundredths of `whole`: 25 percent of 480 gives 120,
// and a share of 3 gives 14, rounded down. The product is formed in 64 bits so that it cannot
// overflow before it is bounded, and a negative result becomes 0.
int hundredths_of(int whole, const css::length& part) {
    const int hundredths = part.is_percent() ? part.percentage() : part.share_weight();
    return std::max(saturated_pixels(std::int64_t{hundredths} * whole / whole_percent), 0);
}

// A column without a declaration, or with a share, claims without a maximum of its own, so it can
// take up what the others leave. One in percent or pixels has the same figure as maximum and
// share: 25 percent of 480 available pixels claims 120 for both.
space_item column_claim(const table_column& column, const style& table_style, int available) {
    const css::length& declared = column.declared_width;
    // The share is at least 1, so an empty column still has some weight in the distribution.
    if (!declared.is_set())
        return {.min = column.min_width, .share = std::max(column.max_width, 1)};
    if (declared.is_share())
        return {.min = column.min_width, .share = hundredths_of(available, declared)};
    const int pixels = declared.is_percent() ? hundredths_of(available, declared)
                                             : std::max(css::length_to_pixels(declared, table_style.font_size, 0), 0);
    return {.min = column.min_width, .max = pixels, .share = pixels};
}

// The style is computed first, and `fixed_layout` is read only after that; the style that the call
// returns is not needed here.
std::unique_ptr<table_layout> strategy_for(view::view& view, table& owner) {
    owner.computed_style(view);
    if (owner.fixed_layout)
        return std::make_unique<table_fixed_layout>(view, owner);
    return std::make_unique<table_auto_layout>(view, owner);
}

/// Whether a measure that is known now differs from the former one.
bool has_changed(const std::optional<int>& before, const std::optional<int>& after) {
    // A measure that is unknown now counts as unchanged, and one that was unknown before counts as
    // 0. So nothing followed by 30 is a change, but nothing followed by 0 is not.
    return after && *after != before.value_or(0);
}

} // namespace

// ---- The strategies ----

table_layout::table_layout(view::view& view, table& owner)
    : view_(view), table_(owner), style_(&owner.computed_style(view)), spacing_(owner.cell_spacing(view)) {}

// The number of columns stays as `normalize_grid` left it; only what they hold goes back to the
// defaults. The maximum sum must go with them, since `widen_column` adds to it just the growth
// over each column's former maximum.
void table_layout::reset_columns() {
    std::ranges::fill(table_.columns, table_column());
    max_sum_ = 0;
}

void table_layout::prepare_cell(table_cell& cell) {
    // A change deep inside marks only the layout of the cell as stale, and takes a layout to reach its measures.
    if (cell.intrinsic.min_width && cell.last_layout == gfx::size())
        cell.layout(view_);
    cell.used_width(view_, {});
}

// Ignores the colspan. The widths include the cell's frame, so they compare directly with whole
// columns.
void table_layout::widen_column(table_cell& cell) {
    const int min = min_width_of(cell), max = max_width_of(cell);
    const css::length declared = cell.computed_style(view_).width;
    if (!table_.columns.has_index(cell.index))
        return;

    table_column& column = table_.columns[cell.index];
    column.min_width = std::max(column.min_width, min);
    // Must come before the column's maximum is raised, as it adds only the difference: cells with
    // maxima of 30 and then 45 add 30 and 15, which makes 45 for the column.
    max_sum_ += std::max(max - column.max_width, 0);
    column.max_width = std::max({column.max_width, max, column.min_width});

    // The first cell with a declared width decides for the column; later declarations are passed
    // over.
    if (column.declared_width.is_set() || !declared.is_set())
        return;
    // Column widths are outer widths, so a declaration in pixels grows by the frame: 100 pixels
    // with 5 on either side give 110. Percentages and shares refer to the table and stay as they
    // are, and any other kind yields to the width attribute.
    if (declared.is_px())
        column.declared_width = css::length::px(declared.absolute_pixels() + cell.frame().horizontal());
    else
        column.declared_width = declared.is_percent() || declared.is_share() ? declared : cell.width_attribute;
}

// Nothing and 0 are different answers: nothing means that the table has a width of its own, 0 that
// its width is automatic but no column adds a percentage. The sum may exceed 100.
std::optional<int> table_layout::declared_percentage() const {
    if (!style_->width.is_auto())
        return {};
    std::int64_t sum = 0;
    for (const table_column& column : table_.columns)
        sum += column.declared_width.is_percent() ? column.declared_width.percentage() : 0;
    return std::max(saturated_pixels(sum), 0);
}

// If 40 percent are taken and the other columns need 300 pixels, those are the remaining 60
// percent of 500, so the maximum becomes at least 500. From 100 percent on the divisor would be
// zero or negative, hence the fixed bound.
void table_layout::make_room_for_percentages(int percentage, std::int64_t pixel_widths) {
    if (percentage >= whole_percent)
        max_sum_ = boundless_width;
    else
        max_sum_ = std::max(max_sum_, pixel_widths * whole_percent / (whole_percent - percentage));
}

void table_layout::store_intrinsic_widths() {
    const std::int64_t gaps = gaps_between(table_.columns.size());
    std::int64_t min_sum = 0;
    for (const table_column& column : table_.columns)
        min_sum += column.min_width;
    table_.intrinsic.min_width = saturated_pixels(min_sum + gaps);
    table_.intrinsic.max_width = saturated_pixels(max_sum_ + gaps);
}

// Needs the intrinsic widths that `measure_widths` stored, and leaves each column with the `x` and
// `width` from which `cell_area` works.
void table_layout::distribute_columns() {
    if (style_->grows_x())
        table_.size.width = std::max(table_.size.width, table_.intrinsic.min_width.value_or(0));

    // The gaps are taken off before sharing: three columns with a spacing of 2 in a width of 304
    // have 300 pixels to share.
    const int whole = table_.layout_width(view_);
    const int available = saturated_pixels(whole - gaps_between(table_.columns.size()));
    flow_distributor widths(table_.columns.size());
    for (const table_column& column : table_.columns) {
        const space_item claim = column_claim(column, *style_, available);
        widths.add(claim.min, claim.max, claim.share);
    }
    if (available > 0)
        widths.distribute(available, share_mode::proportions);

    // `start` runs from the side where reading begins. Three columns of 100 in 304 pixels with a
    // spacing of 2 stand at 0, 102 and 204, or from right to left at 204, 102 and 0.
    std::int64_t start = 0;
    for (int i = 0; i < table_.columns.size(); ++i) {
        table_column& column = table_.columns[i];
        column.width = widths.size_at(i);
        column.x = saturated_pixels(style_->is_rtl() ? whole - start - column.width : start);
        start += std::int64_t{column.width} + spacing_;
    }
}

// Only the width of the area counts here, because the rows have no final places yet. The height is
// set later, in `layout_cells`.
void table_layout::lay_out_in_columns(table_cell& cell) {
    cell.set_cell_size({table_.cell_area(view_, cell).width(), 0});
    cell.layout_if_width_changed(view_);
}

int table_layout::attribute_frame() const {
    const attribute_list& attributes = table_.attributes;
    return saturated_pixels(2LL * attributes.get_int(html::attr::border, 0) +
                            2LL * attributes.get_int(html::attr::cellpadding, 0));
}

// Without any row `gaps_between` answers minus one spacing, which the lower bound of 0 absorbs.
void table_layout::store_intrinsic_height(std::int64_t rows_height) {
    table_.intrinsic.height = std::max(saturated_pixels(rows_height + gaps_between(table_.children.size())), 0);
}

// The maximum never falls below the minimum, while the share stays the bare figure: 10 percent of
// 400 with a minimum of 60 gives a minimum and maximum of 60 and a share of 40.
std::optional<space_item> table_layout::proportional_claim(const table_row& row, int minimum, int available) {
    if (!row.height_basis.is_percent() && !row.height_basis.is_share())
        return {};
    const int pixels = hundredths_of(available, row.height_basis);
    return space_item{.min = minimum, .max = std::max(pixels, minimum), .share = pixels};
}

// Rows that take no part are left out of the distribution, so its indices are not row numbers.
// `rows` is filled in step with it: if the second of three rows is left out, result 1 belongs to
// the third.
void table_layout::share_height(int available) {
    std::vector<tool::handle<table_row>> rows;
    flow_distributor heights(table_.children.size());
    table_.for_each_row([&](table_row& row) {
        if (!row.takes_part(view_))
            return;
        const space_item claim = row_claim(row, available);
        heights.add(claim.min, claim.max, claim.share);
        rows.emplace_back(&row);
    });
    heights.distribute(available, share_mode::proportions);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i]->size.height = heights.size_at(i);
}

// Works from the measured heights that an earlier `layout` stored in the rows, and may therefore
// run with a strategy object that has measured nothing itself.
void table_layout::arrange_rows() {
    if (style_->grows_y())
        table_.size.height = std::max(table_.size.height, table_.intrinsic.height.value_or(0));
    const int offered = style_->grows_y() ? table_.size.height : table_.scrollbar_client_rect(view_).height();
    const int available = saturated_pixels(offered - gaps_between(table_.children.size()));

    const int width = table_.layout_width(view_);
    // These heights stand if nothing is shared out below, and a row that takes no part keeps its 0
    // in either case.
    table_.for_each_row([&](table_row& row) { row.size = {width, row.takes_part(view_) ? row.measured_height : 0}; });
    if (available > 0 && style_->overflow_y <= css::overflow::visible)
        share_height(available);

    // A row that takes no part gets a place too, which keeps the rows sorted for searches.
    std::int64_t y = 0;
    // With a spacing of 2, rows of 20 and 30 around one that takes no part get the places 0, 22
    // and 22, and `y` ends at 54.
    table_.for_each_row([&](table_row& row) {
        row.position = {0, saturated_pixels(y)};
        y += row.takes_part(view_) ? std::int64_t{row.size.height} + spacing_ : 0;
    });
    // A pass of its own, since a cell with a rowspan takes its height from the places of rows
    // further down.
    table_.for_each_row([&](table_row& row) {
        if (row.takes_part(view_))
            arrange_cells(row);
    });
    // Takes off the spacing after the last row; without any row the result would be negative,
    // hence the bound.
    if (style_->grows_y())
        table_.size.height = grown_height(offered, std::max(saturated_pixels(y - spacing_), 0));
}

// ---- Tables ----

int table::cell_spacing(view::view& view) {
    const int spacing = computed_style(view).border_spacing.absolute_pixels(default_spacing);
    // A spacing below nothing would give the table a width below nothing.
    return std::clamp(spacing, 0, css::largest_element_pixels);
}

// A table narrower than its columns' minimum is laid out at that minimum and overflows.
int table::layout_width(view::view& view) {
    return std::max(scrollbar_client_rect(view).width(), intrinsic.min_width.value_or(0));
}

// The area is in the table's coordinates, and its right and bottom edges are inclusive. It is
// valid only once the columns, and for the height the rows, have their places.
gfx::rect table::cell_area(view::view& view, const table_cell& cell) {
    const table_row* top = cell.row();
    if (!top || !columns.has_index(cell.index))
        return {};

    // The last column is held within the table: column 2 with a colspan of 3 among four columns
    // ends at column 3. From right to left it stands to the left of the first, so both edges are
    // taken from whichever column lies further out.
    const table_column& first = columns[cell.index];
    const table_column& last = columns[std::min(cell.index + cell.colspan, columns.size()) - 1];
    gfx::rect area{std::min(first.x, last.x), top->position.y, std::max(first.x + first.width, last.x + last.width) - 1,
                   top->position.y + top->size.height - 1};
    const auto take_in = [&](table_row& row) {
        if (row.takes_part(view))
            area.bottom = row.position.y + row.size.height - 1;
    };
    // A cell in row 1 with a rowspan of 3 takes in rows 2 and 3; with a rowspan of 1 the range
    // ends before it begins.
    for_each_row(take_in, {top->index + 1, top->index + cell.rowspan - 1});
    return area;
}

void table::reset_layout_sizes() {
    block::reset_layout_sizes();
    cursor_ = {};
}

void table::layout(view::view& view) {
    const auto self = keep_alive(*this);
    const box_change_scope moving;
    // A dirty grid leads to a full pass even if the size is the same as last time, for cells may
    // have changed their columns.
    if (grid_dirty)
        normalize_grid();
    else if (last_layout == scrollbar_client_rect(view).size() && !needs_measure() && !is_style_unresolved())
        return;

    cached_baseline = 0;
    const std::unique_ptr<table_layout> strategy = strategy_for(view, *this);
    strategy->measure_widths();
    // While measuring, only the intrinsic widths are wanted. The negative size keeps the shortcut
    // above from taking this pass for a finished layout.
    if (is_measuring()) {
        // The cells are yet to be laid out, whatever the width turns out to be.
        last_layout = {-1, -1};
        return;
    }

    // The columns come first, because cells are laid out at their widths to find the heights.
    strategy->distribute_columns();
    if (size.width != 0) {
        strategy->measure_heights();
    } else {
        for_each_row([](table_row& row) { row.measured_height = 0; });
        intrinsic.height = 0;
    }
    // Until the table is placed its rows stand at what they need, and keep nothing of an earlier layout.
    const int row_width = layout_width(view);
    for_each_row([&](table_row& row) { row.size = {row_width, row.takes_part(view) ? row.measured_height : 0}; });
    if (computed_style(view).grows_y())
        size.height = intrinsic.height.value_or(0);
    // Recorded last, as the height of the table may just have changed.
    last_layout = scrollbar_client_rect(view).size();
}

void table::layout_height(view::view& view, int height) {
    const auto self = keep_alive(*this);
    const box_change_scope moving;
    if (grid_dirty)
        layout(view);
    size.height = height;
    // The strategy is made anew; what it needs from `layout` is kept in the table, its columns and
    // its rows.
    strategy_for(view, *this)->arrange_rows();
    if (out_of_flow_list* list = out_of_flow_if_any())
        list->place_entries(view, *this);
}

// ---- Rows ----

void table_row::reset_layout_sizes() {
    element::reset_layout_sizes();
    cells_laid_out = false;
    if (const table* owner = owner_table())
        owner->cursor_ = {};
}

void table_row::ensure_cells_laid_out(view::view& view) {
    if (!cells_laid_out)
        layout_cells(view);
}

// The columns and rows must have their places, as the cells are fitted into the areas that follow
// from them.
void table_row::layout_cells(view::view& view) {
    const tool::handle<table> owner = owner_table();
    if (!owner)
        return;
    // Set before the cells are laid out, so a nested `ensure_cells_laid_out` does not start over.
    cells_laid_out = true;
    compute_box_edges(view, owner->size);

    int tallest = 0;
    for_each_cell([&](table_cell& cell) {
        if (cell.layout_display(view) == css::display::none)
            return;
        const gfx::rect area = owner->cell_area(view, cell);
        // Comes before the size is set, which subtracts the frame. The width is then laid out
        // before the height, since the content's height depends on it.
        cell.used_width(view, {});
        cell.set_outer_position(area.origin());
        cell.set_cell_size(area.size());
        cell.layout_if_width_changed(view);
        cell.layout_height(view, area.height());
        tallest = std::max(tallest, cell.declared_min_height(view) + cell.frame().vertical());
    });
    intrinsic.height = tallest;
}

void table_row::layout(view::view& view) {
    if (!parent)
        return;
    layout_cells(view);
    view.refresh_element_area(*this);
}

bool table_row::relayout_in_place(view::view& view) {
    const tool::handle<table> owner = owner_table();
    if (!owner || owner->grid_dirty)
        return false;
    // Only the uniform rows of a fixed table keep their height whatever their cells hold; any other row's height
    // comes from its cells and from the spans of the rows around it, which only the table weighs.
    const bool is_uniform = owner->fixed_layout && index >= table_fixed_layout::sampled_row_count(*owner);
    // The base call stands first so that the row is laid out again even where the answer will be
    // false.
    return element::relayout_in_place(view) && is_uniform;
}

// Starts with one pixel, so a row without cells still has a box. The cells' boxes can be joined
// directly because cells are placed relative to the table, as the row is, and one with a rowspan
// reaches below its row.
gfx::rect table_row::ink_box_in_parent() {
    gfx::rect box(position, gfx::size{1, 1});
    for_each_child(*this, [&](element& cell) { box |= cell.border_box_in_parent(); });
    return box;
}

// ---- Cells ----

edges table_cell::frame() const {
    // A negative margin shifts the content of the cell towards the top left, on whichever side it stands.
    const edges overhang = margin.overhang();
    // With 5 pixels of border and padding on each side and an overhang of 3 on both left and
    // right, the sides become 2 and 8: the content moves, but the sum stays 10.
    return border + padding + edges{{-overhang.left, -overhang.top, overhang.right, overhang.bottom}};
}

// Stores the content size; an outer width of 8 with a frame of 10 gives 0.
void table_cell::set_cell_size(gfx::size outer) {
    const edges around = frame();
    size = {std::max(outer.width - around.horizontal(), 0), std::max(outer.height - around.vertical(), 0)};
}

// With a dirty grid the cell's column is not settled, so its size cannot be relied on.
bool table_cell::has_content_independent_size(view::view& view) {
    const table* owner = owner_table();
    if (owner && owner->grid_dirty)
        return false;
    return (owner && owner->fixed_layout) || block::has_content_independent_size(view);
}

// Skips the row, because `cell_area` gives positions in the table.
element* table_cell::placement_parent() {
    return parent ? parent->parent : nullptr;
}

void table_cell::layout(view::view& view) {
    block::layout(view);
    if (height_attribute.is_set() && !height_attribute.is_share() && has_no_content())
        size.height = declared_min_height(view);
}

void table_cell::layout_height(view::view& view, int height) {
    block::layout_height(view, std::max(height - frame().vertical(), 0));
}

// Lays the cell out within its present size and answers whether the table can stay as it is. The
// former measures must be saved before the style is dropped.
bool table_cell::relayout_in_place(view::view& view) {
    const auto self = keep_alive(*this);
    const gfx::size kept_size = size;
    const edges old_frame = frame();
    const intrinsic_sizes before = intrinsic;

    drop_style(false);
    if (parent) {
        const gfx::point old_inset = (border + padding).top_left();
        compute_box_edges(view, parent->size);
        // Moves the content by the change of its inset, so the outer corner stays put: an inset
        // that grows from 5 to 7 shifts it by 2.
        position += (border + padding).top_left() - old_inset;
    }
    layout(view);
    relayout_and_place_window(view, kept_size.height + frame().vertical());
    // The layout may have changed the size, but only the table may give the cell another one.
    size = kept_size;
    if (computed_style(view).clips())
        update_scrollbars(view);

    // The flag is cleared whatever the answer, so it counts for this pass only.
    const bool was_box_restyled = has_flag(element_flags::box_restyled);
    set_flag(element_flags::box_restyled, false);
    // Any change in what the table weighs makes this false: a minimum width that goes from 40 to
    // 55 may widen the column.
    return !was_box_restyled && frame() == old_frame && !has_changed(before.min_width, intrinsic.min_width) &&
           !has_changed(before.max_width, intrinsic.max_width) && !has_changed(before.height, intrinsic.height);
}

} // namespace dom
