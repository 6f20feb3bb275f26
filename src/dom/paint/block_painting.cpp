// Painting the content of a block, and finding what lies under a point of it.

#include "dom/block.h"
#include "dom/bookmark.h"
#include "dom/child_walks.h"
#include "dom/layout/float_context.h"
#include "dom/layout/flow_layout.h"
#include "gfx/graphics.h"
#include "view/view.h"

namespace dom {
namespace {

using layer = out_of_flow_list::layer;

/// Where the content may show, in the block's own coordinates.
gfx::rect content_clip(view::view& view, block& owner) {
    if (&owner == view.root_element())
        return owner.scrollbar_client_rect(view);

    gfx::rect clip = owner.ink_box();
    const auto limit = [&](css::overflow overflow, int gfx::rect::*first, int gfx::rect::*last,
                           int gfx::size::*extent) {
        if (overflow > css::overflow::hidden) {
            clip = owner.scrollbar_client_rect(view);
        } else if (overflow == css::overflow::hidden) {
            const gfx::rect padded = owner.padding_box();
            clip.*first = padded.*first;
            clip.*last = padded.*last;
        } else {
            const int reach = view.size().*extent;
            clip.*first -= reach;
            clip.*last += reach;
        }
    };
    const style_handle computed = &owner.computed_style(view);
    limit(computed->overflow_x, &gfx::rect::left, &gfx::rect::right, &gfx::size::width);
    limit(computed->overflow_y, &gfx::rect::top, &gfx::rect::bottom, &gfx::size::height);
    return clip;
}

/// Whether the block itself shows the child, and not its float context, a containing block or a drag.
/// A child that places itself and is no popup, such as a slider's thumb, shows where it was put.
bool is_shown_in_flow(view::view& view, block& parent, element& child) {
    const flow_role role = role_in_flow(view, parent, child);
    const bool in_place = role == flow_role::in_flow || (role == flow_role::popup && !child.is_popup());
    return in_place && !child.computed_style(view).is_positioned() && !child.has_state(element_state::drag_source) &&
           child.is_visible_in(view);
}

} // namespace

gfx::point block::content_origin() {
    return to_scroll_coordinates(scroll_area_rect().origin());
}

void block::draw_content(gfx::graphics& surface, view::view& view, gfx::point origin) {
    draw_content_layer(surface, view, origin, true);
}

void block::draw_content_layer(gfx::graphics& surface, view::view& view, gfx::point origin, bool clip) {
    const auto self = keep_alive(*this);
    const bool clips = computed_style(view).clips();
    const gfx::rect content_area = content_clip(view, *this) + origin;
    std::optional<gfx::scoped_clip> clipping;
    if (clips && clip)
        clipping.emplace(surface, content_area);

    const gfx::point start = origin + content_origin();
    out_of_flow.draw(surface, view, start, *this, layer::below);
    if (const gfx::rect dirty = surface.clip_box(); dirty.overlaps(content_area)) {
        for_each_child(*this, [&](element& child) {
            if (is_shown_in_flow(view, *this, child) && (child.margin_box_in_parent() + start).overlaps(dirty))
                child.draw(surface, view, start + child.position);
        });
        if (floats)
            floats->draw(surface, view, start);
    }
    if (clips)
        draw_descendant_outlines(surface, view, start);
    out_of_flow.draw(surface, view, start, *this, layer::above);
}

void block::draw_children(gfx::graphics& surface, view::view& view, gfx::point origin, bool horizontal_bar,
                          bool vertical_bar) {
    scrollbars.paint(surface, view, *this, origin, horizontal_bar, vertical_bar);
}

element* block::hit_test(view::view& view, gfx::point point) {
    const bool is_on_block = hit_test_self(view, point);
    if (!is_on_block && out_of_flow.empty())
        return nullptr;

    const gfx::point own = point - position - relative_offset();
    element* const fallback = is_on_block ? this : nullptr;
    if ((is_on_block || computed_style(view).clips()) && !scrollbar_client_rect_outer(view).contains(own))
        return fallback;

    const gfx::point in_content = own - content_origin();
    if (element* hit = out_of_flow.hit_test(view, in_content, own, *this, layer::above); hit || !is_on_block)
        return hit;
    if (element* hit = floats ? floats->hit_test(view, in_content) : nullptr)
        return hit;
    for (int i = children.size() - 1; i >= 0; --i) {
        const tool::handle<element> child = element::child_at(i);
        if (element* hit = child && is_shown_in_flow(view, *this, *child) ? child->hit_test(view, in_content) : nullptr)
            return hit;
    }
    return this;
}

bookmark block::find_positioned_at(view::view& view, gfx::point point) {
    point -= content_origin();
    if (bookmark in_float = floats ? floats->element_at(view, point) : bookmark())
        return in_float;

    const axis& along = computed_style(view).flow == css::flow::horizontal ? horizontal_axis : vertical_axis;
    for (int i = 0; i < children.size(); ++i) {
        const tool::handle<element> child = children[i];
        if (child && role_in_flow(view, *this, *child) == flow_role::in_flow &&
            child->position.*along.coordinate + child->size.*along.extent > point.*along.coordinate)
            return child->find_positioned_at(view, point - child->position);
    }
    return end_bookmark();
}

bool block::has_no_fixed_images(view::view& view) {
    return element::has_no_fixed_images(view) && !out_of_flow.has_fixed();
}

} // namespace dom
