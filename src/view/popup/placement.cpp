#include "view/popup/placement.h"

#include "dom/element.h"
#include "view/document.h"
#include "view/view.h"

namespace view {
namespace {

constexpr unsigned keypad_mask = 0xF;
constexpr int popup_point_shift = 16;

constexpr std::pair<unsigned, unsigned> opposite_codes[] = {
    {placement::below, placement::above},
    {placement::middle_left, placement::middle_right},
    {placement::to_left, placement::to_right},
};

int popup_point_of(unsigned code) {
    return static_cast<int>(code >> popup_point_shift & keypad_mask);
}

} // namespace

std::optional<gfx::rect> popup_bounds(view& view, dom::element& popup) {
    const document* const page = popup.document();
    if (!page || !page->parent || page->page_origin().is_local())
        return std::nullopt;
    gfx::rect bounds(view.size());
    for (const document* inner = page; inner && inner->parent; inner = inner->parent->document())
        bounds &= inner->parent->content_box_in_view();
    return bounds;
}

std::optional<gfx::rect> place_popup(const popup_geometry& geometry, unsigned code) {
    const gfx::rect& anchor = geometry.anchor;
    const dom::edges& margin = geometry.margin;
    const auto align = [&](unsigned popup_point, gfx::point point) {
        return dom::rect_align_to_point(gfx::rect(geometry.size), static_cast<int>(popup_point), point);
    };
    if (const int popup_point = popup_point_of(code))
        return align(popup_point, dom::rect_anchor_point(grown(anchor, margin), static_cast<int>(code & keypad_mask)));

    using namespace placement;
    const int middle = anchor.center().y;
    const bool rtl = geometry.is_anchor_rtl;
    const int start_edge = rtl ? anchor.right : anchor.left;
    switch (code) {
    case below: return align(rtl ? top_right : top_left, {start_edge, anchor.bottom + margin.top});
    case above: return align(rtl ? bottom_right : bottom_left, {start_edge, anchor.top - margin.bottom});
    case to_left: return align(top_right, {anchor.left + margin.left, anchor.top});
    case to_right: return align(top_left, {anchor.right - margin.right, anchor.top});
    case middle_left: return align(code, {anchor.left + margin.left, middle});
    case middle_right: return align(code, {anchor.right - margin.right, middle});
    case bottom_left: return align(code, {anchor.left - margin.right, anchor.bottom - margin.bottom});
    case bottom_right: return align(code, anchor.corner() + margin.top_left());
    case center: return align(code, anchor.center() + margin.top_left());
    case top_left: return align(code, {anchor.left - margin.right, anchor.top - margin.top});
    case top_right: return align(code, {anchor.right + margin.left, anchor.top + margin.top});
    default: return {};
    }
}

bool is_fitted_to_screen(unsigned code) {
    return popup_point_of(code) != 0 || opposite_placement(code);
}

std::optional<unsigned> opposite_placement(unsigned code) {
    for (const auto& [one, other] : opposite_codes) {
        if (code == one || code == other)
            return code == one ? other : one;
    }
    return {};
}

} // namespace view

gfx::rect dom::rect_align_to_point(const gfx::rect& box, int keypad_position, gfx::point point) {
    if (keypad_position < 1 || keypad_position > 9)
        return box;
    const int columns[] = {0, (box.width() + 1) / 2, box.width() - 1};
    const int rows[] = {box.height() - 1, (box.height() + 1) / 2, 0};
    gfx::point offset{columns[(keypad_position - 1) % 3], rows[(keypad_position - 1) / 3]};

    // The bottom right corner alone ends just before the point, not on it.
    if (keypad_position == view::placement::bottom_right)
        offset += {1, 1};
    return box.moved_to(point - offset);
}
