/*
 * Works out how far a scroll container must move to show an area, moves it, and repeats this
 * outwards through the containers around it. Positions are computed first, from the area and the
 * visible rectangle in the same view coordinates, and then handed to the view, which applies them,
 * repaints and refreshes the hover state. The view's own entry points flush pending updates before
 * they look up a container or pass on a scroll request.
 */
#include "view/view.h"

namespace view {
namespace {

bool scrolls(css::overflow overflow) {
    // Relies on the order of the enumerators: whatever is declared after `hidden` counts as
    // scrolling.
    return overflow > css::overflow::hidden;
}

/// How far `visible` must move to take in `wanted`. Where that cannot be whole, the preferred end is shown.
int distance_to_show(gfx::span wanted, gfx::span visible, bool prefers_last) {
    // At most 0, while `to_last` is at least 0. With 0..99 visible, 50..129 gives 0 and 30, so the
    // answer is 30. For -20..150 they are -20 and 51, and `prefers_last` picks 51 over -20.
    const int to_first = std::min(wanted.first - visible.first, 0);
    const int to_last = std::max(wanted.last - visible.last, 0);
    return (prefers_last ? to_last != 0 : to_first == 0) ? to_last : to_first;
}

int clamp_to_content(int position, gfx::span content, int page) {
    // The outer max must come last: content 0..49 with a page of 100 gives -50 as its furthest
    // position, which is raised to 0. Content 0..499 stops at 400.
    return std::max(std::min(position, content.last + 1 - page), content.first);
}

/// The scroll position of `container` at which `area` shows within `visible`.
gfx::point position_to_show(view& view, dom::element& container, const gfx::rect& area, const gfx::rect& visible,
                            bool to_top) {
    const dom::style_handle style = &container.computed_style(view);
    gfx::point position = container.scroll_position();
    if (!scrolls(style->overflow_x) && !scrolls(style->overflow_y))
        return position;

    // What is too large to show whole stays where it is once any of it shows.
    const dom::scroll_info info = container.scroll_info(view);
    const bool shows_in_part = area.overlaps(visible);
    if (scrolls(style->overflow_y)) {
        const bool is_too_tall = area.height() > visible.height();
        if (!is_too_tall || !shows_in_part)
            position.y +=
                to_top || is_too_tall ? area.top - visible.top : distance_to_show(area.rows(), visible.rows(), false);
        // Clamped even when nothing was added above, so a position outside the content is
        // corrected here too.
        position.y = clamp_to_content(position.y, info.extent.rows(), info.client.height);
    }
    if (scrolls(style->overflow_x)) {
        if (area.width() <= visible.width() || !shows_in_part)
            position.x += distance_to_show(area.columns(), visible.columns(), style->is_rtl());
        position.x = clamp_to_content(position.x, info.extent.columns(), info.client.width);
    }
    return position;
}

} // namespace

bool scroll_into_view(view& view, dom::element& container, const gfx::rect& area, bool to_top, dom::scroll_mode mode) {
    const tool::handle<dom::element> held = &container;
    const gfx::rect visible = container.scrollbar_client_rect(view) + container.position_in_view();
    // With `to_top` an area in full view may still have to move up to the top edge.
    if (!to_top && visible.contains(area))
        return false;

    const gfx::point before = container.scroll_position();
    const gfx::point wanted = position_to_show(view, container, area, visible, to_top);
    if (wanted != before)
        view.scroll_element_to(wanted, container, mode, false);

    dom::element* const outer = container.scroll_container(false);
    // The recursion ends here, at the outermost container or at one that its surroundings do not
    // scroll. True does not promise that anything moved.
    if (container.is_out_of_flow() || container.is_popup() || !outer || outer == &container) {
        view.flush(&container);
        return true;
    }
    // The area moves against the scroll: going from 0 to 30 takes rows 110..129 to 80..99. It is
    // cut to `visible`, as the outer container can show no more of it than this one does.
    return scroll_into_view(view, *outer, (area + (before - wanted)) & visible, false, mode);
}

bool view::scroll_to_element(dom::element& element, bool to_top, dom::scroll_mode mode) {
    const tool::handle<dom::element> held = &element;
    updates.flush(*this);
    if (element.is_out_of_flow())
        return true;
    dom::element* const container = element.scroll_container(false);
    return container && container->is_chain_visible() && container->scroll_into_view(*this, element, to_top, mode);
}

bool view::scroll_element_to(gfx::point position, dom::element& element, dom::scroll_mode mode, bool close_popups) {
    const tool::handle<dom::element> held = &element;
    const gfx::point before = element.scroll_position();
    element.scroll_to(position);
    // Read back, as the element may not have taken the position as given; repaint and result go by
    // the real change.
    const gfx::point after = element.scroll_position();
    if (after == before)
        return false;

    if (mode == dom::scroll_mode::refresh) {
        refresh_element_area(element);
    } else {
        if (close_popups)
            hide_popups_if([&](const popup_record& record) { return record.popup->is_inside(*this, &element, false); });
        // From 0 to 30 this passes -30, the way the content travels.
        scroll_window(before - after, element, mode == dom::scroll_mode::smooth);
    }
    note_pointer_mover();
    // Other content may now lie under a pointer that has not moved.
    rehover();
    return true;
}

bool view::scroll_action(int position, scroll_code code, bool vertical, dom::element* element) {
    scroll_event event(code, element, vertical, position);
    updates.flush(*this);
    // A null element ends the test here, with false.
    return element && element->own_window() && element->on_scroll_request(*this, event);
}

gfx::point view::scroll_position() {
    return document_ ? document_->scroll_position() : gfx::point{};
}

void view::set_scroll_position(gfx::point position) {
    if (document_)
        document_->scroll_to(position);
}

} // namespace view
