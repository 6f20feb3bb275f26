// Where an element lies: its boxes, in its own and in other coordinates.

#include "dom/table/table.h"
#include "view/view.h"

namespace dom {
namespace {

/// From this many children on, an element does not look for the outlines of its descendants.
constexpr int outline_search_limit = 32;

// An unset length counts as 0. A set one is resolved against the font size of `computed`, so pass
// the style that the length was declared in.
int pixels(const css::length& length, const style& computed) {
    return length.is_set() ? css::length_to_pixels(length, computed.font_size, 0) : 0;
}

edges pixels(const sides<css::length>& lengths, const style& computed) {
    return {{pixels(lengths.left, computed), pixels(lengths.top, computed), pixels(lengths.right, computed),
             pixels(lengths.bottom, computed)}};
}

/// How far an outline may reach beyond its box, before it is shifted.
int outline_reach(const style& computed) {
    // An offset of 3 and a width of 1 give 2 * 3 + 1 + 2 = 9 pixels. The shift is left out because
    // callers treat it differently: one adds its larger axis, the other moves the rectangle by it.
    return 2 * pixels(computed.outline_offset, computed) + pixels(computed.outline_width, computed) + 2;
}

gfx::point outline_shift(const style& computed) {
    return {pixels(computed.outline_shift_x, computed), pixels(computed.outline_shift_y, computed)};
}

// Takes the box by value, so the marker's extent is worked into a copy and the caller's rectangle
// stays as it was.
gfx::rect with_list_marker(element& item, gfx::rect box) {
    if (item.computed_style().has_list_marker())
        item.list_marker_extent(box);
    return box;
}

// Counted in the space that `position` is kept in: that of `coordinate_parent()`, which need not
// be the tree parent.
gfx::point offset_in_parent(element& box) {
    return box.position + box.relative_offset();
}

/// Positions add up over the ancestors as far as a position may reach, however deep and far the boxes lie, so that a
/// box placed there keeps its edges in the int range.
gfx::point bounded_sum(gfx::point a, gfx::point b) {
    return {css::bounded_sum(a.x, b.x), css::bounded_sum(a.y, b.y)};
}

/// Popups lie above everything in their view.
element* popup_container(element& popup) {
    // Without a view there is no root element to lie in, so the popup falls back to its document.
    view::view* view = popup.view();
    return view ? view->root_element() : popup.document();
}

// The kind of the row and of its parent are tested before the cast to `table`, which is valid for
// a table alone. With two fixed rows, indices 0 and 1 qualify.
bool is_fixed_row(const element& row) {
    return row.content_kind() == content_kind::row && row.parent && row.parent->is_table() &&
           row.index < static_cast<const table*>(row.parent)->fixed_row_count();
}

} // namespace

// It goes by the styles last computed, which are those that were painted.
int element::descendant_outline_reach() {
    // A negative value stands for "not worked out yet"; 0 is a valid cached answer. While the
    // cache holds a reach, later changes to outlines below do not show here.
    if (outline_reach_below_ >= 0)
        return outline_reach_below_;
    int reach = 0;
    for (const auto& child : children) {
        if (!child)
            continue;
        // One number has to serve all four sides, so the larger axis of the shift is added
        // whatever its direction: a reach of 9 shifted by (-4, 2) counts as 13.
        if (const style& painted = child->previous_style(); painted.has_outline()) {
            const gfx::point shift = outline_shift(painted);
            reach = std::max(reach, outline_reach(painted) + std::max(std::abs(shift.x), std::abs(shift.y)));
        }
        // Reaches of different levels are compared, not added: 9 on a child and 13 on a grandchild
        // give 13. The call also fills the child's own cache.
        reach = std::max(reach, child->descendant_outline_reach());
    }
    outline_reach_below_ = reach;
    return reach;
}

// The element's own coordinates start at the corner of its content box, so padding and border lie
// at negative coordinates. `position` places that same corner, which is why the conversions below
// just add an offset.
gfx::rect element::content_box() {
    return gfx::rect(size);
}

gfx::rect element::padding_box() {
    return grown(content_box(), padding);
}

gfx::rect element::border_box() {
    return grown(padding_box(), border + margin.overhang());
}

// Built from the padding box rather than from `border_box()`, so that the margin's overhang, which
// that one includes, does not count here.
gfx::rect element::margin_box() {
    return with_list_marker(*this, grown(padding_box(), border + margin.positive_part()));
}

gfx::rect element::ink_box() {
    gfx::rect box = border_box();
    const dom::style& computed = computed_style();
    for (const image_layer* layer : {&computed.foreground_layer, &computed.background_layer}) {
        // A layer that does not repeat may be placed partly outside the border box, so its
        // overhang widens the ink.
        if (css::repeat_mode(layer->repeat) == css::background_repeat::no_repeat)
            box = grown(box, pixels(layer->position, computed).overhang());
    }
    return with_list_marker(*this, box);
}

gfx::rect element::repaint_box() {
    return repaint_box(ink_box());
}

// Lets a caller that has the ink box at hand pass it in instead of having it computed again.
gfx::rect element::repaint_box(const gfx::rect& ink) {
    // An element with 31 children is searched; one with 32 counts no reach for its descendants.
    const int inner_reach = children.size() < outline_search_limit ? descendant_outline_reach() : 0;
    gfx::rect box = ink.inflated(inner_reach, inner_reach);
    if (const dom::style& computed = computed_style(); computed.has_outline()) {
        const int reach = outline_reach(computed);
        // The union keeps the ink itself when the outline is shifted away from it: ink from 0 to
        // 100 with a reach of 9 and a shift of 20 gives an outline from 11 to 129, and a box from
        // 0 to 129.
        box |= ink.inflated(reach, reach) + outline_shift(computed);
    }
    return box;
}

// The union with the ink means that negative hit margins cannot shrink the area below what is
// painted.
gfx::rect element::hit_box() {
    const gfx::rect ink = ink_box();
    const dom::style& computed = computed_style();
    return ink | grown(border_box(), pixels(computed.hit_margins, computed));
}

gfx::rect element::content_box_in_parent() {
    return content_box() + offset_in_parent(*this);
}

gfx::rect element::border_box_in_parent() {
    return border_box() + offset_in_parent(*this);
}

gfx::rect element::margin_box_in_parent() {
    return margin_box() + offset_in_parent(*this);
}

gfx::rect element::ink_box_in_parent() {
    return ink_box() + offset_in_parent(*this);
}

gfx::rect element::hit_box_in_parent() {
    return hit_box() + offset_in_parent(*this);
}

gfx::rect element::border_box_in_view() {
    return border_box() + position_in_view();
}

gfx::rect element::margin_box_in_document() {
    return margin_box() + position_in_document();
}

gfx::rect element::margin_box_in_view() {
    return margin_box() + position_in_view();
}

gfx::rect element::ink_box_in_document() {
    return ink_box() + position_in_document();
}

gfx::rect element::ink_box_in_view() {
    return ink_box() + position_in_view();
}

gfx::rect element::ink_box_on_screen() {
    return ink_box() + position_on_screen();
}

gfx::rect element::content_box_in_document() {
    return {position_in_document(), size};
}

gfx::rect element::content_box_in_view() {
    return {position_in_view(), size};
}

gfx::rect element::content_box_in_placement(const element* ancestor) {
    return {offset_in(ancestor), size};
}

// Meaningful where both elements lie in the same document, as each position counts from its own.
// The list marker that `margin_box()` includes is left out.
gfx::rect element::margin_box_relative_to(element& other) {
    return grown(content_box_in_document() - other.position_in_document(), padding + border + margin.positive_part());
}

element* element::containing_block() {
    if (is_popup())
        return popup_container(*this);
    // This comes before the walk, so a fixed element takes the document however its ancestors are
    // positioned.
    if (!parent || computed_style().position == css::position::fixed)
        return document();

    element* ancestor = parent;
    // The walk steps up only from an ancestor that has a parent, so it ends on an element and not
    // on null.
    while (ancestor->parent && !ancestor->is_document() && !ancestor->has_state(element_state::popup)) {
        const dom::style& computed = ancestor->computed_style();
        if (computed.is_positioned() || computed.max_overflow() > css::overflow::none)
            break;
        // A fixed row does not scroll with its table, and neither does what it positions.
        const bool skips_table = is_fixed_row(*ancestor) && ancestor->parent->parent;
        ancestor = skips_table ? ancestor->parent->parent : ancestor->parent;
    }
    return ancestor;
}

// Gives the element whose coordinates `position` counts in. The position sums and the search for a
// scroll container climb by it, so a change here moves them all.
element* element::coordinate_parent() {
    if (!parent)
        return nullptr;
    if (is_popup() || is_out_of_flow())
        return is_document() ? parent : containing_block();
    if (is_floating())
        return &parent->float_context_owner();

    element* ancestor = parent;
    // Inline elements and rows are passed over: a table cell's position counts from the table, not
    // from its row.
    while (ancestor && (ancestor->is_inline() || ancestor->content_kind() == content_kind::row))
        ancestor = ancestor->parent;
    return ancestor;
}

element* element::placement_parent() {
    return is_popup() || is_out_of_flow() ? containing_block() : parent;
}

element* element::scroll_container(bool include_self) {
    // Climbs by coordinates rather than by the tree, so a positioned element skips clipping
    // ancestors that do not contain it.
    for (element* node = include_self ? this : coordinate_parent(); node; node = node->coordinate_parent()) {
        if (node->computed_style().clips() || node->is_popup())
            return node;
    }
    return document();
}

gfx::point element::position_in_document() {
    if (!parent || is_document())
        return {};
    // A popup's position is kept in view coordinates. At 300 in a document that lies at 100 it
    // gives 200, and `position_in_view()` adds the 100 again.
    if (is_popup())
        return document() ? position - document()->position_in_view() : position;
    if (computed_style().position == css::position::fixed)
        return position;

    element* outer = coordinate_parent();
    if (!outer)
        return {};
    // The offset goes through the outer element's scroll coordinates before the sum, then the
    // origin of its scroll area is added. Each level of the recursion does this for its own
    // scrolling.
    const gfx::point place =
        bounded_sum(outer->position_in_document(), outer->to_scroll_coordinates(offset_in_parent(*this)));
    return bounded_sum(place, outer->scroll_area_rect().origin());
}

gfx::point element::position_in_view() {
    view::document* root = document();
    // The test against `this` keeps a document that is its own `document()` from calling itself
    // without end.
    return root && root != this ? bounded_sum(root->position_in_view(), position_in_document())
                                : position_in_document();
}

gfx::point element::position_on_screen() {
    view::view* view = this->view();
    return view ? position_in_view() + view->client_origin() : position_in_view();
}

// A null ancestor asks for the offset from the top of the tree; the element itself gives zero.
gfx::point element::offset_in(const element* ancestor) {
    gfx::point offset;
    for (element* node = this; node != ancestor;) {
        offset = bounded_sum(offset, offset_in_parent(*node));
        node = node->coordinate_parent();
        // Leaves before the conversion below, so the ancestor's own scrolling is not applied to
        // the result.
        if (node == ancestor)
            break;
        if (!node || !node->parent) {
            // The way led past the ancestor, as that of a float or of inline content may.
            auto* passed = const_cast<element*>(ancestor);
            // Both offsets are taken from the top and subtracted: 70 for this element and 50 for
            // the ancestor leave 20. The inner call passes null and so cannot come back to this
            // branch with an ancestor to subtract.
            return passed && passed->parent ? offset - passed->to_scroll_coordinates(passed->offset_in(nullptr))
                                            : offset;
        }
        offset = node->to_scroll_coordinates(offset);
    }
    return offset;
}

gfx::rect element::scrollbar_client_rect_outer(view::view& view) {
    return grown(scrollbar_client_rect(view), padding);
}

bool element::scroll_into_view(view::view& view, element& descendant, bool to_top, scroll_mode mode) {
    return view::scroll_into_view(view, *this, descendant.border_box_in_view(), to_top, mode);
}

// Goes by what lies topmost: a point inside this element's boxes does not count where an element
// from elsewhere in the tree covers it.
bool element::covers_point(view::view& view, gfx::point point) {
    const element* topmost = view.element_at_point(point);
    return topmost && topmost->is_descendant_of(this, true);
}

// Positions follow the numeric keypad, with 7 at the top left and 3 at the bottom right. For 6, 5
// % 3 = 2 picks the right edge and 5 / 3 = 1 the middle row. Numbers outside 1 to 9 give the
// origin, not a point of the box.
gfx::point rect_anchor_point(const gfx::rect& box, int keypad_position) {
    if (keypad_position < 1 || keypad_position > 9)
        return {};
    const int columns[] = {box.left, box.center().x, box.right};
    const int rows[] = {box.bottom, box.center().y, box.top};
    return {columns[(keypad_position - 1) % 3], rows[(keypad_position - 1) / 3]};
}

} // namespace dom
