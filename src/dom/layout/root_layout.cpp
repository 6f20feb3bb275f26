// Laying out an element that no flow places: a document, or a popup.

#include "dom/element.h"

namespace dom {

void element::measure_and_place(view::view& view, gfx::size available) {
    used_width(view, available);
    layout_if_width_changed(view);
    relayout_and_place_window(view, height_for(view, available.height));
}

void element::layout_root(view::view& view, gfx::size available) {
    // A root fills the room that it is given, whatever its own style says.
    compute_box_edges(view, available);
    size.width = std::max(available.width - outer_edges().horizontal(), 0);
    layout_if_width_changed(view);
    const bool is_natural = available.height == 0;
    relayout_and_place_window(view, is_natural ? intrinsic_height(view) : available.height - outer_edges().vertical());
    set_outer_position({});
}

} // namespace dom
