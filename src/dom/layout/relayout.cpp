// Laying a changed element out where it stands, and finding how far up the tree the change reaches.

#include "dom/child_walks.h"
#include "dom/layout/box_sharing.h"
#include "dom/layout/float_context.h"
#include "dom/paint/child_index.h"
#include "view/view.h"

namespace dom {
namespace {

/// Computes the edges anew. Those that are shares keep what the parent gave them.
void recompute_edges(view::view& view, element& box) {
    const edges margin = box.margin, border = box.border, padding = box.padding;
    box.compute_box_edges(view, box.parent->size);
    const style& computed = box.computed_style(view);
    for (const side which : all_sides) {
        if (computed.margins[which].is_share())
            box.margin[which] = margin[which];
        if (computed.border_widths[which].is_share())
            box.border[which] = border[which];
        if (computed.paddings[which].is_share())
            box.padding[which] = padding[which];
    }
}

edges frame_around(const element& box) {
    return {{lead_of(box, horizontal_axis), lead_of(box, vertical_axis), trail_of(box, horizontal_axis),
             trail_of(box, vertical_axis)}};
}

bool differ(const std::optional<int>& before, const std::optional<int>& after) {
    return before && after && before != after;
}

bool widths_differ(const intrinsic_sizes& before, const intrinsic_sizes& after) {
    return differ(before.min_width, after.min_width) || differ(before.max_width, after.max_width);
}

/// The element that holds floats among which `box` is laid out, if any.
element* owner_of_floats_around(element& box) {
    element& owner = box.float_context_owner();
    return &owner != &box && owner.floats() && !owner.floats()->empty() ? &owner : nullptr;
}

/// Whether the element is sized by the line, table or flow around it, or has a style that may size it otherwise now.
bool is_passed_over(view::view& view, element& box) {
    const css::display kind = box.layout_display(view);
    if (kind == css::display::inline_ || kind == css::display::inline_block || box.is_text_block() ||
        box.content_kind() == content_kind::cell || box.has_flag(element_flags::box_restyled))
        return true;
    // A row asks for no height of its own, so it could never tell that its cells outgrew it: its table sizes it.
    if (box.content_kind() == content_kind::row)
        return true;
    return box.computed_style(view).total_share_weight() != 0;
}

bool is_popup_positioned(const element& box) {
    return box.has_flag(element_flags::popup_positioned);
}

/// Whether the element keeps its size whatever its content does.
bool contains_changes(view::view& view, element& box) {
    const style& computed = box.computed_style(view);
    return !computed.grows_x() && !computed.grows_y() && !computed.height_follows_content() &&
           !box.has_flag(element_flags::box_restyled);
}

/// Restyles the subtree and lays it out in the element's present width.
void lay_out_anew(view::view& view, element& box) {
    box.computed_style(view);
    box.drop_style(true);
    box.layout_if_width_changed(view);
}

void finish_at(view::view& view, element& box, gfx::size size) {
    box.size.width = size.width;
    box.relayout_and_place_window(view, size.height);
    box.update_scrollbars(view);
    view.refresh_element_area(box);
}

enum class absorption { absorbed, passed_on, outgrown };

absorption try_to_absorb(view::view& view, element& box) {
    const gfx::size size = box.size;
    const intrinsic_sizes before = box.intrinsic;
    lay_out_anew(view, box);

    const style_handle computed = &box.computed_style(view);
    if ((computed->width.is_min_intrinsic() && size.width != box.declared_min_width(view)) ||
        (computed->width.is_max_intrinsic() && size.width != box.preferred_width(view)))
        return absorption::passed_on;
    if (size.width < box.declared_min_width(view) || size.height < box.declared_min_height(view) ||
        (computed->height_follows_content() && size.height != box.height_in_container(view)))
        return absorption::outgrown;

    // The boxes around may follow this one's measures, or have taken in the margins of its children.
    const bool held_it_open =
        computed->grows_y() && before.height == size.height && differ(before.height, box.intrinsic.height);
    if (widths_differ(before, box.intrinsic) || held_it_open || box.margin_collapses(view, side::top) ||
        box.margin_collapses(view, side::bottom) || owner_of_floats_around(box))
        return absorption::passed_on;
    finish_at(view, box, size);
    return absorption::absorbed;
}

/// Climbs until an element absorbs the change. Otherwise answers where to look on for one that contains it, which is
/// null when only the whole document does.
std::optional<element*> absorb_upwards(view::view& view, element& changed) {
    for (element* box = &changed; box; box = box->parent) {
        if (is_popup_positioned(*box))
            return box;
        if (is_passed_over(view, *box))
            continue;
        if (contains_changes(view, *box))
            return box;
        if (!box->refit_in_place(view))
            continue;
        switch (try_to_absorb(view, *box)) {
        case absorption::absorbed: return {};
        case absorption::outgrown: return &changed;
        case absorption::passed_on: break;
        }
    }
    return nullptr;
}

/// Lays out the first element from `box` upwards that contains the change; false when there is none below the root.
bool lay_out_container(view::view& view, element* box) {
    for (; box && box->parent && box->document(); box = box->parent) {
        view.refresh_element_area(*box);
        if (is_popup_positioned(*box)) {
            view.relayout_popup(*box);
            view.refresh_element_area(*box);
            return true;
        }
        if (contains_changes(view, *box)) {
            const gfx::size size = box->size;
            lay_out_anew(view, *box);
            finish_at(view, *box, size);
            return true;
        }
    }
    return false;
}

} // namespace

bool element::relayout_in_place(view::view& view) {
    const auto self = keep_alive(*this);
    const box_change_scope moving;
    const gfx::size kept_size = size;
    const edges old_frame = frame_around(*this);
    const intrinsic_sizes before = intrinsic;

    drop_style(false);
    if (parent) {
        const gfx::point old_inset = (border + padding).top_left();
        recompute_edges(view, *this);
        position += (border + padding).top_left() - old_inset;
    }
    const bool was_among_floats = owner_of_floats_around(*this);
    layout(view);
    relayout_and_place_window(view, kept_size.height);
    size = kept_size;
    if (computed_style(view).clips())
        update_scrollbars(view);

    bool unchanged = !has_flag(element_flags::box_restyled) && frame_around(*this) == old_frame &&
                     !widths_differ(before, intrinsic) && !differ(before.height, intrinsic.height);
    set_flag(element_flags::box_restyled, false);

    // Floats are placed in document order, and all that follows them is laid out around them.
    if (was_among_floats || owner_of_floats_around(*this)) {
        const tool::handle<element> owner = &float_context_owner();
        for (element* node = this; node && node != owner; node = node->parent)
            node->reset_layout_sizes();
        unchanged = owner->relayout_in_place(view) && unchanged;
        view.refresh_element_area(*owner);
    }
    return unchanged;
}

bool element::refit_in_place(view::view& view) {
    if (!parent)
        return false;
    const style_handle computed = &computed_style(view);
    const bool has_room = size.width != 0 && size.height != 0;
    if (computed->takes_space() != has_room)
        return false;
    const css::flow flow = css::or_default(parent->computed_style(view).flow);
    if ((flow == css::flow::horizontal && computed->horizontal_share_weight() != 0) ||
        (flow == css::flow::vertical && computed->total_share_weight() != 0))
        return false;

    const gfx::point old_corner = border_box().origin();
    const edges old_frame = frame_around(*this);
    recompute_edges(view, *this);
    const edges frame = frame_around(*this);
    if (frame.horizontal() != old_frame.horizontal() || frame.vertical() != old_frame.vertical())
        return false;
    position += old_corner - border_box().origin();
    note_box_change();
    return true;
}

void element::update_layout(view::view& view, bool force) {
    const auto self = keep_alive(*this);
    const box_change_scope moving;
    if (view.layout_passes != 0) {
        reset_children_styles(true);
        resolve_subtree_styles(view);
        return;
    }

    {
        const view::layout_guard pass(view);
        computed_style(view);
        const float_context* const floats_around = float_context_owner().floats();
        std::optional<element*> from = this;
        if (!force && (!floats_around || floats_around->empty()))
            from = absorb_upwards(view, *this);
        if (!from || lay_out_container(view, *from))
            return;
    }

    if (const tool::handle<element> root = view.root_element()) {
        // Dropping styles stops at an element that has none.
        computed_style(view);
        root->drop_style(true);
        view.relayout();
        root->update_scrollbars(view);
    }
}

void element::restyle_unresolved_subtree(view::view& view) {
    if (!is_style_unresolved())
        return;
    const auto self = keep_alive(*this);
    const dom::style& computed = computed_style(view);
    const bool has_moved = computed.is_positioned() && computed.is_shown() && !refit_in_place(view);
    if (has_moved || !out_of_flow().empty())
        update_layout(view, false);
    else
        for_each_child_backwards(*this, [&](element& child) { child.restyle_unresolved_subtree(view); });
}

} // namespace dom
