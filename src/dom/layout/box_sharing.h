#pragma once

// Sharing a length among the parts of one box along one axis.

#include "dom/element.h"
#include "dom/layout/axis.h"

namespace dom {

/// What the content of a box asks for. A maximum of 0 is none.
struct content_claim {
    int min = 0;
    int max = 0;
    int share = 0;
};

struct box_shares {
    int before = 0, content = 0, after = 0;
    int remaining = 0; ///< The space that was not given out.
    bool has_weights = false;
};

/// Shares `space` among what lies `before` the box, its borders and paddings, its content and what lies `after` it.
/// The borders and paddings are written to the box; those that are no shares keep their widths.
box_shares share_box(view::view& view, element& box, const axis& along, int space, spacing before,
                     content_claim content, spacing after);

/// As `share_box`, between the box's own margins, which are written too.
box_shares share_margin_box(view::view& view, element& box, const axis& along, int space, content_claim content);

/// The sum of the share weights of the borders and paddings.
int frame_weight(view::view& view, element& box, const axis& along);

/// From the content box to the box that is placed: border and padding, and a negative margin as far as it reaches.
/// Before the content such a margin takes room away, and after it, it adds room.
int lead_of(const element& box, const axis& along);
int trail_of(const element& box, const axis& along);

inline int frame_of(const element& box, const axis& along) {
    return lead_of(box, along) + trail_of(box, along);
}

} // namespace dom
