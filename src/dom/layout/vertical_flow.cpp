#include "dom/layout/vertical_flow.h"

#include "dom/layout/box_sharing.h"
#include "dom/layout/float_context.h"
#include "dom/layout/space_distributor.h"

namespace dom {
namespace {

/// The shares and percentages among the vertical lengths, all of which wait for the parent's final height.
int flex_weight_of(const style& s) {
    int weight = 0;
    for (const css::length* length : {&s.margins.top, &s.border_widths.top, &s.paddings.top, &s.height,
                                      &s.paddings.bottom, &s.border_widths.bottom, &s.margins.bottom})
        weight += length->is_percent() ? length->percentage() : length->share_weight();
    return weight;
}

int inner_edge(const element& box, side which) {
    return box.border[which] + box.padding[which];
}

int border_box_height(const element& box) {
    return box.size.height + inner_edge(box, side::top) + inner_edge(box, side::bottom);
}

/// However many floats there are, a child tries this many places beside them before it goes below them all.
constexpr int most_places_beside_floats = 64;

} // namespace

void vertical_flow::layout() {
    block_.flex_weight = 0;
    block_.has_met_floats = false;
    stack pass{client_size(), block_.float_context_owner()};
    if (block_.floats())
        block_.floats()->reset();

    for (const auto& child : children_) {
        if (child)
            add_child(pass, *child);
    }
    if (pass.previous)
        pass.y = css::bounded_sum(pass.y, block_.vertical_gap(view_, pass.previous, nullptr).pixels);

    if (block_.floats() && !block_.floats()->empty()) {
        block_.has_met_floats = true;
        pass.min_width = std::max(pass.min_width, block_.floats()->widest_min_width(view_));
        pass.max_width = std::max(pass.max_width, block_.floats()->widest_max_width(view_));
        pass.y = std::max(pass.y, block_.floats()->bottom());
    }
    const bool has_new_width = block_.intrinsic.min_width != pass.min_width;
    block_.intrinsic = {pass.min_width, pass.max_width, pass.y, {}};
    // Right-to-left children end where the content does, which is known only now.
    for (int i = 0; has_new_width && i < children_.size(); ++i) {
        element* const child = children_[i];
        if (role_of(child) == flow_role::in_flow &&
            std::ranges::find(pass.beside_floats, child) == pass.beside_floats.end())
            child->position.x = x_of(*child, {0, pass.client.width - 1});
    }
    if (style_->grows_y())
        block_.size.height = std::max(block_.size.height, pass.y);
}

void vertical_flow::add_child(stack& pass, element& child) {
    const flow_role role = role_of(&child);
    if (role == flow_role::absent && child.computed_style(view_).visibility != css::visibility::collapse)
        return;
    child.used_width(view_, pass.client);
    block_.flex_weight += flex_weight_of(child.computed_style(view_));

    // Without any width, floats count as children in flow, so that they are measured.
    if (role == flow_role::floating && block_.size.width > 0) {
        place_float(pass.float_owner, child,
                    css::bounded_sum(pass.y, pass.previous ? pass.previous->margin.bottom : 0));
        block_.has_met_floats = true;
    } else if (role == flow_role::popup) {
        lay_out_at_own_size(child);
    } else if (role == flow_role::out_of_flow) {
        place_out_of_flow(child, child.outer_edges().top_left() + gfx::point{0, pass.y});
    } else {
        pass.min_width = std::max(pass.min_width, child.outer_min_width(view_));
        pass.max_width = std::max(pass.max_width, child.outer_preferred_width(view_));
        if (role != flow_role::absent)
            stack_child(pass, child);
    }
}

void vertical_flow::stack_child(stack& pass, element& child) {
    const int natural_y = css::bounded_sum(pass.y, block_.vertical_gap(view_, pass.previous, &child).pixels);
    int y = pass.float_owner.clear_floats_y(natural_y, child.computed_style(view_).clear_side, block_);
    block_.has_met_floats |= y != natural_y;

    const gfx::span columns{0, pass.client.width - 1};
    child.position = {x_of(child, columns), css::bounded_sum(y, inner_edge(child, side::top))};
    if (stands_beside_floats(pass, child)) {
        y = place_beside_floats(pass, child, y);
    } else if (!block_.is_measuring()) {
        const int given_width = child.size.width;
        lay_out_among_floats(pass.float_owner, child);
        if (child.size.width != given_width)
            child.position.x = x_of(child, columns);
    }

    const int height = child.height_for(view_, height_basis_);
    if (block_.flex_weight != 0)
        child.size.height = height;
    else
        lay_out_height(child, height);
    pass.y = css::bounded_sum(child.position.y, child.size.height, inner_edge(child, side::bottom));
    pass.previous = &child;
}

/// An unchanged width does not spare a child its layout where floats reach down to it, or did the last time.
void vertical_flow::lay_out_among_floats(element& float_owner, element& child) {
    const auto is_beside_floats = [&] {
        const float_context* floats = float_owner.floats();
        return floats && !floats->empty() && !child.establishes_float_context() &&
               floats->bottom() > floats->origin_of(child).y;
    };
    if (child.has_flag(element_flags::beside_floats) || is_beside_floats())
        child.last_layout.width = -1;
    child.layout_if_width_changed(view_);
    child.set_flag(element_flags::beside_floats, is_beside_floats());
}

/// A child that holds floats of its own keeps its content clear of those around it, which it cannot flow around; so
/// does a table, whose cells hold the floats of their content.
bool vertical_flow::stands_beside_floats(const stack& pass, element& child) const {
    const float_context* const floats = pass.float_owner.floats();
    return !block_.is_measuring() && floats && !floats->empty() &&
           (child.establishes_float_context() || child.is_table()) &&
           floats->bottom() > css::bounded_sum(floats->origin_of(block_).y, child.position.y);
}

/// Lays the child out in the room that the floats leave beside it from `y` on, its whole margin box clear of theirs:
/// as wide as it is in the whole width where that fits, else narrowed to the room, unless the room is narrower than
/// its content needs; where neither fits, at the next rows where more room is free. Answers the row where its
/// border box starts.
int vertical_flow::place_beside_floats(stack& pass, element& child, int y) {
    const float_context& floats = *pass.float_owner.floats();
    const gfx::point origin = floats.origin_of(block_);
    const gfx::span client{0, pass.client.width - 1};
    const auto room_at = [&](int top, int height) {
        const int row = css::bounded_sum(origin.y, top);
        const gfx::span free = floats.free_span({row, css::bounded_sum(row, std::max(height, 1), -1)}, child);
        return gfx::span{free.first - origin.x, free.last - origin.x} & client;
    };
    const auto next_room = [&](int top, int height, int width) {
        const int row = css::bounded_sum(origin.y, top);
        const int found = floats.find_fit({row, css::bounded_sum(row, std::max(height, 1), -1)}, width, child);
        return std::max(found - origin.y, top + 1);
    };
    const gfx::span whole = room_at(floats.bottom() - origin.y, 1);
    const int natural_width = child.size.width;
    const int natural_outer_width = natural_width + child.outer_edges().horizontal();

    int height = border_box_height(child);
    bool is_narrowed = false, is_clear = false;
    for (int tries = 0; tries < most_places_beside_floats && !is_clear; ++tries) {
        const gfx::span room = room_at(y, height);
        is_clear = css::bounded_sum(origin.y, y) >= floats.bottom() || room == whole;
        if (is_clear)
            break;
        block_.has_met_floats = true;
        // The room is the container of a child that is narrowed to it.
        if (natural_outer_width > room.length()) {
            child.used_width(view_, {room.length(), pass.client.height});
            is_narrowed = true;
        } else if (std::exchange(is_narrowed, false)) {
            child.used_width(view_, pass.client);
        }

        // A narrowed child takes no less than its content needs, unless it is narrower than that anyway.
        const int least = is_narrowed ? std::min(natural_width, child.min_intrinsic_width(view_)) : 0;
        const int wanted = child.outer_edges().horizontal() + std::max(child.size.width, least);
        if (wanted > room.length()) {
            y = next_room(y, height, wanted);
            continue;
        }
        child.layout_if_width_changed(view_);
        child.size.height = child.height_for(view_, height_basis_);
        height = border_box_height(child);
        const gfx::span laid_room = room_at(y, height);
        if (wanted <= laid_room.length()) {
            pass.beside_floats.push_back(&child);
            child.position = {x_of(child, laid_room, false), css::bounded_sum(y, inner_edge(child, side::top))};
            return y;
        }
        y = next_room(y, height, wanted);
    }

    // Clear of the floats the child has the whole width again; one that found no room goes below them all.
    if (!is_clear)
        y = std::max(y, floats.bottom() - origin.y);
    if (is_narrowed)
        child.used_width(view_, pass.client);
    child.layout_if_width_changed(view_);
    child.position = {x_of(child, client), css::bounded_sum(y, inner_edge(child, side::top))};
    return y;
}

int vertical_flow::x_of(element& child, gfx::span columns, bool may_reach_content) const {
    const style& computed = child.computed_style(view_);
    const edges outer = child.outer_edges();
    if (child.is_table()) {
        const int free = std::max(columns.length() - child.size.width - outer.horizontal(), 0);
        switch (computed.text_align) {
        case css::alignment::right: return columns.first + outer.left + free;
        case css::alignment::center: return columns.first + outer.left + free / 2;
        default: return columns.first + outer.left;
        }
    }
    if (!computed.is_rtl())
        return columns.first + outer.left;
    const bool is_cut = !may_reach_content || style_->overflow_x == css::overflow::hidden;
    const int end = is_cut ? columns.last + 1 : std::max(columns.last + 1, block_.intrinsic.min_width.value_or(0));
    return end - child.size.width - outer.right;
}

void vertical_flow::layout_height() {
    if (!block_.scrolls_own_window()) {
        const int free = block_.size.height - block_.intrinsic.height.value_or(0);
        block_.content_offset.y = block_.has_met_floats ? -alignment_offset(free) : 0;
    }
    if (block_.has_met_floats)
        align_with_floats();
    else if (!children_.empty())
        share_height();
}

int vertical_flow::alignment_offset(int free_height) const {
    const css::display kind = block_.layout_display(view_);
    if (free_height <= 0 || kind == css::display::inline_ || kind == css::display::inline_block)
        return 0;
    switch (style_->vertical_align) {
    case css::alignment::middle: return free_height / 2;
    case css::alignment::bottom: return free_height;
    default: return 0;
    }
}

void vertical_flow::add_items(space_distributor& items, element* previous, element& child) const {
    const int base = block_.size.height;
    const spacing gap = block_.vertical_gap(view_, previous, &child);
    items.add(gap.pixels, 0, gap.share);
    add_edges_before(items, child, side::top, base);
    if (const int share = child.computed_style(view_).height.share_weight(); share != 0)
        items.add(child.declared_min_height(view_), child.height_limit(view_, true), share);
    else
        items.add_fixed(child.height_for(view_, base));
    add_edges_after(items, child, side::bottom, base);
}

void vertical_flow::share_height() {
    std::vector<flow_role> roles;
    roles.reserve(children_.size());
    flow_distributor items(items_per_child * children_.size() + 1);
    element* previous = nullptr;
    for (const auto& child : children_) {
        roles.push_back(role_of(child));
        if (roles.back() == flow_role::in_flow) {
            add_items(items, previous, *child);
            previous = child;
        } else if (roles.back() == flow_role::popup) {
            const gfx::point place = child->position;
            child->measure_and_place(view_, block_.size);
            child->position = place;
        }
    }
    const spacing last_gap = block_.vertical_gap(view_, previous, nullptr);
    items.add(last_gap.pixels, 0, last_gap.share);

    const int used = items.distribute(block_.size.height, share_mode::percentages);
    const int content = std::max(used, block_.intrinsic.height.value_or(0));
    int y = alignment_offset(std::min(items.remaining(), block_.size.height - content));
    std::size_t first_item = 0;
    for (int i = 0; i < children_.size(); ++i) {
        element* const child = children_[i];
        if (roles[i] == flow_role::out_of_flow) {
            place_out_of_flow(*child, {child->outer_edges().left, css::bounded_sum(y, lead_of(*child, vertical_axis))});
        } else if (roles[i] == flow_role::in_flow) {
            const int height = take_items(items, first_item, *child, side::top, side::bottom);
            first_item += items_per_child;
            child->position.y = css::bounded_sum(y, child->outer_edges().top);
            child->relayout_and_place_window(view_, height);
            y = css::bounded_sum(child->position.y, child->size.height, inner_edge(*child, side::bottom));
        }
    }
}

/// The children stay where the width pass put them among the floats; `content_offset` moves them all together.
void vertical_flow::align_with_floats() {
    for (const auto& child : children_) {
        const flow_role role = role_of(child);
        if (role == flow_role::out_of_flow)
            child->place_positioned(view_);
        else if (role == flow_role::in_flow)
            child->relayout_and_place_window(view_, child->height_in_container(view_));
    }
}

} // namespace dom
