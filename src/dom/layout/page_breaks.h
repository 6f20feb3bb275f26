#pragma once

#include "dom/element.h"
#include "dom/style.h"
#include "gfx/geometry.h"

#include <optional>

namespace dom {

/// The rows of a box in page coordinates: its first row and the row after its last. A break falls at their edges, so
/// that a border or padding goes with the content that it frames.
struct box_rows {
    int first = 0;
    int end = 0;

    /// Whether the box is no taller than a page.
    bool fits(int page_height) const { return end - first <= page_height; }
    /// Whether the box starts below the page's top and goes on past the row where the next page would begin.
    bool crosses_foot(gfx::span page) const { return first > page.first && end > page.last; }
};

/// The rows of a child's border box, whose content starts at `content_top`.
box_rows border_box_rows(const element& child, int content_top);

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

/// The row at which a box's own request breaks the page, if it does. `offset` is where its parent's content starts;
/// percentages are of `page_height`.
std::optional<int> declared_page_break(const page_break_request& asked, box_rows box, int offset, gfx::span page,
                                       int page_height);

/// Where the page that starts at `page.first` and holds `page_height` rows ends, for `root`, whose content starts at
/// `offset`: the row that the next page begins with, `page.last` when nothing asks for another. The break is searched
/// again above each row that something moved it to, until no picture, line or box that fits on a page crosses it;
/// when no row short of the page's top does so within a bound of searches, the first row found is taken.
int settled_page_break(view::view& view, element& root, int offset, gfx::span page, int page_height);

} // namespace dom
