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

std::optional<int> declared_page_break(const page_break_request& asked, box_rows box, int offset, gfx::span page) {
    const int page_height = std::max(page.length(), 0);
    const auto breaks_at = [&](int row, int percentage) {
        return percentage >= 0 && row - page.first > std::int64_t{page_height} * percentage / 100;
    };
    if (box.first != offset && breaks_at(box.first, asked.before))
        return box.first;
    if (box.end <= page.last && breaks_at(box.end, asked.after))
        return box.end;
    if (box.crosses_foot(page) && box.fits(page) && asked.inside == css::page_break_avoid)
        return box.first;
    return {};
}

} // namespace dom
