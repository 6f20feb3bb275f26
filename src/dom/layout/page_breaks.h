#pragma once

#include "dom/style.h"
#include "gfx/geometry.h"

#include <optional>

namespace dom {

/// The rows of a box in page coordinates: its first row and the row after its last. A break falls at their edges, so
/// that a border or padding goes with the content that it frames.
struct box_rows {
    int first = 0;
    int end = 0;

    /// Whether the box is no taller than the page window, whose last row is where the next page begins.
    bool fits(gfx::span page) const { return end - first <= page.last - page.first; }
    /// Whether the box starts below the page's top and goes on onto the next page.
    bool crosses_foot(gfx::span page) const { return first > page.first && end > page.last; }
};

/// What a box asks of the pages around and inside it: for each, the percentage of the page that must be filled
/// before the break is taken, "always" 0 and "avoid" 100; a negative value asks for nothing.
struct page_break_request {
    int before = css::page_break_auto;
    int after = css::page_break_auto;
    int inside = css::page_break_auto;

    static page_break_request of(const style& computed) {
        return {computed.page_break_before, computed.page_break_after, computed.page_break_inside};
    }

    /// Takes in what `other` asks too: the more eager break on either side, and avoidance inside.
    void join(const page_break_request& other);
};

/// The row at which a box's own request breaks the page, if it does. `offset` is where its parent's content starts.
std::optional<int> declared_page_break(const page_break_request& asked, box_rows box, int offset, gfx::span page);

} // namespace dom
