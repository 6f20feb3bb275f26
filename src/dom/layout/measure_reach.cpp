// Which measures a restyle may change.

#include "dom/layout/measure_reach.h"

#include "dom/element.h"
#include "dom/style_fields.h"
#include "view/view.h"

#include <cstdint>
#include <vector>

namespace dom {
namespace {

/// A percentage or a share takes its pixels from a height above the box; a calc() program may read any size at all.
bool may_take_height_from_above(const css::length& length) {
    return length.is_percent() || length.is_share() || length.is_calc();
}

/// Whether the box's own layout, or the part that its parent's pass gives it, may read a height that a box above it
/// decides.
bool follows_heights_above(view::view& view, element& box) {
    const style_handle computed = &box.computed_style(view);
    if (computed->is_positioned() || computed->clips() || box.has_state(element_state::popup) ||
        !box.behaviors().empty())
        return true;
    for (const css::length* length : {&computed->height, &computed->min_height, &computed->max_height, &computed->top,
                                      &computed->bottom, &computed->border_spacing}) {
        if (may_take_height_from_above(*length))
            return true;
    }
    for (const side which : {side::top, side::bottom}) {
        if (may_take_height_from_above(computed->margins[which]) ||
            may_take_height_from_above(computed->paddings[which]) ||
            may_take_height_from_above(computed->border_widths[which]))
            return true;
    }
    for (const css::length* length :
         {&computed->width, &computed->min_width, &computed->max_width, &computed->left, &computed->right}) {
        if (length->is_calc())
            return true;
    }
    for (const side which : {side::left, side::right}) {
        if (computed->margins[which].is_calc() || computed->paddings[which].is_calc() ||
            computed->border_widths[which].is_calc())
            return true;
    }
    return false;
}

/// Whether any length of the style is a calc() program. Such a program reads the sizes of the box's parent as they
/// stand while the parent's pass is under way, and those follow what every child of that parent has measured.
bool has_calc_length(const style& computed) {
    bool found = false;
    const auto test = [&](field_traits, const auto& value) {
        if constexpr (requires { value.is_calc(); })
            found = found || value.is_calc();
    };
    for_each_field(style_groups::all, test, computed);
    return found;
}

} // namespace

void forget_measures_that_may_change(view::view& view, element& top) {
    // Each box after its parent, with the index of that; then from the last, so that each box is forgotten once,
    // after all of its descendants. `top` is not among those forgotten.
    struct entry {
        element* box;
        std::size_t parent;
        bool is_reached = false;
        bool is_below_calc = false; ///< Its parent, or a box around that, holds a child with a calc() length.
    };
    constexpr std::size_t none = SIZE_MAX;
    std::vector<entry> boxes{{&top, none}};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (const auto& child : boxes[i].box->children) {
            // The popups of `top` are laid out apart.
            if (child && (i != 0 || !child->has_flag(element_flags::popup_positioned)))
                boxes.push_back({&*child, i});
        }
    }
    // What a calc() program reads is measured anew with all that it follows: the whole content of its parent.
    std::vector<bool> holds_calc(boxes.size(), false);
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        const element& box = *boxes[i].box;
        if (!box.is_style_unresolved() && has_calc_length(box.held_style()))
            holds_calc[boxes[i].parent] = true;
    }
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        const std::size_t parent = boxes[i].parent;
        boxes[i].is_below_calc = holds_calc[parent] || boxes[parent].is_below_calc;
    }
    for (std::size_t i = boxes.size(); i-- > 1;) {
        entry& at = boxes[i];
        // Nothing here resolves a style that the layout would not.
        const bool may_change = at.is_reached || at.is_below_calc || at.box->is_style_unresolved() ||
                                at.box->needs_measure() || follows_heights_above(view, *at.box);
        if (!may_change)
            continue;
        at.box->reset_layout_sizes();
        at.box->reset_intrinsic_sizes();
        boxes[at.parent].is_reached = true;
    }
}

} // namespace dom
