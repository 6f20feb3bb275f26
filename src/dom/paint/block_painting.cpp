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
    // The root takes its client rectangle on both axes, whatever its overflow values are.
    if (&owner == view.root_element())
        return owner.scrollbar_client_rect(view);

    gfx::rect clip = owner.ink_box();
    // Pointers to members name the two edges and the size of one axis, so the same steps serve
    // both. The x axis goes first and the y axis then works on its result.
    const auto limit = [&](css::overflow overflow, int gfx::rect::*first, int gfx::rect::*last,
                           int gfx::size::*extent) {
        // This relies on the order of the enumerators: what comes after hidden scrolls. It
        // replaces the whole rectangle, not just the edges of this axis.
        if (overflow > css::overflow::hidden) {
            clip = owner.scrollbar_client_rect(view);
        } else if (overflow == css::overflow::hidden) {
            const gfx::rect padded = owner.padding_box();
            clip.*first = padded.*first;
            clip.*last = padded.*last;
        } else {
            // A visible axis gets the size of the view as slack on both sides. With a view 800
            // wide, an ink box from 0 to 99 becomes -800 to 899.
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
    // Painting and hit testing both ask this, so a point finds only children that the block itself
    // paints.
    const flow_role role = role_in_flow(view, parent, child);
    const bool in_place = role == flow_role::in_flow || (role == flow_role::popup && !child.is_popup());
    return in_place && !child.computed_style(view).is_positioned() && !child.has_state(element_state::drag_source) &&
           child.is_visible_in(view);
}

/// Offers the children that may meet `area` (in the block's content coordinates) in their order, or from the last to
/// the first with `backwards`, until `visit` answers true. When a visit moves boxes or changes the children, the rest
/// are all offered, as a walk without the index would.
template <typename Visitor>
void for_each_child_meeting(view::view& view, block& parent, const gfx::rect& area, bool backwards, Visitor&& visit) {
    const child_index* const index = parent.children_by_place(view);
    if (!index) {
        bool done = false;
        // The walk itself runs on to its end, so the flag keeps later children from being visited
        // once one has answered true.
        const auto until_done = [&](element& child) { done = done || visit(child); };
        if (backwards)
            for_each_child_backwards(parent, until_done);
        else
            for_each_child(parent, until_done);
        return;
    }

    // A visit may shorten or empty the list, so the slot is checked again each time, and the
    // handle holds the child during its visit.
    const auto slot = [&](int i) {
        return i < parent.children.size() ? tool::handle<element>(parent.children[i]) : nullptr;
    };
    std::vector<int> found;
    // The matches are copied out and the index is not read again, because a visit may make the
    // block replace it.
    index->children_meeting(area, found);
    // Taken before the first visit, so that a change made by any visit shows.
    const std::uint64_t changes = box_change_count();
    const int count = static_cast<int>(found.size());
    for (int k = 0; k < count; ++k) {
        const int i = found[backwards ? count - 1 - k : k];
        if (const tool::handle<element> child = slot(i); child && visit(*child))
            return;
        if (box_change_count() == changes)
            continue;
        // The remaining matches may now be wrong, so the walk goes on from the neighbour of the
        // current child. With matches 2, 7 and 9 and a change during the visit to 2, children 3,
        // 4, 5 and so on are all offered.
        const int step = backwards ? -1 : 1;
        for (int j = i + step; j >= 0 && j < parent.children.size(); j += step) {
            if (const tool::handle<element> child = slot(j); child && visit(*child))
                return;
        }
        return;
    }
}

} // namespace

// The pointer holds only until the next call, which may replace or delete the index. The change
// count is shared by all elements, so a change anywhere leads to a new index here.
const child_index* block::children_by_place(view::view& view) {
    if (children.size() < child_index::smallest_indexed) {
        children_by_place_.reset();
        return nullptr;
    }
    if (!children_by_place_ || !children_by_place_->is_current())
        children_by_place_ = std::make_unique<child_index>(view, *this);
    return children_by_place_.get();
}

// Painting adds this to get from content coordinates to the block's own, and hit testing subtracts
// it.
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
    // The clip lasts until the function returns, so it also covers the floats, the outlines and
    // the upper layer.
    std::optional<gfx::scoped_clip> clipping;
    if (clips && clip)
        clipping.emplace(surface, content_area);

    const gfx::point start = origin + content_origin();
    // The order is lower layer, children in flow, floats, outlines, upper layer. hit_test asks the
    // upper layer, the floats and then the children, so what was painted last is found first.
    if (out_of_flow_list* list = out_of_flow_if_any())
        list->draw(surface, view, start, *this, layer::below);
    if (const gfx::rect dirty = surface.clip_box(); dirty.overlaps(content_area)) {
        for_each_child_meeting(view, *this, dirty - start, false, [&](element& child) {
            // The index may offer children that miss the area, so each is tested again with its
            // own box.
            if (is_shown_in_flow(view, *this, child) && (child.margin_box_in_parent() + start).overlaps(dirty))
                child.draw(surface, view, start + child.position);
            return false;
        });
        if (floats())
            floats()->draw(surface, view, start);
    }
    if (clips)
        draw_descendant_outlines(surface, view, start);
    if (out_of_flow_list* list = out_of_flow_if_any())
        list->draw(surface, view, start, *this, layer::above);
}

// Only the scroll bars are painted here. The children were painted by draw_content, which draw_box
// calls earlier, so the bars lie over them.
void block::draw_children(gfx::graphics& surface, view::view& view, gfx::point origin, bool horizontal_bar,
                          bool vertical_bar) {
    scrollbars.paint(surface, view, *this, origin, horizontal_bar, vertical_bar);
}

element* block::hit_test(view::view& view, gfx::point point) {
    const bool is_on_block = hit_test_self(view, point);
    // Out-of-flow children may lie outside the block, so a miss ends the search only when there
    // are none.
    if (!is_on_block && out_of_flow().empty())
        return nullptr;

    const gfx::point own = point - position - relative_offset();
    element* const fallback = is_on_block ? this : nullptr;
    // A point on the block but outside this rectangle hits the block itself. When the block clips,
    // a point off it finds nothing there, not even a positioned child.
    if ((is_on_block || computed_style(view).clips()) && !scrollbar_client_rect_outer(view).contains(own))
        return fallback;

    const gfx::point in_content = own - content_origin();
    out_of_flow_list* const positioned = out_of_flow_if_any();
    // A point off the block can only hit this layer, so the search ends here with or without a
    // hit.
    if (element* hit = positioned ? positioned->hit_test(view, in_content, own, *this, layer::above) : nullptr;
        hit || !is_on_block)
        return hit;
    if (element* hit = floats() ? floats()->hit_test(view, in_content) : nullptr)
        return hit;
    element* hit = nullptr;
    // The point becomes an area of one pixel, and the children are asked from the last to the
    // first because later ones are painted over earlier ones.
    for_each_child_meeting(view, *this, {in_content, gfx::size{1, 1}}, true, [&](element& child) {
        hit = is_shown_in_flow(view, *this, child) ? child.hit_test(view, in_content) : nullptr;
        return hit != nullptr;
    });
    return hit ? hit : this;
}

bookmark block::find_positioned_at(view::view& view, gfx::point point) {
    point -= content_origin();
    if (bookmark in_float = floats() ? floats()->element_at(view, point) : bookmark())
        return in_float;

    // Picks the first child in flow whose far edge lies beyond the point. With children 20 high at
    // 0 and 20, a y of 25 passes the first (20) and picks the second (40). A point before the
    // first child picks the first, and one past the last gives the end of the block.
    const axis& along = computed_style(view).flow == css::flow::horizontal ? horizontal_axis : vertical_axis;
    for (int i = 0; i < children.size(); ++i) {
        const tool::handle<element> child = children[i];
        if (child && role_in_flow(view, *this, *child) == flow_role::in_flow &&
            child->position.*along.coordinate + child->size.*along.extent > point.*along.coordinate)
            return child->find_positioned_at(view, point - child->position);
    }
    return end_bookmark();
}

// One fixed member of the out-of-flow list is enough for the answer false.
bool block::has_no_fixed_images(view::view& view) {
    return element::has_no_fixed_images(view) && !(out_of_flow_if_any() && out_of_flow_if_any()->has_fixed());
}

} // namespace dom
