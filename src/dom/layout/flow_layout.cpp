/*
 * Sorts a block's children by the part they take in its flow and supplies the steps that the
 * concrete flows share: sizing a child, placing floats and out-of-flow boxes, and moving edges
 * into and out of a space distributor. The constructor fixes the style, the child list and the
 * percentage basis, so that one pass works on the same values from start to end. While the block
 * is only being measured, the sizing steps skip the children's own layout. The order in which
 * edges are added must match the order in which take_items reads them back.
 */
#include "dom/layout/flow_layout.h"

#include "dom/layout/space_distributor.h"

namespace dom {

// The order of the tests decides between overlapping cases: a child that is not displayed is
// absent even if it is a popup, and a popup is never counted as out of flow or floating.
flow_role role_in_flow(view::view& view, block& parent, element& child) {
    if (child.layout_display(view) == css::display::none)
        return flow_role::absent;
    if (child.has_flag(element_flags::popup_positioned))
        return flow_role::popup;
    if (child.is_out_of_flow())
        return flow_role::out_of_flow;

    // The flows that wrap, and the grid, have no floats: there such a child is one like any other.
    const bool floats = child.is_floating() && parent.computed_style(view).flow <= css::flow::horizontal;
    return floats ? flow_role::floating : flow_role::in_flow;
}

int height_basis_of(view::view& view, block& owner) {
    const style_handle computed = &owner.computed_style(view);
    // With a percentage height, a block that content has grown to 300 while its definite height is
    // 200 gives its children a basis of 200.
    const css::length& height = computed->height;
    // What the content added to the height is left out, or it would feed back into itself at every pass.
    if (height.is_percent())
        return std::min(owner.size.height, owner.definite_height(view));
    return height.is_share() || computed->height_follows_content() ? 0 : height.pixels_y(owner, 0);
}

flow_layout::flow_layout(view::view& view, block& owner)
    : view_(view), block_(owner), style_(&owner.computed_style(view)), children_(owner.children),
      height_basis_(height_basis_of(view, owner)) {}

gfx::size flow_layout::client_size() const {
    return block_.scrollbar_client_rect(view_).size();
}

void flow_layout::lay_out_width(element& child) const {
    if (!block_.is_measuring())
        child.layout_if_width_changed(view_);
}

void flow_layout::lay_out_height(element& child, int height) const {
    if (block_.is_measuring())
        child.size.height = height;
    else
        child.relayout_and_place_window(view_, height);
}

// The width goes first, so that height_for is asked of a child that already has its final width.
void flow_layout::lay_out_at_own_size(element& child) const {
    lay_out_width(child);
    lay_out_height(child, child.height_for(view_, height_basis_));
}

void flow_layout::place_out_of_flow(element& child, gfx::point in_flow) const {
    if (!block_.is_measuring())
        child.place_positioned_at(view_, in_flow);
}

// The float gets its size before it is placed. Its owner may be another element than this block,
// and any side but left goes to the right.
void flow_layout::place_float(element& float_owner, element& child, int y) const {
    lay_out_at_own_size(child);
    if (child.float_side() == css::float_side::left)
        float_owner.place_left_float(view_, y, child);
    else
        float_owner.place_right_float(view_, y, child);
}

int flow_layout::measured_width(element& child) const {
    return std::max(child.declared_min_width(view_), child.width_for(view_, block_.size.width));
}

// Adds exactly one item in every case, a zero one for an unset or auto length, because take_items
// finds items by fixed offsets and a skipped one would shift all that follow.
void flow_layout::add_edge(space_distributor& items, element& child, const css::length& length, side which,
                           int base) const {
    if (length.is_share())
        items.add(0, 0, length.share_weight());
    else if (!length.is_set() || length.is_auto())
        items.add_fixed(0);
    else if (which == side::left || which == side::right)
        items.add_fixed(length.pixels_x(child, base));
    else
        items.add_fixed(length.pixels_y(child, base));
}

void flow_layout::add_edges_before(space_distributor& items, element& child, side which, int base) const {
    add_edge(items, child, child.border_width(view_, which), which, base);
    add_edge(items, child, child.padding_length(view_, which), which, base);
}

void flow_layout::add_edges_after(space_distributor& items, element& child, side which, int base) const {
    add_edge(items, child, child.padding_length(view_, which), which, base);
    add_edge(items, child, child.border_width(view_, which), which, base);
}

// The offset gap_after equals items_per_child, so with `first` at 0 the margin after is item 6,
// which is also the next child's margin before. Both neighbours thus hold the same gap, and a row
// must end with one closing gap item for its last child.
int flow_layout::take_items(const space_distributor& items, std::size_t first, element& child, side before,
                            side after) {
    child.margin[before] = items.size_at(first + gap_before);
    child.border[before] = items.size_at(first + border_before);
    child.padding[before] = items.size_at(first + padding_before);
    child.padding[after] = items.size_at(first + padding_after);
    child.border[after] = items.size_at(first + border_after);
    child.margin[after] = items.size_at(first + gap_after);
    return items.size_at(first + content_size);
}

} // namespace dom
