#include "dom/layout/column_flow.h"

#include "dom/layout/box_sharing.h"

namespace dom {

void column_flow::layout_columns() {
    // A block that is being measured has no height, but wraps at the one that it declares.
    room_ = block_.is_measuring() ? height_basis_ : client_size().height;

    column current;
    for (int i = 0; i < children_.size(); ++i) {
        const flow_role role = role_of(children_[i]);
        if (role == flow_role::absent)
            continue;
        element& child = *children_[i];
        if (role != flow_role::in_flow) {
            child.used_width(view_, block_.size);
            if (role == flow_role::popup)
                lay_out_at_own_size(child);
            continue;
        }
        size_child(child);
        if (!try_to_add(current, i)) {
            finish_column(current, i);
            current = {.start = i};
            try_to_add(current, i);
        }
    }
    finish_column(current, children_.size());
    // Percentages of the block's width would widen the block that they refer to at every pass.
    const int width = css::bounded_pixels(std::int64_t{least_x_} + max_right_margin_);
    block_.intrinsic = {width, width, tallest_, {}};
}

/// A child whose width follows its column is laid out there only, and until then counts as high as it was last found.
/// Laying it out twice would double the cost with each level of nesting.
void column_flow::size_child(element& child) const {
    const bool follows_column = child.used_width(view_, block_.size);
    child.measure_intrinsic(view_);
    if (!follows_column)
        lay_out_width(child);
}

/// False when the column breaks before the child, which has then still widened it.
bool column_flow::try_to_add(column& current, int index) {
    element& child = *children_[index];
    const int frame = frame_of(child, horizontal_axis);
    current.width = std::max(current.width, css::bounded_pixels(std::int64_t{measured_width(child)} + frame));
    current.least_width =
        std::max(current.least_width, css::bounded_pixels(std::int64_t{child.declared_min_width(view_)} + frame));
    const int used =
        css::bounded_pixels(std::int64_t{current.used} + block_.vertical_gap(view_, nullptr, &child).pixels +
                            child.declared_min_height(view_) + frame_of(child, vertical_axis));
    const int weights = current.weights + child.computed_style(view_).total_share_weight();
    if (index != current.start && (std::int64_t{used} + child.margin.bottom > room_ || weights > css::one_share))
        return false;

    current.used = used;
    current.weights = weights;
    max_left_margin_ = std::max(max_left_margin_, child.margin.left);
    max_right_margin_ = std::max(max_right_margin_, child.margin.right);
    // Until the child is placed in its column, only a measure of it is known.
    if (block_.is_measuring())
        tallest_ = std::max(tallest_, child.outer_min_height(view_));
    return true;
}

void column_flow::finish_column(const column& current, int end) {
    const int gap = std::max(max_left_margin_, previous_right_margin_);
    column_x_ = css::bounded_pixels(std::int64_t{column_x_} + gap);
    least_x_ = css::bounded_pixels(std::int64_t{least_x_} + gap + current.least_width);
    element* previous = nullptr;
    int y = 0;
    for (int i = current.start; i < end && !block_.is_measuring(); ++i) {
        element* const child = children_[i];
        const flow_role role = role_of(child);
        if (role == flow_role::out_of_flow) {
            place_out_of_flow(*child, child->outer_edges().top_left() + gfx::point{column_x_, y});
        } else if (role == flow_role::in_flow) {
            place_in_column(*child, current.width,
                            css::bounded_pixels(std::int64_t{y} + block_.vertical_gap(view_, previous, child).pixels));
            y = css::bounded_pixels(std::int64_t{child->position.y} + child->size.height + child->padding.bottom +
                                    child->border.bottom);
            previous = child;
            // Laid out at the width of its column, it takes the room that it needs there.
            tallest_ = std::max(tallest_, child->outer_min_height(view_));
        }
    }
    column_x_ = css::bounded_pixels(std::int64_t{column_x_} + current.width);
    previous_right_margin_ = max_right_margin_;
}

void column_flow::place_in_column(element& child, int column_width, int y) const {
    child.used_width(view_, {column_width, room_});
    const int given_width = child.size.width;
    child.layout_if_width_changed(view_);
    if (child.size.width != given_width)
        child.fill_width(view_, column_width);
    child.position = {css::bounded_pixels(std::int64_t{column_x_} + lead_of(child, horizontal_axis)),
                      css::bounded_pixels(std::int64_t{y} + child.border.top + child.padding.top)};
    child.relayout_and_place_window(view_, child.height_for(view_, height_basis_));
}

} // namespace dom
