#pragma once

#include "dom/fwd.h"
#include "gfx/geometry.h"

#include <memory>

namespace behavior {

/// What a scroll bar shows. The position runs from `min` to `max - page`.
struct scroll_values {
    int position = 0;
    int min = 0;
    int max = 100;
    int page = 10;
    int step = 1;
};

/// One scroll bar, drawn by the theme or by the style set that its element names.
class styled_scrollbar {
public:
    /// A bar that sticks to its end keeps its distance from the far end when its range changes.
    explicit styled_scrollbar(bool vertical, bool stick_to_end = false);

    const scroll_values& values() const { return values_; }
    int position() const { return values_.position; }
    void set_position(int position);
    void set_values(const scroll_values& values);

    /// Takes the part styles anew and invalidates the bar.
    void refresh(view::view& view, dom::element& owner);
    void paint(view::view& view, dom::element& owner, gfx::graphics& surface, const gfx::rect& area);
    bool on_mouse(view::view& view, dom::element& owner, view::mouse_event& event);

private:
    scroll_values values_;
};

/// The two scroll bars of a block, and its scroll position along an axis that has none.
struct scrollbar_pair {
    std::unique_ptr<styled_scrollbar> vertical, horizontal;
    gfx::point offset;
    bool laid_out = false; ///< Cleared by the owner whenever it makes, changes or deletes a bar.
};

} // namespace behavior
