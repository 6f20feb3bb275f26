/*
 * Places up to two scroll bars along the edges of their owner and hands painting and mouse events
 * on to them. The areas that `layout` sets are what the rest reads, so `paint` and `on_mouse` lay
 * out first while `laid_out` is unset, and `client_rect` does so at each call. `scroll_area_rect`
 * takes the areas as they stand.
 */
#include "dom/behavior/styled_scrollbar.h"

#include "dom/element.h"
#include "gfx/graphics.h"

namespace behavior {

int scrollbar_pair::vertical_width(view::view& view, dom::element& owner) const {
    const auto bar = vertical;
    return bar ? bar->thickness(view, owner) : 0;
}

int scrollbar_pair::horizontal_height(view::view& view, dom::element& owner) const {
    const auto bar = horizontal;
    return bar ? bar->thickness(view, owner) : 0;
}

void scrollbar_pair::layout(view::view& view, dom::element& owner) {
    laid_out = true;
    if (!vertical && !horizontal)
        return;

    const bool is_rtl = owner.computed_style(view).is_rtl();
    const auto [last_column, last_row] = gfx::rect(owner.size).corner();
    // Spans include both ends, and a missing bar counts as 1 thick so that the other reaches the
    // edge. In a left-to-right owner of 100 by 80 with bars 16 thick, `column` is 84 and `row` 64:
    // the vertical bar takes columns 84 to 99 and rows 0 to 64. Without a horizontal bar, `row` is
    // 79.
    const int width = vertical ? vertical_width(view, owner) : 1;
    const int row = last_row + 1 - (horizontal ? horizontal_height(view, owner) : 1);
    const int column = is_rtl ? width - 1 : last_column + 1 - width;
    const gfx::span left{0, column}, right{column, last_column};
    if (vertical) {
        vertical->set_area(gfx::rect::from_spans(is_rtl ? left : right, {0, row}));
        vertical->layout_parts(view, owner);
    }
    if (horizontal) {
        horizontal->set_area(gfx::rect::from_spans(is_rtl ? right : left, {row, last_row}));
        horizontal->layout_parts(view, owner);
    }
}

void scrollbar_pair::refresh(view::view& view, dom::element& owner) const {
    for (const auto& bar : {vertical, horizontal}) {
        if (bar)
            bar->refresh(view, owner);
    }
}

void scrollbar_pair::paint(gfx::graphics& surface, view::view& view, dom::element& owner, gfx::point origin,
                           bool paint_horizontal, bool paint_vertical) {
    if (!laid_out)
        layout(view, owner);
    for (const auto& bar : {paint_vertical ? vertical : nullptr, paint_horizontal ? horizontal : nullptr}) {
        if (bar && (bar->area() + origin).overlaps(surface.clip_box()))
            bar->paint(view, owner, surface, bar->area() + origin);
    }
}

bool scrollbar_pair::on_mouse(view::view& view, dom::element& owner, view::mouse_event& event) {
    if (!laid_out)
        layout(view, owner);
    for (const auto& bar : {vertical, horizontal}) {
        if (bar && bar->on_mouse(view, owner, event))
            return true;
    }
    return false;
}

gfx::rect scrollbar_pair::client_rect(view::view& view, dom::element& owner, bool with_padding) {
    layout(view, owner);
    return scroll_area_rect(owner, with_padding);
}

gfx::rect scrollbar_pair::scroll_area_rect(dom::element& owner, bool with_padding) const {
    // Padding widens the area first. A side with a bar is then set to end just before that bar, so
    // padding has no effect there.
    gfx::rect area = dom::grown(gfx::rect(owner.size), with_padding ? owner.padding : dom::edges());
    const bool is_rtl = vertical && owner.computed_style().is_rtl();
    if (vertical && is_rtl)
        area.left = vertical->area().right + 1;
    else if (vertical)
        area.right = vertical->area().left - 1;
    if (horizontal)
        area.bottom = horizontal->area().top - 1;
    return area;
}

} // namespace behavior
