#pragma once

#include "richtext/document/block_element.h"

namespace richtext {

class table_element;

/// TD or TH. It stands in the slot of its first row and column, and always holds at least one block.
class cell_element final : public block_element {
public:
    static constexpr element_kind class_kind = element_kind::cell;

    explicit cell_element(richtext::tag id = tag::td) : block_element(id) {}

    element_kind kind() const override { return class_kind; }

    int row_span() const { return row_span_; }
    int column_span() const { return column_span_; }
    /// The rows and the columns of the grid that the cell covers.
    gfx::span rows() const;
    gfx::span columns() const { return {index(), index() + column_span_ - 1}; }
    /// Null unless the cell is in a row of a table.
    table_element* table() const;

    /// With the spans and alignments as they are now.
    dom::attribute_list get_attributes() const override;
    /// A cell like this one that covers one slot and holds one empty paragraph.
    tool::handle<cell_element> empty_copy() const;

    /// Holds nothing but an empty block.
    bool is_empty() const override;
    bool is_caret_stop(int /*offset*/) const override { return false; }
    void adjust_style(style& computed) const override;
    bool takes_rule_sizes() const override { return true; }

private:
    friend class cell_placer;
    friend class table_element;

    intrinsic_widths measure(gfx::graphics& surface) override;
    void copy_properties(const element& source) override;
    void on_attributes_changed() override;
    void on_children_removed() override { ensure_text_block(); }

    int row_span_ = 1;
    int column_span_ = 1;
    /// The "valign" text that was read last.
    tool::ustring vertically_aligned_by_;
};

/// TR. Its children are one slot for each column of the grid: a cell, or null where a span covers the slot.
class row_element final : public block_element {
public:
    static constexpr element_kind class_kind = element_kind::row;

    row_element() : block_element(tag::tr) {}

    element_kind kind() const override { return class_kind; }
    block_element* as_container() override { return nullptr; }

    cell_element* cell_at(int column) const;

    bool is_caret_stop(int offset) const override { return offset == -1 || offset == child_count(); }
    gfx::rect caret_rect(int offset) const override;
    void draw_caret(gfx::graphics& surface, const gfx::rect& area, int offset) const override;
};

/// TABLE, whose children are its rows. Every grid operation leaves the grid whole: each slot holds a cell or is covered
/// by exactly one, and a cell starts in every row and every column. Ranges of rows and columns are inclusive.
class table_element final : public block_element {
public:
    static constexpr element_kind class_kind = element_kind::table;

    table_element() : block_element(tag::table) {}

    element_kind kind() const override { return class_kind; }
    block_element* as_container() override { return nullptr; }

    // The grid

    int row_count() const { return child_count(); }
    int column_count() const { return static_cast<int>(columns_.size()); }
    /// Null outside the grid.
    row_element* row_at(int row) const;
    /// Null also for a covered slot.
    cell_element* cell_at(int row, int column) const;

    /// Row by row.
    std::vector<cell_element*> cells() const;
    /// The cells that lie wholly inside the ranges, row by row.
    element_list cells_in_range(gfx::span rows, gfx::span columns) const;
    /// Around the cells that start inside the ranges, in the table's coordinates.
    gfx::rect cells_rect(gfx::span rows, gfx::span columns) const;

    /// Makes the grid whole: drops the rows and columns in which no cell starts, shortens spans that overlap or leave
    /// the grid, and fills holes. No cell is ever dropped. Answers whether anything changed.
    bool normalize_grid();

    /// Insert a row or column of empty cells like those of the given one, before or after it, and answer its index.
    int insert_row(int row, bool after);
    int insert_column(int column, bool after);
    /// A cell that reaches beyond the range stays, with what is left of its span.
    void remove_rows(gfx::span rows);
    void remove_columns(gfx::span columns);

    /// Makes one cell of the ranges, sets them to what it covers, and answers how many cells it replaces. Nothing
    /// changes, and the answer is 0, for fewer than two cells and for ranges that cut through a cell.
    int merge_cells(gfx::span& rows, gfx::span& columns, bool keep_content);
    /// Splits each cell into the rows or columns that it spans, or in two. Answers the number of cells added.
    int split_cells(gfx::span rows, gfx::span columns, bool by_rows);
    /// Moves the rows of `other` before or after a row, and answers the index of the last of them.
    int merge_rows(int row, bool after, table_element& other);

    // As an element

    bool is_caret_stop(int offset) const override { return offset == -1 || offset == row_count(); }
    void adjust_style(style& computed) const override;
    bool takes_rule_sizes() const override { return true; }
    /// The table's own value, which makes it float when it is left or right.
    css::alignment horizontal_alignment() const override { return horizontal_alignment_; }
    void set_horizontal_alignment(css::alignment value) override;
    css::float_side float_side() const override;

    void paint(gfx::graphics& surface, paint_context& context, gfx::point origin) override;
    gfx::rect line_rect(int offset) const override;
    position_hit position_at_point(gfx::point point) override;
    element* element_at_point(gfx::point point) override;

    ruler_edges column_edges() const override;
    ruler_edges row_edges() const override;
    bool resize_column(int index, int width) override;
    bool resize_row(int index, int height) override;
    size_record sizes() const override;
    void set_sizes(const size_record& record) override;

private:
    friend class cell_placer;

    struct column_record {
        // From measuring.
        int min_width = 0;
        int max_width = 0;
        int percent = 0;
        int fixed_width = 0;
        // From layout.
        int width = 0;
        int x = 0;
    };

    intrinsic_widths measure(gfx::graphics& surface) override;
    void layout_content(gfx::graphics& surface, int width) override;
    void copy_contents(const element& source) override;

    void set_cell(int row, int column, tool::handle<element> cell);
    void insert_blank_row(int index, tool::handle<element> row);
    void insert_blank_column(int index);
    /// Takes out the marked rows and columns. A cell keeps those of its slots that stay, and goes when none does.
    bool drop_tracks(const std::vector<bool>& dropped_rows, const std::vector<bool>& dropped_columns);
    bool drop_empty_tracks();
    bool clip_spans();
    bool widen_captions();
    bool fill_holes();
    void grid_changed();
    int split_into_rows(cell_element& cell);
    int split_into_columns(cell_element& cell);

    int spacing() const;
    int cell_padding() const;
    /// What the table's border, spacing and cell padding add to its height.
    int frame_width() const;
    void measure_cell(gfx::graphics& surface, cell_element& cell);
    void place_columns();
    void size_rows(gfx::graphics& surface);
    void place_rows();
    /// The cell whose box, grown by the table's own edges, holds a point in the table's coordinates.
    cell_element* cell_near(gfx::point point) const;
    /// The cell whose box lies nearest to a point in the table's coordinates; null without cells.
    cell_element* nearest_cell(gfx::point point) const;

    std::vector<column_record> columns_;
};

} // namespace richtext
