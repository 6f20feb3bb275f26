/*
 * Lays the children of a block out in one row. layout() first sizes them and places the floats,
 * then lets the block grow if its style allows, and last shares the client width among the
 * children in flow. The measuring step must come first, because the sharing reads the child widths
 * and the minimum width that it leaves behind. Positions are counted from the side where the row
 * starts and are mirrored only when written. layout_height() afterwards places the children in
 * flow vertically.
 */
#include "dom/layout/horizontal_flow.h"

#include "dom/layout/float_context.h"
#include "dom/layout/space_distributor.h"

namespace dom {
namespace {

/// The border and padding of one side, as far as they are no shares.
int fixed_inner_edge(const element& box, const style& computed, side which) {
    // measure_row counts shares as nothing, so an edge that an earlier distribution stretched must
    // not enter the sum.
    return (computed.border_widths[which].is_share() ? 0 : box.border[which]) +
           (computed.paddings[which].is_share() ? 0 : box.padding[which]);
}

} // namespace

void horizontal_flow::layout() {
    // The floats of the last pass must go before measure_row places them again.
    if (block_.floats())
        block_.floats()->reset();
    block_.intrinsic.min_width = measure_row();
    grow_to_content();
    block_.intrinsic.height = arrange_run(children_);

    int preferred_height = 0;
    for (const auto& child : children_) {
        if (role_of(child) == flow_role::in_flow)
            preferred_height = std::max(preferred_height, child->outer_preferred_height(view_));
    }
    block_.intrinsic.max_height = preferred_height;

    if (style_->grows_x()) {
        // A block of height 200 whose content prefers 120 shrinks to 120, or to 150 if that is its
        // declared minimum.
        const int height = std::min(block_.size.height, block_.preferred_height(view_));
        block_.size.height = std::max(height, block_.declared_min_height(view_));
    }
}

/// Sizes the children and places the floats. Answers the width of the row with all percentages taken as nothing. The
/// children in flow are not laid out before their final widths are known.
int horizontal_flow::measure_row() {
    element& float_owner = block_.float_context_owner();
    element* previous = nullptr;
    std::int64_t width = 0;
    int widest = 0;
    for (const auto& child : children_) {
        const flow_role role = role_of(child);
        if (role == flow_role::absent)
            continue;
        // Done before the roles are told apart, since arrange_run also reads the edges and width
        // of out-of-flow children.
        child->used_width(view_, {block_.size.width, height_basis_});
        if (role == flow_role::popup)
            lay_out_at_own_size(*child);
        if (role == flow_role::popup || role == flow_role::out_of_flow)
            continue;

        const style_handle computed = &child->computed_style(view_);
        child->position.y = child->outer_edges().top;
        widest = std::max(widest, child->outer_preferred_width(view_));
        width += block_.horizontal_gap(view_, previous, child).pixels + fixed_inner_edge(*child, *computed, side::left);
        if (role == flow_role::floating) {
            place_float(float_owner, *child, 0);
            // A float breaks the chain of neighbours: the next child's gap is worked out as if
            // none came before it.
            previous = nullptr;
        } else {
            // A base of 0 makes a percentage width count as nothing, so the minimum does not
            // depend on the width that it may enlarge.
            width += child->width_for(view_, 0) + fixed_inner_edge(*child, *computed, side::right);
            previous = child;
        }
    }
    block_.intrinsic.max_width = widest;
    // The sum is kept in 64 bits and bounded only here, after the closing gap, so that many wide
    // children cannot overflow it.
    return css::bounded_pixels(width + block_.horizontal_gap(view_, previous, nullptr).pixels);
}

void horizontal_flow::layout_height() {
    for (const auto& child : children_) {
        if (role_of(child) == flow_role::in_flow)
            child->place_vertically(view_, block_.size.height, true, 0);
    }
}

void horizontal_flow::grow_to_content() const {
    // Only ever widens the block; with no intrinsic minimum the width stays as it is.
    if (style_->grows_x())
        block_.size.width = std::max(block_.size.width, block_.intrinsic.min_width.value_or(0));
}

spacing horizontal_flow::gap_between(element* previous, element* next) const {
    return style_->is_rtl() ? block_.horizontal_gap_rtl(view_, previous, next)
                            : block_.horizontal_gap(view_, previous, next);
}

// Adds six items, in the order of child_item; the gap after the child comes from the next child or
// from the closing item in arrange_run.
void horizontal_flow::add_items(space_distributor& items, element* previous, element& child) const {
    const int base = block_.size.width;
    const spacing gap = gap_between(previous, &child);
    items.add(gap.pixels, 0, gap.share);
    add_edges_before(items, child, start_, base);

    const style_handle computed = &child.computed_style(view_);
    if (const int share = computed->width.share_weight(); share != 0) {
        const css::length& limit = computed->max_width;
        // Without a max-width, a child with a share is capped by its preferred width.
        const int max = limit.is_auto() ? child.preferred_width(view_) : limit.pixels_x(child, base);
        items.add(child.width_for(view_, base), max, share);
    } else {
        // This is the width that used_width gave the child in measure_row, so that must have run
        // before.
        items.add_fixed(child.size.width);
    }
    add_edges_after(items, child, end_, base);
}

int horizontal_flow::measure_child(element& child) const {
    return child.height_for(view_, height_basis_) + child.outer_edges().vertical();
}

int horizontal_flow::arrange_run(run children) {
    if (!style_->is_rtl())
        grow_to_content();

    // Roles are asked once and kept. Laying out a child may run code that changes a role, and the
    // second loop would then read the items of the wrong child.
    std::vector<flow_role> roles;
    roles.reserve(children.size());
    // Room for six items per child and the closing gap: two children in flow make 13. Children not
    // in flow add none.
    flow_distributor items(items_per_child * children.size() + 1);
    element* previous = nullptr;
    for (const auto& child : children) {
        roles.push_back(role_of(child));
        if (roles.back() == flow_role::in_flow) {
            add_items(items, previous, *child);
            previous = child;
        }
    }
    const spacing last_gap = gap_between(previous, nullptr);
    items.add(last_gap.pixels, 0, last_gap.share);
    const int room = client_size().width;
    items.distribute(room, share_mode::percentages);

    // Distances count from the side at which the row starts. What is scrolled ends where its extent does.
    const bool scrolls = style_->overflow_x > css::overflow::hidden;
    // With a room of 300 and a minimum width of 500, a scrolling right-to-left row starts at 500,
    // the end of its extent.
    const int end = scrolls ? std::max(room, block_.intrinsic.min_width.value_or(0)) : room;
    // In a right-to-left row that ends at 300, a child 80 wide at distance 20 gets x 200; left to
    // right it gets 20.
    const auto x_at = [&](std::int64_t distance, const element& child) {
        return css::bounded_pixels(style_->is_rtl() ? end - distance - child.size.width : distance);
    };
    std::int64_t advance = 0;
    int height = 0;
    std::size_t first_item = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        element* const child = children[i];
        if (roles[i] == flow_role::out_of_flow) {
            const edges outer = child->outer_edges();
            place_out_of_flow(*child, {x_at(outer[start_] + (style_->is_rtl() ? advance : 0), *child), outer.top});
        } else if (roles[i] == flow_role::in_flow) {
            // The edges and the width must be set before the child is laid out and before its
            // position is worked out from them.
            child->size.width = take_items(items, first_item, *child, start_, end_);
            first_item += items_per_child;
            advance += child->outer_edges()[start_];
            lay_out_width(*child);
            child->position.x = x_at(advance, *child);
            // The margin at the end is left out, as the next child has the same gap as its
            // starting margin. With a gap of 10, border of 1, padding of 4 and width of 50, x is
            // 15 and the advance becomes 70.
            advance += std::int64_t{child->size.width} + child->padding[end_] + child->border[end_];
            // The height is asked only now, at the child's final width.
            height = std::max(height, measure_child(*child));
        }
    }
    return height;
}

} // namespace dom
