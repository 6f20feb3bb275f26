/*
 * Breaks the children into lines and stacks the lines downwards. Both passes run `layout_lines`,
 * and only the height pass places the children vertically. It offers each child in flow to
 * `try_to_add`; on a refusal `finish_line` closes the line and the child starts the next one. The
 * margins and widths gathered on the way are running maxima in members, from which the block's
 * intrinsic size is set at the end.
 */
#include "dom/layout/wrap_flow.h"

#include "dom/layout/box_sharing.h"

namespace dom {
namespace {

/// The room in which a block is measured, so that its maximum width is that of a single line.
constexpr int unlimited_width = 32000;

bool clears(element* box, css::clear_side which) {
    const css::clear_side sides = box ? box->computed_style().clear_side : css::clear_side::none;
    return sides == which || sides == css::clear_side::both;
}

} // namespace

void wrap_flow::layout() {
    const bool is_first_measure = !block_.intrinsic.max_width && block_.size.width <= 0;
    layout_lines(is_first_measure ? unlimited_width : client_size().width, false);
}

void wrap_flow::layout_height() {
    layout_lines(client_size().width, true);
}

int wrap_flow::measure_child(element& child) const {
    if (style_->is_rtl())
        return horizontal_flow::measure_child(child);
    return child.height_for(view_, height_basis_) + frame_of(child, vertical_axis);
}

void wrap_flow::layout_lines(int room, bool place_children) {
    const int line_spacing = style_->border_spacing.pixels_x_in(block_);
    line current;
    for (int i = 0; i < children_.size(); ++i) {
        element* const child = children_[i];
        const flow_role role = role_of(child);
        if (role == flow_role::absent || child->has_state(element_state::drag_source))
            continue;
        child->used_width(view_, block_.size);
        if (role == flow_role::popup)
            lay_out_at_own_size(*child);
        if (role != flow_role::in_flow || try_to_add(current, i, room))
            continue;

        // The old line must be finished before the child is added again, because adding it raises
        // the margin maxima that position the first line and space the lines.
        finish_line(current, i, place_children);
        // The largest of the three separates the lines, not their sum: with a spacing of 2 and
        // margins of 5 and 8, a line that ends at 40 is followed by one at 48.
        line_top_ = css::bounded_pixels(std::int64_t{line_top_} +
                                        std::max({line_spacing, max_top_margin_, max_bottom_margin_}));
        current = {.start = i};
        try_to_add(current, i, room);
    }
    // The loop finishes a line only when another child breaks it, so the last one is still open
    // here.
    finish_line(current, children_.size(), place_children);
    block_.intrinsic = {min_width_, max_width_, css::bounded_pixels(std::int64_t{line_top_} + max_bottom_margin_), {}};
}

/// False when the line breaks before the child.
bool wrap_flow::try_to_add(line& current, int index, int room) {
    element& child = *children_[index];
    const int gap = block_.horizontal_gap(view_, current.previous, &child).pixels;
    const int used = css::bounded_pixels(std::int64_t{current.used} + gap + measured_width(child) +
                                         frame_of(child, horizontal_axis));
    const int weights = current.weights + child.computed_style(view_).horizontal_share_weight();
    // The child at `start` is accepted whatever its width, so the second try after a break
    // succeeds. For others the right margin counts in the test but is not kept in `used`: 180 used
    // and a margin of 30 break a room of 200.
    if (index != current.start &&
        (std::int64_t{used} + child.margin.right > room || weights > css::one_share ||
         clears(&child, css::clear_side::left) || clears(child.previous_sibling(), css::clear_side::right)))
        return false;

    const int preferred_width =
        css::bounded_pixels(std::int64_t{current.preferred_width} + gap + child.outer_preferred_width(view_));
    // State changes only from here on, so a refused child leaves no trace in the line or the
    // maxima.
    current = {current.start, used, weights, preferred_width, &child};
    max_top_margin_ = std::max(max_top_margin_, child.margin.top);
    max_bottom_margin_ = std::max(max_bottom_margin_, child.margin.bottom);
    min_width_ = std::max(min_width_, child.outer_min_width(view_));
    return true;
}

void wrap_flow::finish_line(const line& current, int end, bool place_children) {
    // Starting again from the top margin keeps a repeated pass from continuing below the lines of
    // the one before.
    if (current.start == 0)
        line_top_ = max_top_margin_;

    element_list members;
    for (int i = current.start; i < end; ++i) {
        // The index range also covers children that `layout_lines` passed over, such as popups,
        // hence the role test before placing.
        const auto& child = children_[i];
        if (child && (!child->has_state(element_state::drag_source) || child->is_out_of_flow()))
            members.push(child);
    }
    const int height = arrange_run(members);
    for (const auto& child : members) {
        if (place_children && role_of(child) == flow_role::in_flow)
            child->place_vertically(view_, height, true, line_top_);
    }
    line_top_ = css::bounded_pixels(std::int64_t{line_top_} + height);
    max_width_ = std::max(max_width_, current.preferred_width);
}

} // namespace dom
