#pragma once

#include "dom/block.h"

namespace dom {

/// TD, TH and CAPTION. Its index is the column of the slot where it starts, and its parent that slot's row.
class table_cell final : public block {
public:
    using block::block;

    dom::content_kind content_kind() const override { return content_kind::cell; }
    tool::handle<element> clone() override;
    bool is_last_child() const override { return false; }
};

/// One row of a table's grid: a slot for each column, null where a span from another slot covers it.
class table_row final : public element {
public:
    table_row() : element(anonymous{}, html::tag::tr) {}

    dom::content_kind content_kind() const override { return content_kind::row; }
    tool::handle<element> clone() override;
};

/// A grid of cells. Its children are its rows.
class table final : public block {
public:
    using block::block;

    bool grid_dirty = false; ///< The grid must be normalised before the next layout or paint.

    dom::content_kind content_kind() const override { return content_kind::table; }
    tool::handle<element> clone() override;

    /// Makes row `number` exist, and gives it the tag and the attributes.
    void set_row(html::tag tag, int number, const attribute_list& attributes);

    /// A new cell at the first free column of row `number`, entered in every slot that it spans.
    table_cell& add_cell(html::tag tag, int number, const attribute_list& attributes);

    /// Leaves each cell in the slot where it starts only, and fills the slots that no cell covers.
    void normalize_grid();

    /// How many rows at the top stay put when the table scrolls.
    int fixed_row_count() const;
};

} // namespace dom
