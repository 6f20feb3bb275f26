/*
 * Finds the children of a block that may meet an area without testing them all. Building an index
 * splits the children into an ordered run, whose start edges do not decrease along one axis, and a
 * rest that goes into each answer. A query bisects the run and merges the rest back in, so the
 * answer keeps the order of the children. A counter shared by all blocks tells when an index is
 * out of date.
 */
#include "dom/paint/child_index.h"

#include "dom/block.h"
#include "dom/layout/flow_layout.h"

#include <algorithm>
#include <atomic>

namespace dom {
namespace {

std::atomic<std::uint64_t> box_changes{0};

/// Whether a hit or a paint of the child may reach beyond its own boxes, or its place may move without a new layout.
bool strays(view::view& view, element& child) {
    return child.computed_style(view).is_positioned() || !child.out_of_flow().empty() ||
           child.margin.overhang() != edges{} || (child.as_text_block() && child.is_inline());
}

/// All that painting and hit tests look at, in the parent's content coordinates.
gfx::rect extent_in_parent(element& child) {
    return (child.margin_box() | child.ink_box() | child.hit_box()) + child.position;
}

} // namespace

void note_box_change() {
    box_changes.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t box_change_count() {
    return box_changes.load(std::memory_order_relaxed);
}

// The count is read before any child is measured, so a change during the measuring leaves the
// index out of date at once.
child_index::child_index(view::view& view, block& parent) : made_at_(box_change_count()) {
    children_ = stack(view, parent, true);
    // Columns are tried only when the rest exceeds an eighth of the run: with 80 in order, 10
    // others are accepted and 11 are not.
    if (children_.others.size() > children_.ordered.size() / 8) {
        stacking across = stack(view, parent, false);
        if (across.others.size() < children_.others.size()) {
            children_ = std::move(across);
            vertical_ = false;
        }
    }
}

child_index::stacking child_index::stack(view::view& view, block& parent, bool vertical) {
    stacking found;
    const int count = parent.children.size();
    found.ordered.reserve(count);
    found.starts.reserve(count);
    found.reach.reserve(count);
    for (int i = 0; i < count; ++i) {
        element* const child = parent.children[i];
        if (!child)
            continue;
        const flow_role role = role_in_flow(view, parent, *child);
        if (role == flow_role::absent)
            continue;
        if (role != flow_role::in_flow || strays(view, *child)) {
            found.others.push_back(i);
            continue;
        }
        // A child without a box is neither painted nor hit where it stands.
        const gfx::rect box = extent_in_parent(*child);
        if (box.empty())
            continue;
        const gfx::span extent = vertical ? box.rows() : box.columns();
        // Bisection needs ascending starts. Of the starts 0, 20, 10 and 40, the 10 goes to the
        // rest.
        if (!found.starts.empty() && extent.first < found.starts.back()) {
            found.others.push_back(i);
            continue;
        }
        found.ordered.push_back(i);
        found.starts.push_back(extent.first);
        // The running maximum keeps this list ascending too: 0 to 99 followed by 20 to 39 gives 99
        // and 99.
        found.reach.push_back(found.reach.empty() ? extent.last : std::max(found.reach.back(), extent.last));
    }
    return found;
}

void child_index::children_meeting(const gfx::rect& area, std::vector<int>& found) const {
    found.clear();
    const gfx::span band = vertical_ ? area.rows() : area.columns();
    const auto& [ordered, starts, reach, others] = children_;
    std::size_t first = 0, end = 0;
    if (!band.empty()) {
        // With starts 0, 20, 40 and reaches 19, 39, 59, a band of 25 to 30 gives first 1 and end
        // 2, so only the second child.
        first = std::ranges::partition_point(reach, [&](int last) { return last < band.first; }) - reach.begin();
        end = std::ranges::partition_point(starts, [&](int start) { return start <= band.last; }) - starts.begin();
    }
    first = std::min(first, end);
    found.reserve(end - first + others.size());
    std::merge(ordered.begin() + static_cast<std::ptrdiff_t>(first), ordered.begin() + static_cast<std::ptrdiff_t>(end),
               others.begin(), others.end(), std::back_inserter(found));
}

} // namespace dom
