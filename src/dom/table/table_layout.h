#pragma once

#include "dom/layout/space_distributor.h"
#include "dom/table/table.h"

namespace dom {

/// One layout pass over a table whose grid is normalised. The two strategies differ in which cells they measure, and
/// in when they lay the others out.
class table_layout {
public:
    table_layout(view::view& view, table& owner);
    virtual ~table_layout() = default;

    /// Finds the measures of the columns, and from them the table's intrinsic widths.
    virtual void measure_widths() = 0;

    /// Shares the table's width among the columns, and places them.
    void distribute_columns();

    /// Lays cells out at the widths of their columns, and finds the heights that the rows and the table ask for.
    virtual void measure_heights() = 0;

    /// Shares the table's height among the rows, and places the rows and their cells.
    void arrange_rows();

protected:
    /// A row's item in the sharing of `available` pixels of height.
    virtual space_item row_claim(table_row& row, int available) = 0;

    /// Called once the row and those below it have their places.
    virtual void arrange_cells(table_row& row) = 0;

    /// The height of a table without an overflow, whose rows came to `rows_height` in the `offered` one.
    virtual int grown_height(int offered, int rows_height) const = 0;

    void reset_columns();

    /// Gives the cell its edges, and brings its intrinsic widths up to date.
    void prepare_cell(table_cell& cell);
    int min_width_of(table_cell& cell) { return cell.declared_min_width(view_) + cell.frame().horizontal(); }
    int max_width_of(table_cell& cell) { return cell.preferred_width(view_) + cell.frame().horizontal(); }
    int min_height_of(table_cell& cell) { return cell.declared_min_height(view_) + cell.frame().vertical(); }
    bool is_displayed(table_cell& cell) { return cell.layout_display(view_) != css::display::none; }

    /// Lets the cell count wholly for the column in which it starts.
    void widen_column(table_cell& cell);

    /// The sum of the percentages that the columns declare, if the table's width follows its content; else nothing.
    std::optional<int> declared_percentage() const;

    /// Raises the maximum width so far that the columns in percent leave `pixel_widths` to those in pixels.
    void make_room_for_percentages(int percentage, std::int64_t pixel_widths);
    void store_intrinsic_widths();

    void lay_out_in_columns(table_cell& cell);

    /// The pixels that the table's attributes add to the declared height of a cell.
    int attribute_frame() const;
    void store_intrinsic_height(std::int64_t rows_height);

    /// The claim of a row whose basis is a percentage or a share; nothing for any other.
    static std::optional<space_item> proportional_claim(const table_row& row, int minimum, int available);

    view::view& view_;
    table& table_;
    const style_handle style_;
    const int spacing_;
    std::int64_t max_sum_ = 0; ///< Of the columns' maximum widths, where those did not just follow the minimum.

private:
    void share_height(int available);
    std::int64_t gaps_between(int tracks) const { return std::int64_t{tracks - 1} * spacing_; }
};

/// Sizes the columns and rows from all cells.
class table_auto_layout final : public table_layout {
public:
    using table_layout::table_layout;

    void measure_widths() override;
    void measure_heights() override;

private:
    space_item row_claim(table_row& row, int available) override;
    void arrange_cells(table_row& row) override;
    int grown_height(int offered, int rows_height) const override { return std::max(offered, rows_height); }

    void spread_over_columns(table_cell& cell);

    /// Answers the height that the row counts for in the table's.
    int measure_row(table_row& row, std::vector<tool::handle<table_cell>>& spanning);

    /// Answers the pixels added.
    int spread_over_rows(table_cell& cell);
};

/// Sizes the columns from the fixed rows, or the first, and gives the rows of the body one height. The cells of a row
/// are laid out only when the row is needed, so a long table costs little more than a short one.
class table_fixed_layout final : public table_layout {
public:
    using table_layout::table_layout;

    /// The number of rows, from the top, whose cells decide the size of any track.
    static int sampled_row_count(table& owner);

    void measure_widths() override;
    void measure_heights() override;

private:
    space_item row_claim(table_row& row, int available) override;
    void arrange_cells(table_row& row) override;
    int grown_height(int, int rows_height) const override { return rows_height; }

    void measure_row(table_row& row);
};

/// Sums of widths, heights and spacings stop at the bound of all such sums.
constexpr int saturated_pixels(std::int64_t pixels) {
    return css::bounded_pixels(pixels);
}

} // namespace dom
