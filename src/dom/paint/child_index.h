#pragma once

// Which children of a block lie in a part of it, found by bisection where layout stacked them in order.

#include "gfx/geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace view {
class view;
}

namespace dom {

class block;
class element;

/// Counts the changes that may move or resize a box or change a list of children anywhere. An index of children holds
/// only while the count stays what it was when the index was made.
void note_box_change();
std::uint64_t box_change_count();

/// Notes a change as a layout starts and again as it ends, so that no index made in between outlives it.
class box_change_scope {
public:
    box_change_scope() { note_box_change(); }
    ~box_change_scope() { note_box_change(); }
    box_change_scope(const box_change_scope&) = delete;
    box_change_scope& operator=(const box_change_scope&) = delete;
};

/// The children of one element in the order of their boxes along one axis. Those that layout did not stack in order,
/// and those that may paint or be hit outside their place (positioned and shifted children, negative margins, children
/// with positioned descendants), are kept apart and always offered.
class child_index {
public:
    /// From this many children on, an element keeps an index of them.
    static constexpr int smallest_indexed = 32;

    child_index(view::view& view, block& parent);

    bool is_current() const { return made_at_ == box_change_count(); }

    /// The indexes of the children whose boxes may meet `area` (in the parent's content coordinates), ascending.
    void children_meeting(const gfx::rect& area, std::vector<int>& found) const;

private:
    struct stacking {
        std::vector<int> ordered; ///< Child indexes, ascending, whose boxes start in order along the axis.
        std::vector<int> starts;  ///< Where each of them starts.
        std::vector<int> reach;   ///< The farthest that any of them up to this one reaches.
        std::vector<int> others;  ///< The rest, ascending.
    };

    static stacking stack(view::view& view, block& parent, bool vertical);

    std::uint64_t made_at_;
    bool vertical_ = true;
    stacking children_;
};

} // namespace dom
