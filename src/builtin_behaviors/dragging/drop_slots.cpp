#include "builtin_behaviors/dragging/drop_slots.h"

#include "view/view.h"

#include <cmath>

namespace behavior {
namespace {

/// How much more a vertical distance counts where the children stand in rows.
constexpr double row_weight = 100;

gfx::point content_origin(dom::element& target) {
    return target.position_in_view() - target.scroll_position();
}

/// Smaller is nearer: minus the area of an overlap, or else the distance between the centres.
double remoteness(const gfx::rect& a, const gfx::rect& b, bool in_rows) {
    if (const gfx::rect overlap = a & b; !overlap.empty())
        return -static_cast<double>(overlap.width()) * overlap.height();
    const gfx::point apart = a.center() - b.center();
    return std::floor(std::hypot(apart.x, apart.y * (in_rows ? row_weight : 1)));
}

} // namespace

std::optional<int> drop_slots::nearest(view::view& view, dom::element& target, dom::element& placeholder,
                                       const gfx::rect& ghost_box) {
    const int other_children = target.child_count() - (placeholder.parent == &target);
    if (slots_.empty() || measured_width_ != target.width() || measured_children_ != other_children) {
        measure(view, target, placeholder);
        measured_width_ = target.width();
        measured_children_ = other_children;
    }
    if (slots_.empty())
        return std::nullopt;

    const css::flow flow = css::or_default(target.computed_style(view).flow);
    const bool in_rows = flow != css::flow::vertical && flow != css::flow::v_flow;
    const gfx::rect aim = ghost_box - content_origin(target);
    return std::ranges::min_element(slots_, {}, [&](const slot& place) { return remoteness(place.box, aim, in_rows); })
        ->position;
}

void drop_slots::measure(view::view& view, dom::element& target, dom::element& placeholder) {
    if (placeholder.parent)
        dom::element::detach(&placeholder);

    std::vector<int> positions;
    for (const auto& child : target.children) {
        if (child)
            positions.push_back(target.index_of_child(*child));
    }
    positions.push_back(target.last_position() + 1);

    slots_.clear();
    for (const int position : positions) {
        if (!dom::element::insert_child(&target, position, &placeholder))
            break;
        target.relayout_in_place(view);
        slots_.push_back({position, placeholder.content_box_in_view() - content_origin(target)});
        dom::element::detach(&placeholder);
    }
}

} // namespace behavior
