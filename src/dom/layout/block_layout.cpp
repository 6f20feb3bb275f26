// The two layout passes of a block, its margins and the gaps between its children, and its measures.

#include "dom/block.h"
#include "dom/child_walks.h"
#include "dom/layout/column_flow.h"
#include "dom/layout/float_context.h"
#include "dom/layout/grid_flow.h"
#include "dom/layout/page_breaks.h"
#include "dom/layout/vertical_flow.h"
#include "dom/layout/wrap_flow.h"
#include "tool/scoped_value.h"
#include "view/view.h"

namespace dom {
namespace {

using pass = void (flow_layout::*)();

/// Out of line, so that each level of the tree has only its own flow on the stack.
template <typename Flow>
[[gnu::noinline]] void run_flow(view::view& view, block& owner, pass which) {
    // The flow lives for one pass, so what the height pass needs from the layout pass has to be
    // kept in the elements.
    Flow flow(view, owner);
    (static_cast<flow_layout&>(flow).*which)();
}

// Both passes choose the flow here, so they agree as long as the style stays the same. A flow that
// is not listed, or not set, is vertical.
void run_pass(view::view& view, block& owner, pass which) {
    switch (owner.computed_style(view).flow) {
    case css::flow::horizontal: return run_flow<horizontal_flow>(view, owner, which);
    case css::flow::h_flow: return run_flow<wrap_flow>(view, owner, which);
    case css::flow::v_flow: return run_flow<column_flow>(view, owner, which);
    case css::flow::grid: return run_flow<grid_flow>(view, owner, which);
    default: return run_flow<vertical_flow>(view, owner, which);
    }
}

/// Percentage heights may refer to it at any depth.
int root_height(const view::view& view) {
    return view.root_element() ? view.root_element()->size.height : 0;
}

/// Positive margins collapse to the larger, negative ones to the more negative, and the two add up.
int collapsed(int a, int b) {
    // The zeros keep the signs apart: 10 and 20 give 20, -3 and -8 give -8, and 10 and -4 give 6.
    return std::max({a, b, 0}) + std::min({a, b, 0});
}

spacing collapsed(spacing a, spacing b) {
    // Shares don't add up either: the larger one holds.
    return {collapsed(a.pixels, b.pixels), std::max(a.share, b.share)};
}

spacing with_border_spacing(spacing gap, block& parent, const axis& along) {
    const css::length least = parent.held_style().border_spacing;
    // The border spacing is a lower limit and is not added: a gap of 4 with a spacing of 6 becomes
    // 6, and a gap of 9 stays 9.
    if (least.is_set()) {
        const int base = parent.size.*along.extent;
        const int pixels = along.first == side::left ? least.pixels_x(parent, base) : least.pixels_y(parent, base);
        gap.pixels = std::max(gap.pixels, pixels);
    }
    return gap;
}

/// The child whose margin on one side merges with that of its parent, if there is one.
element* collapsing_child(view::view& view, block& parent, side which) {
    if (css::or_default(parent.computed_style(view).flow) != css::flow::vertical ||
        !parent.margin_collapses(view, which))
        return nullptr;
    // Searches from the side in question, so the last child comes first for the bottom. Empty
    // slots and children outside the flow are passed over, and the first one in the flow decides:
    // if it clears floats, its margin does not merge and no other child is tried.
    for (int i = 0; i < parent.children.size(); ++i) {
        element* const child = parent.children[which == side::top ? i : parent.children.size() - 1 - i];
        if (child && role_in_flow(view, parent, *child) == flow_role::in_flow)
            return css::or_default(child->computed_style(view).clear_side) == css::clear_side::none ? child : nullptr;
    }
    return nullptr;
}

// Just a bar that is always shown counts. One that appears on demand is not known while measuring,
// so it reserves nothing.
int reserved_bar_width(view::view& view, block& owner) {
    const bool is_always_shown = owner.computed_style(view).overflow_y == css::overflow::scroll;
    return is_always_shown ? owner.scrollbars.vertical_width(view, owner) : 0;
}

int reserved_bar_height(view::view& view, block& owner) {
    // The axes cross over: scrolling along x shows the horizontal bar, which takes height.
    const bool is_always_shown = owner.computed_style(view).overflow_x == css::overflow::scroll;
    return is_always_shown ? owner.scrollbars.horizontal_height(view, owner) : 0;
}

} // namespace

void block::layout(view::view& view) {
    // The handle keeps the block alive until the pass has returned, even if something in it lets
    // go of the block.
    const auto self = keep_alive(*this);
    const box_change_scope moving;
    const tool::scoped_value numbering(last_numbered_, numbered_item{});
    // A new layout undoes what the height pass did, so layout_height must not skip its work even
    // when it is called with the same size as before.
    settled_.reset();
    drop_unwanted_scrollbars(view);
    run_pass(view, *this, &flow_layout::layout);
    // The children are yet to be laid out, even if the width really is 0.
    if (measuring_)
        last_layout.width = -1;
}

void block::layout_if_width_changed(view::view& view) {
    // A percentage height deep inside may depend on the root's height, which the width test in the
    // element's version can't see. When it has changed, -1 matches no real width and forces the
    // layout.
    if (std::exchange(root_height_at_layout_, root_height(view)) != root_height(view))
        last_layout.width = -1;
    element::layout_if_width_changed(view);
}

void block::layout_height(view::view& view, int height) {
    size.height = height;
    // The pass depends on the size and on the root's height; if both are as they were last time
    // and nothing waits to be measured, the result still stands.
    const height_pass conditions{size, root_height(view)};
    if (settled_ == conditions && !needs_measure())
        return;

    const auto self = keep_alive(*this);
    const box_change_scope moving;
    // A height of 0 skips the pass, but the boxes out of the flow are still placed and the
    // conditions still recorded.
    if (height != 0)
        run_pass(view, *this, &flow_layout::layout_height);
    // Comes after the pass, so that the entries are placed against children that already have
    // their final positions.
    if (out_of_flow_list* list = out_of_flow_if_any())
        list->place_entries(view, *this);
    settled_ = conditions;
}

void block::reset_layout_sizes() {
    note_box_change();
    element::reset_layout_sizes();
    // Without this, layout_height would take the old result as valid for an equal size.
    settled_.reset();
}

void block::measure_intrinsic(view::view& view) {
    const auto self = keep_alive(*this);
    // Tells block::layout that this is a trial without room, and the scope takes the flag back on
    // each way out.
    const tool::scoped_value measuring(measuring_, true);
    element::measure_intrinsic(view);
}

// A null `previous` means the gap before the first child, a null `next` the one after the last.
// Margins of 10 and 16 between two children give 16, which border spacing may then raise.
spacing block::vertical_gap(view::view& view, element* previous, element* next) {
    const spacing gap = collapsed(previous ? previous->margin_bottom(view, size.height) : spacing(),
                                  next ? next->margin_top(view, size.height) : spacing());
    if (previous && next)
        return with_border_spacing(gap, *this, vertical_axis);
    // A gap with a share, or one that isn't positive, stays inside the block.
    if (gap.share != 0 || gap.pixels <= 0)
        return gap;

    // The margin of the first or last child may have moved out into that of this block.
    const side which = next ? side::top : side::bottom;
    // Both the block and the child have to allow it. margin_top and margin_bottom then count the
    // child's margin outside, and leaving the gap here would count it twice.
    return margin_collapses(view, which) && (next ? next : previous)->margin_collapses(view, which) ? spacing() : gap;
}

spacing block::horizontal_gap(view::view& view, element* previous, element* next) {
    const spacing gap = collapsed(previous ? previous->margin_right(view, size.width) : spacing(),
                                  next ? next->margin_left(view, size.width) : spacing());
    return previous && next ? with_border_spacing(gap, *this, horizontal_axis) : gap;
}

spacing block::horizontal_gap_rtl(view::view& view, element* previous, element* next) {
    // The children run from right to left, so the left margin of the previous one meets the right
    // margin of the next.
    const spacing gap = collapsed(previous ? previous->margin_left(view, size.width) : spacing(),
                                  next ? next->margin_right(view, size.width) : spacing());
    if (previous && next)
        return with_border_spacing(gap, *this, horizontal_axis);
    // The first child stands at the right edge here and the last at the left, so the sides are
    // swapped.
    const bool moved_out = gap.share == 0 && gap.pixels > 0 && margin_collapses(view, next ? side::right : side::left);
    return moved_out ? spacing() : gap;
}

spacing block::margin_top(view::view& view, int base) {
    spacing own = own_margin(view, side::top, base);
    // The child merges its own first child in the same way, so a chain of nested blocks ends in
    // one margin: 10 on this block and 24 on the child give 24. Just the pixels merge; the share
    // stays this block's own.
    if (element* child = collapsing_child(view, *this, side::top))
        own.pixels = collapsed(own.pixels, child->margin_top(view, size.height).pixels);
    return own;
}

spacing block::margin_bottom(view::view& view, int base) {
    spacing own = own_margin(view, side::bottom, base);
    if (element* child = collapsing_child(view, *this, side::bottom))
        own.pixels = collapsed(own.pixels, child->margin_bottom(view, size.height).pixels);
    return own;
}

int block::min_intrinsic_width(view::view& view) {
    return element::min_intrinsic_width(view) + reserved_bar_width(view, *this);
}

int block::max_intrinsic_width(view::view& view) {
    // The block's version sets the measuring flag. Left to itself, the element's method could
    // start the layout without room while the flag is down.
    measure_intrinsic(view);
    return element::max_intrinsic_width(view) + reserved_bar_width(view, *this);
}

int block::intrinsic_height(view::view& view) {
    return element::intrinsic_height(view) + reserved_bar_height(view, *this);
}

int block::intrinsic_height_laid_out(view::view& view) {
    return element::intrinsic_height_laid_out(view) + reserved_bar_height(view, *this);
}

int block::baseline(view::view& view) {
    const int top = outer_edges().top;
    // The bottom of the content is the answer for a block in which no text block is found.
    int pixels = top + size.height;
    if (const tool::handle<behavior::event_handler> handler = behaviors().first();
        handler && handler->baseline(view, *this, pixels))
        return pixels;

    const auto take_first_line = [&](element& node) {
        if (node.is_text_block())
            pixels = top + node.outer_edges().top + node.line_baseline(view);
        return node.is_text_block();
    };
    // Parts that are not displayed are skipped, as they have no line to stand on.
    visit(take_first_line, [&](element& node) { return node.layout_display(view) == css::display::none; });
    return pixels;
}

bool block::find_page_break(view::view& view, int offset, gfx::span page, gfx::span& cut, int max_height) {
    for (int i = 0; i < children.size(); ++i) {
        const tool::handle<element> child = children[i];
        if (!child || child->layout_display(view) == css::display::none)
            continue;
        // Floats stand where the owner of their float context places them, and it asks them.
        const flow_role role = role_in_flow(view, *this, *child);
        if (role == flow_role::floating)
            continue;
        // Children in the flow come in order, so the first that starts below the page ends the
        // search; one outside the flow says nothing about those after it. The relative offset is
        // left out here, because it moves the box and not the ones that follow.
        if (border_box_rows(*child, offset + child->position.y).first > page.last && role == flow_role::in_flow)
            break;
        // A box moved off its place in the flow prints where it is drawn.
        const int top = offset + child->position.y + child->relative_offset().y;
        const box_rows box = border_box_rows(*child, top);
        // The page's last row is inclusive and the box's end is not: on a page of rows 0 to 99, a
        // box that starts at 100 or ends at 0 does not touch it.
        if (box.first > page.last || box.end <= page.first)
            continue;
        if (const auto row = declared_page_break(page_break_request::of(child->computed_style(view)), box, offset, page,
                                                 max_height)) {
            // The smallest row wins, so a cut that was found higher up is never moved down. What
            // follows the declared break goes to the next page, so no more children are asked.
            cut.first = std::min(cut.first, *row);
            break;
        }
        // The child searches its own content from its drawn position and may move the same cut
        // further up.
        child->find_page_break(view, top, page, cut, max_height);
    }
    // Asked after the loop, even if that ended early, since a float may call for a still higher
    // cut.
    if (floats())
        floats()->find_page_break(view, offset, page, cut, max_height);
    return true;
}

} // namespace dom
