// Where positioned elements lie.

#include "dom/child_walks.h"
#include "dom/layout/box_sharing.h"
#include "view/view.h"

namespace dom {
namespace {

/// `left` and `right`, or `top` and `bottom`.
struct offset_pair {
    css::length start, end;
    int start_pixels = 0, end_pixels = 0;

    bool are_set() const { return start.is_set() && end.is_set(); }
    bool are_shares() const { return start.is_share() && end.is_share(); }
};

/// The positions of `box` and of the boxes around it added up, as far as `limit`, and whether the way led there.
std::pair<gfx::point, bool> sum_of_positions(element* box, const element* limit) {
    gfx::point sum;
    for (; box && box != limit; box = box->coordinate_parent())
        sum += box->position;
    return {sum, box != nullptr};
}

/// Where the flow that holds `box` starts, counted from the content of `container`, as if nothing were scrolled.
gfx::point flow_origin(element& box, element& container) {
    element* flow = box.parent;
    while (flow && flow->parent && flow->is_inline())
        flow = flow->parent;
    const auto [sum, reached] = sum_of_positions(flow, &container);
    return reached ? sum : sum - sum_of_positions(&container, nullptr).first;
}

/// What the offsets count from: the container's client area with its paddings, in its content coordinates.
gfx::rect reference_rect(view::view& view, element& container) {
    const gfx::rect client(container.scrollbar_client_rect(view).size());
    return container.is_block_level() ? grown(client, container.padding) : client;
}

/// Shares the room between two offsets that are shares, and answers the size of the content.
std::optional<int> place_between_shares(view::view& view, element& box, const axis& along, const offset_pair& offsets,
                                        gfx::span room, content_claim content) {
    const box_shares shares = share_box(view, box, along, room.length(), {0, offsets.start.share_weight()}, content,
                                        {0, offsets.end.share_weight()});
    if (!shares.has_weights)
        return {};
    box.position.*along.coordinate = shares.before + box.border[along.first] + box.padding[along.first];
    return shares.content;
}

/// Places a box of this size by the offsets that are set, and answers its size, which two offsets decide.
int place_by_offsets(element& box, const axis& along, const offset_pair& offsets, gfx::span room, int size) {
    const int first = room.first + offsets.start_pixels + lead_of(box, along);
    const int last = room.last - offsets.end_pixels - trail_of(box, along);
    if (offsets.start.is_set())
        box.position.*along.coordinate = first;
    else if (offsets.end.is_set())
        box.position.*along.coordinate = last - size + 1;
    return offsets.are_set() ? last - first + 1 : size;
}

void place_across(view::view& view, element& box, const style& computed, gfx::span room) {
    if (computed.grows_x())
        box.measure_intrinsic(view);
    const offset_pair offsets{computed.left, computed.right, computed.left.pixels_x_in(box),
                              computed.right.pixels_x_in(box)};
    if (offsets.are_shares()) {
        const content_claim content{box.declared_min_width(view), box.width_limit(view, true),
                                    computed.width.share_weight()};
        const auto width = place_between_shares(view, box, horizontal_axis, offsets, room, content);
        box.size.width = width ? *width : box.width_for(view, room.length());
        return;
    }
    const int width = place_by_offsets(box, horizontal_axis, offsets, room, box.width_in_container(view));
    const bool is_anchored = offsets.start.is_set() || offsets.end.is_set();
    box.size.width = is_anchored ? std::max(width, box.declared_min_width(view)) : width;
}

void place_down(view::view& view, element& box, const style& computed, gfx::span room) {
    const offset_pair offsets{computed.top, computed.bottom, computed.top.pixels_y_in(box),
                              computed.bottom.pixels_y_in(box)};
    if (offsets.are_shares()) {
        const content_claim content{box.declared_min_height(view), box.height_limit(view, true),
                                    computed.height.share_weight()};
        const auto height = place_between_shares(view, box, vertical_axis, offsets, room, content);
        return box.relayout_and_place_window(view, height ? *height : box.height_for(view, room.length()));
    }
    const int height = place_by_offsets(box, vertical_axis, offsets, room, box.height_in_container(view));
    if (offsets.are_set())
        box.relayout_and_place_window(view, std::max(height, box.declared_min_height(view)));
    else if (computed.total_share_weight() == 0)
        box.relayout_and_place_window(view, height);
    else
        box.place_vertically(view, height + frame_of(box, vertical_axis), false,
                             box.position.y - lead_of(box, vertical_axis));
}

} // namespace

gfx::point element::relative_offset() {
    // A calc() script may restyle the element, which would free the record that a reference holds.
    const style_handle computed = &computed_style();
    if (!parent || computed->position != css::position::relative)
        return {};
    const auto pixels = [&](const css::length& length, int base, bool horizontal) {
        if (length.is_calc())
            return horizontal ? length.pixels_x(*this, base) : length.pixels_y(*this, base);
        return css::length_to_pixels(length, computed->font_size, base);
    };
    const auto shift = [&](const css::length& forward, const css::length& back, int base, bool horizontal) {
        return forward.is_set() ? pixels(forward, base, horizontal) : -pixels(back, base, horizontal);
    };
    return {shift(computed->left, computed->right, parent->size.width, true),
            shift(computed->top, computed->bottom, parent->size.height, false)};
}

void element::place_positioned_at(view::view& view, gfx::point in_flow) {
    set_flow_position(in_flow);
    place_positioned(view);
}

void element::place_positioned(view::view& view) {
    const auto self = keep_alive(*this);
    const style_handle computed = &computed_style(view);
    const tool::handle<element> container = computed->position > css::position::relative ? containing_block() : nullptr;
    if (!container || container == this)
        return;

    const gfx::rect room = reference_rect(view, *container);
    if (flow_position() && !is_popup())
        position = *flow_position() + flow_origin(*this, *container);
    set_flag(element_flags::box_restyled, false);
    compute_box_edges(view, parent ? parent->size : gfx::size());
    place_across(view, *this, *computed, room.columns());
    layout_if_width_changed(view);
    place_down(view, *this, *computed, room.rows());
}

void element::refresh_positioned_descendants(view::view& view) {
    if (!out_of_flow().empty())
        return own_out_of_flow().reset_styles(view);
    for_each_child_backwards(*this, [&](element& child) {
        // Refreshing an element takes in its own positioned descendants.
        if (child.held_style().is_positioned())
            view.refresh_element_area(child);
        else
            child.refresh_positioned_descendants(view);
    });
}

} // namespace dom
