#include "dom/layout/page_breaks.h"

namespace dom {
namespace {

/// The value of two requests for one break that asks for the break sooner: the smaller one that asks at all.
int eager(int a, int b) {
    if (a < 0)
        return b;
    return b < 0 ? a : std::min(a, b);
}

} // namespace

void page_break_request::join(const page_break_request& other) {
    before = eager(before, other.before);
    after = eager(after, other.after);
    inside = std::max(inside, other.inside);
}

box_rows border_box_rows(const element& child, int content_top) {
    return {content_top - child.border.top - child.padding.top,
            content_top + child.size.height + child.padding.bottom + child.border.bottom};
}

std::optional<int> declared_page_break(const page_break_request& asked, box_rows box, int offset, gfx::span page,
                                       int page_height) {
    page_height = std::max(page_height, 0);
    const auto breaks_at = [&](int row, int percentage) {
        return percentage >= 0 && row - page.first > std::int64_t{page_height} * percentage / 100;
    };
    if (box.first != offset && breaks_at(box.first, asked.before))
        return box.first;
    if (box.end <= page.last && breaks_at(box.end, asked.after))
        return box.end;
    if (box.crosses_foot(page) && box.fits(page_height) && asked.inside == css::page_break_avoid)
        return box.first;
    return {};
}

int settled_page_break(view::view& view, element& root, int offset, gfx::span page, int page_height) {
    const auto break_above = [&](int foot) {
        gfx::span cut{foot, foot};
        root.find_page_break(view, offset, {page.first, foot}, cut, page_height);
        return cut.first;
    };
    // A break at the page's top would repeat for ever.
    const int first = break_above(page.last);
    if (first >= page.last || first <= page.first)
        return page.last;
    // Moving the break up can make it cross other boxes: search again above each, for a row that crosses none. Boxes
    // that overlap in a chain down the page (lines of different heights side by side, pictures at staggered heights)
    // can leave no such row; then what crosses the first break is cut there, as a box taller than a page is, rather
    // than leaving the page all but empty.
    constexpr int max_searches = 32;
    for (int foot = first, search = 1; search < max_searches; ++search) {
        const int next = break_above(foot);
        if (next >= foot)
            return foot;
        if (next <= page.first)
            break;
        foot = next;
    }
    return first;
}

} // namespace dom
