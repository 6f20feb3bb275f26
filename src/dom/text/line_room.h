#pragma once

#include "dom/element.h"

namespace dom {

/// The floats beside a text block, as its lines see them: in the block's own coordinates.
class line_room {
public:
    explicit line_room(element& block);

    /// Whether the block's float context holds any floats.
    bool has_floats() const;

    /// All the block's columns.
    gfx::span whole() const { return {0, block_.size.width - 1}; }

    /// The columns that no float covers in the `height` rows from `y` on.
    gfx::span free_span(int y, int height) const;

    /// The next row below `y` from which `width` columns are free for `height` rows.
    int next_gap(int y, int height, int width) const;
    int below_floats(int y, css::clear_side sides) const;
    void place_float(view::view& view, int y, element& box) const;

private:
    element& block_;
    element& owner_;
    gfx::point offset_; ///< Of the block in the owner.
};

} // namespace dom
