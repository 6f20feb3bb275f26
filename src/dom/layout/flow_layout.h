#pragma once

#include "dom/block.h"
#include "dom/layout/axis.h"

namespace dom {

class space_distributor;

/// The part that a child takes in its parent's flow.
enum class flow_role { absent, in_flow, floating, out_of_flow, popup };

flow_role role_in_flow(view::view& view, block& parent, element& child);

/// What the percentage heights of a block's children refer to in the width pass.
int height_basis_of(view::view& view, block& owner);

/// One way of arranging the children of a block. An object lives for one pass.
class flow_layout {
public:
    flow_layout(view::view& view, block& owner);
    flow_layout(const flow_layout&) = delete;
    flow_layout& operator=(const flow_layout&) = delete;

    /// The width pass: places the children in the block's width, and gives the block its intrinsic sizes.
    virtual void layout() = 0;

    /// The height pass, once the block's height is final.
    virtual void layout_height() = 0;

protected:
    ~flow_layout() = default;

    flow_role role_of(element* child) const { return child ? role_in_flow(view_, block_, *child) : flow_role::absent; }
    gfx::size client_size() const;

    // While the block is only being measured, its children answer from their own measures and are not laid out.
    void lay_out_width(element& child) const;
    void lay_out_height(element& child, int height) const;
    void lay_out_at_own_size(element& child) const;
    void place_out_of_flow(element& child, gfx::point in_flow) const;
    void place_float(element& float_owner, element& child, int y) const;

    /// The content width that a child takes in a line or column of the block where it is measured: its least width,
    /// or more where a percentage of the block's width gives it more.
    int measured_width(element& child) const;

    /// Adds a child's border and padding on one side to a row or column, in the order in which they are met.
    void add_edges_before(space_distributor& items, element& child, side which, int base) const;
    void add_edges_after(space_distributor& items, element& child, side which, int base) const;

    /// In a distributor that holds the children of a row or column, each child has these items. The gap after it is
    /// the next child's first item.
    enum child_item : std::size_t {
        gap_before,
        border_before,
        padding_before,
        content_size,
        padding_after,
        border_after,
        gap_after,
    };
    static constexpr std::size_t items_per_child = gap_after;

    /// Gives the child whose items start at `first` its edges on the two sides, and answers its content size.
    static int take_items(const space_distributor& items, std::size_t first, element& child, side before, side after);

    view::view& view_;
    block& block_;
    const style_handle style_;

    /// A behaviour or script that runs during the pass may change the block's own list. Slots may be null.
    const element_list children_;
    const int height_basis_;

private:
    void add_edge(space_distributor& items, element& child, const css::length& length, side which, int base) const;
};

} // namespace dom
