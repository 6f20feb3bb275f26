#pragma once

#include "dom/element.h"

namespace dom {

/// The floats of one block, and the room that they leave. Coordinates are the owner's content coordinates.
class float_context {
public:
    explicit float_context(element& owner);

    bool empty() const { return left_floats_.empty() && right_floats_.empty(); }

    /// Forgets the floats, and takes the bounds from the owner's width.
    void reset();
    void remove(const element& box);
    void place_left(int y, element& box);
    void place_right(int y, element& box);

    /// Where the content of the owner itself, or of a block inside it, starts.
    gfx::point origin_of(element& inner) const;

    /// The first y at or below `y` that is clear of the floats of the given sides.
    int clear_position(int y, css::clear_side sides) const;

    /// The columns of `band` that no float covers.
    gfx::span free_span(gfx::span band, element& box) const;

    /// The first y at or below `band` where `width` columns are free.
    int find_fit(gfx::span band, int width, element& box) const;

    /// One past the lowest row of any float; 0 without floats.
    int bottom() const { return bottom_; }
    int widest_min_width(view::view& view) const;
    int widest_max_width(view::view& view) const;

    void draw(gfx::graphics& surface, view::view& view, gfx::point origin);
    /// Asks each float where the page breaks; `offset` is the row of the page at which the owner's content starts.
    void find_page_break(view::view& view, int offset, gfx::span page, gfx::span& cut, int max_height) const;
    bookmark element_at(view::view& view, gfx::point point) const;
    element* hit_test(view::view& view, gfx::point point) const;

private:
    void place(int y, element& box, element_list& list);

    /// The columns that the blocks around `box` leave it.
    gfx::span columns_for(element& box) const;
    element_list shown_floats(view::view& view) const;

    element& owner_;
    element_list left_floats_, right_floats_;
    gfx::span bounds_;
    int bottom_ = 0;
};

} // namespace dom
