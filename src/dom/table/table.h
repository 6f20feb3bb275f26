#pragma once

#include "dom/block.h"

namespace dom {

class table;
class table_row;

/// TD, TH and CAPTION. Its index is the column of the slot where it starts, and its parent that slot's row. Its
/// position counts from the table's content, not from the row.
class table_cell final : public block {
public:
    static constexpr int max_span = 9999;

    using block::block;

    /// The columns and rows covered: what the attributes ask for, less the tracks that the grid does not have.
    int colspan = 1, rowspan = 1;

    /// As the attributes give them, but that a percentage is a share.
    css::length width_attribute, height_attribute;

    table_row* row() const;
    table* owner_table() const;

    /// The span that an attribute asks for; `fallback` when it is absent or no number from 1 to `max_span`.
    int declared_span(html::attr atom, int fallback = 1) const;
    bool has_no_content() const;

    /// What the cell takes of its tracks besides its content.
    edges frame() const;

    /// Sizes the cell with its frame.
    void set_cell_size(gfx::size outer);

    // Content and style.
    dom::content_kind content_kind() const override { return content_kind::cell; }
    tool::handle<element> clone() override;
    bool is_last_child() const override { return false; }
    bool on_attribute_set(html::attr atom, const tool::ustring& text) override;
    bool on_attribute_removed(html::attr atom) override;
    void apply_presentational_attributes(dom::style& target) override;

    /// The style of the cell above, if this one would compute the same.
    const dom::style* style_of_like_sibling() override;

    // Layout. The heights given include the frame.
    bool establishes_float_context() override { return true; }
    bool has_content_independent_size(view::view& view) override;
    spacing margin_top(view::view& view, int base) override { return element::margin_top(view, base); }
    spacing margin_bottom(view::view& view, int base) override { return element::margin_bottom(view, base); }
    int width() const override { return size.width + frame().horizontal(); }
    int height() const override { return size.height + frame().vertical(); }
    int last_layout_width() const override { return last_layout.width + frame().horizontal(); }
    int last_layout_height() const override { return last_layout.height + frame().vertical(); }
    void layout(view::view& view) override;
    void layout_height(view::view& view, int height) override;
    bool relayout_in_place(view::view& view) override;
    element* placement_parent() override;
    gfx::point position_in_document() override;

private:
    table_cell(const table_cell& source);

    /// Brings the field that mirrors an attribute up to date; false when none does.
    bool read_attribute(html::attr atom);
};

/// One row of a table's grid: a slot for each column, null where a span from another slot covers it.
class table_row final : public element {
public:
    table_row() : element(anonymous{}, html::tag::tr) {}

    css::length height_basis;    ///< What the style of the row, or else one of its cells, asks of its height.
    int measured_height = 0;     ///< What the table found the row to need, before any spare height is shared.
    bool cells_laid_out = false; ///< A table with a fixed layout puts that off until the row is needed.

    table* owner_table() const;

    /// The cell that starts in a column, or null.
    table_cell* cell_at(int column) const;

    /// Offers the cells from the first column on. Each is held meanwhile.
    template <typename Visitor>
    void for_each_cell(Visitor&& visit) const {
        for (int column = 0; column < children.size(); ++column) {
            if (const tool::handle<table_cell> cell = cell_at(column))
                visit(*cell);
        }
    }

    /// Stores a cell in an empty slot, which is made if the row is shorter.
    void set_cell(int column, table_cell& cell);

    /// Whether a cell from above reaches into the row.
    bool has_gaps() const;

    /// Whether the row is displayed and not collapsed; any other has no height and is followed by no spacing.
    bool takes_part(view::view& view) { return computed_style(view).takes_space(); }

    /// Sizes, places and lays out the cells in the tracks as they stand.
    void layout_cells(view::view& view);
    void ensure_cells_laid_out(view::view& view);

    /// `origin` is where the table's content starts on the surface. Only the cells that start in `columns` are painted.
    void draw_cells(gfx::graphics& surface, view::view& view, gfx::point origin, gfx::span columns);
    void draw_outlines(gfx::graphics& surface, view::view& view, gfx::point origin, gfx::span columns);

    // Content and style.
    dom::content_kind content_kind() const override { return content_kind::row; }
    tool::handle<element> clone() override;
    void swap_content(view::view& view, element& fragment) override;
    void adopt_children(view::view& view, element& fragment, bool at_end) override;
    void adopt_children_at(view::view& view, element& fragment, int index, bool replace) override;
    int child_list_append(element& child) override { return child_list_insert(child, children.size()); }
    int child_list_insert(element& child, int index) override;
    bool child_list_remove(element& child) override;
    void apply_presentational_attributes(dom::style& target) override;

    // Layout. The table sizes its rows, which ask for nothing themselves.
    void reset_layout_sizes() override;
    bool needs_measure() override { return false; }
    /// Whatever its overflow, its height follows its cells.
    bool has_content_independent_size(view::view&) override { return false; }
    int width_in_container(view::view&) override { return size.width; }
    int height_in_container(view::view&) override { return size.height; }
    int min_intrinsic_width(view::view&) override { return 0; }
    int max_intrinsic_width(view::view&) override { return 0; }
    int intrinsic_height(view::view&) override { return 0; }
    int intrinsic_height_laid_out(view::view&) override { return 0; }
    void layout(view::view& view) override;
    void relayout_and_place_window(view::view&, int height) override { size.height = height; }
    bool relayout_in_place(view::view& view) override;
    gfx::point position_in_document() override;
    gfx::rect ink_box_in_parent() override;

private:
    friend class table;

    table_row(const table_row& source) : element(source) {}

    void invalidate_grid();
    void take_cells(element& fragment, const std::function<void(element& source)>& move);
};

/// The measures of one column, in pixels and with the cells' frames.
struct table_column {
    int min_width = 0;
    int max_width = 0;
    int width = 0;
    int x = 0;                  ///< The left edge, in the table's content.
    css::length declared_width; ///< Of the first cell that gives one.
};

/// A grid of cells. Its children are its rows.
///
/// The first rows and columns may be fixed: they stay in place while the rest scrolls under them.
class table final : public block {
public:
    using block::block;

    tool::array<table_column> columns;
    bool grid_dirty = false;   ///< The grid must be normalised before the next layout or paint.
    bool fixed_layout = false; ///< The "fixedlayout" attribute, as of the last time that the style was computed.

    // The attributes that also style the cells; unset where absent.
    css::length cellpadding, cellspacing, border_attribute;
    css::color bordercolor = css::color_unset;

    // ---- The grid ----

    /// Null for a number out of range.
    table_row* row_at(int number) const;

    /// Offers the rows from the top down. Each is held meanwhile.
    template <typename Visitor>
    void for_each_row(Visitor&& visit, gfx::span numbers = {0, INT_MAX}) const {
        for (int number = numbers.first; number <= numbers.last && number < children.size(); ++number) {
            if (const tool::handle<table_row> row = row_at(number))
                visit(*row);
        }
    }

    /// Counts the cells row by row; null when there are not so many.
    table_cell* nth_cell(int number) const;

    /// Makes row `number` exist, and gives it the tag and the attributes.
    table_row& set_row(html::tag tag, int number, const attribute_list& attributes);

    /// A new cell after those of row `number`. It finds its column when the grid is normalised.
    table_cell& add_cell(html::tag tag, int number, const attribute_list& attributes);
    void invalidate_grid();

    /// Moves each cell to the first column that no span covers, deletes the rows and columns in which no cell starts,
    /// and fills the slots that no cell covers with synthetic cells.
    void normalize_grid();

    // ---- Tracks ----

    /// The gap between neighbouring columns, and between neighbouring rows. There is none around them.
    int cell_spacing(view::view& view);

    /// The width that the columns are laid out in: that of the client rectangle, or more where they need it.
    int layout_width(view::view& view);

    /// The cell's tracks with the gaps between them, in the table's content.
    gfx::rect cell_area(view::view& view, const table_cell& cell);

    // ---- Fixed rows and columns ----

    int fixed_row_count() const;
    int fixed_column_count() const;
    int fixed_rows_height(view::view& view);
    int fixed_columns_width(view::view& view);

    /// The scroll position as it applies to the cell that starts in a slot.
    gfx::point scroll_position_at(view::view& view, int row, int column);

    // Content and style.
    dom::content_kind content_kind() const override { return content_kind::table; }
    tool::handle<element> clone() override;
    void copy_content_from(element& source) override;

    /// A cell, although `child_count` counts rows.
    element* child_at(int index) const override { return nth_cell(index); }
    void swap_content(view::view& view, element& fragment) override;
    void adopt_children(view::view& view, element& fragment, bool at_end) override;
    void adopt_children_at(view::view& view, element& fragment, int index, bool replace) override;
    int child_list_append(element& child) override { return child_list_insert(child, children.size()); }
    int child_list_insert(element& child, int index) override;
    bool child_list_remove(element& child) override;
    void remove_child_at(int index) override;
    tool::handle<element> take_child_at(int index) override;
    bool insert_child_at(int index, element& child) override;
    int move_children_from(int index, element& source, int from, int to) override;
    bool on_attribute_set(html::attr atom, const tool::ustring& text) override;
    bool on_attribute_removed(html::attr atom) override;
    void apply_presentational_attributes(dom::style& target) override;

    // Layout.
    void layout(view::view& view) override;
    void layout_height(view::view& view, int height) override;
    void reset_layout_sizes() override;
    spacing margin_top(view::view& view, int base) override { return element::margin_top(view, base); }
    spacing margin_bottom(view::view& view, int base) override { return element::margin_bottom(view, base); }
    bool find_page_break(view::view& view, int offset, gfx::span page, gfx::span& cut, int max_height) override;

    // Scrolling.
    gfx::rect content_extent(view::view& view) override { return element::content_extent(view); }
    dom::scroll_info scroll_info(view::view& view) override;
    gfx::rect scroll_client_rect_at(view::view& view) override;
    bool scroll_into_view(view::view& view, element& descendant, bool to_top, scroll_mode mode) override;

    // Painting and hit tests. The fixed rows are painted last, with the scroll bars.
    void draw_content(gfx::graphics& surface, view::view& view, gfx::point origin) override;
    void draw_children(gfx::graphics& surface, view::view& view, gfx::point origin, bool horizontal_bar,
                       bool vertical_bar) override;
    void draw_descendant_outlines(gfx::graphics& surface, view::view& view, gfx::point origin) override;
    element* hit_test(view::view& view, gfx::point point) override;
    bookmark find_positioned_at(view::view& view, gfx::point point) override;

    /// Those of `rows` that may have a cell in a band of the table's content.
    gfx::span rows_near(gfx::span band, gfx::span rows) const;

private:
    friend class table_row;

    /// Where `nth_cell` last looked, so that counting through the cells does not start anew each time.
    struct cell_cursor {
        int row = 0;
        int cells_before = 0;
    };

    table(const table& source);

    table_row& ensure_row(int number);

    /// Before row `number` leaves: the spans that reach into it from above lose that row, so that the cells below
    /// keep their columns.
    void remove_row(int number);
    bool read_attribute(html::attr atom);
    void take_rows(element& fragment, const std::function<void(element& source)>& move);

    /// Row spans end with the last row while the markup is read and after rows are removed; a span enlarged later adds
    /// the rows that it needs.
    bool spans_end_with_rows_ = false;
    int longest_rowspan_ = 1;
    bool spans_measured_ = false;      ///< No row span is longer than `longest_rowspan_`.
    bool rows_take_its_place_ = false; ///< The row that leaves is replaced, and the spans across it stay whole.
    mutable cell_cursor cursor_;
};

/// The row that is or holds `inner`; null when a table comes first on the way up.
table_row* nearest_row(element& inner);

} // namespace dom
