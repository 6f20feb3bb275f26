#pragma once

#include "dom/element.h"

#include <optional>
#include <vector>

namespace behavior {

/// The places among a drop target's children where a dragged element could stand, each with the box that it would get.
/// Finding them lays the target out once for each, so they are kept while the target stays as it is.
class drop_slots {
public:
    /// The position in `target` at which `placeholder` would come nearest to `ghost_box`, a rectangle of the view.
    /// Positions are counted without the placeholder, which may be left out of the tree. Nothing when the target
    /// cannot hold it.
    std::optional<int> nearest(view::view& view, dom::element& target, dom::element& placeholder,
                               const gfx::rect& ghost_box);

    void forget() { slots_.clear(); }

private:
    struct slot {
        int position;
        gfx::rect box; ///< In the target's content coordinates.
    };

    void measure(view::view& view, dom::element& target, dom::element& placeholder);

    std::vector<slot> slots_;
    int measured_width_ = 0;
    int measured_children_ = 0;
};

} // namespace behavior
