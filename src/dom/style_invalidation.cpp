// Marking styles and layout as stale. Nothing here computes either.

#include "dom/child_walks.h"
#include "view/view.h"

namespace dom {
namespace {

/// The children, from `last` down, that are restyled with their parent: all but the popup-positioned ones.
template <typename Visitor>
void for_each_dependent_child(element& parent, Visitor visit, int last = INT_MAX) {
    const auto visit_dependent = [&](element& child) {
        if (!child.has_flag(element_flags::popup_positioned))
            visit(child);
    };
    for_each_child_backwards(parent, visit_dependent, last);
}

/// Floats belong to their context's owner, which places all of them anew.
void drop_child_styles(element& parent, bool deep, int last = INT_MAX) {
    if (deep || parent.floats())
        for_each_dependent_child(
            parent, [&](element& child) { child.drop_style(deep); }, last);
}

} // namespace

// An element that is already unresolved ends the descent, so nothing below it is visited. Without
// `deep`, children are dropped only where this element has floats, and each child makes that test
// again for its own.
void element::drop_style(bool deep) {
    if (is_style_unresolved())
        return;
    forget_style();
    reset_layout_sizes();
    if (deep)
        element::reset_intrinsic_sizes();
    drop_child_styles(*this, deep);
}

void element::reset_style_deep() {
    forget_style();
    last_layout = {};
    element::reset_intrinsic_sizes();
    for_each_child(*this, [](element& child) { child.reset_style_deep(); });
}

// Unlike `drop_style`, this keeps the element's own layout sizes. With `last_index` 3, children
// after the fourth keep their styles.
void element::reset_children_styles(bool deep, int last_index) {
    if (is_style_unresolved())
        return;
    forget_style();
    drop_child_styles(*this, deep, last_index);
}

// Unresolved elements do not stop this descent. The previous style becomes the one held after
// forgetting, so the next `sync_style_behaviors` compares with that and not with the last computed
// record.
void element::reset_style_and_previous(bool deep) {
    forget_style();
    retired_style_ = set_previous_style(style_);
    if (deep || floats())
        for_each_dependent_child(*this, [&](element& child) { child.reset_style_and_previous(deep); });
}

void element::content_changed() {
    for (element* node = this; node && !node->is_style_unresolved(); node = node->parent) {
        // Read before the drop, because `drop_style` forgets the held record. The climb ends after
        // the first element with an overflow on either axis, which is itself still dropped.
        const bool has_overflow = node->held_style().max_overflow() > css::overflow::none;
        node->drop_style(true);
        if (has_overflow)
            break;
    }
}

void element::reset_style(view::view& view, bool force) {
    if (force || is_style_unresolved()) {
        forget_style();
        relayout_in_place(view);
    }
    view.refresh_element_area(*this);
    if (out_of_flow_list* list = out_of_flow_if_any())
        list->reset_styles(view);
}

// Goes down through resolved elements and lays out the first unresolved one on each path, without
// descending further itself.
void element::relayout_unresolved(view::view& view) {
    if (is_style_unresolved()) {
        relayout_in_place(view);
        view.refresh_element_area(*this);
    } else {
        for_each_dependent_child(*this, [&](element& child) { child.relayout_unresolved(view); });
    }
}

} // namespace dom
