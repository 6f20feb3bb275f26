// Showing a change of a scroll position by moving the pixels that stay in sight.

#include "gfx/bitmap_graphics.h"
#include "view/host/host_view.h"
#include "view/host/smooth_scroll.h"
#include "view/host/window_painting.h"
#include "view/host/window_queries.h"

namespace view {
namespace {

/// Whether the element's pixels are its own: no ancestor blends them, and nothing that is positioned lies over them.
bool shows_unobstructed(view& view, dom::element& element, const gfx::rect& area) {
    const auto obstructs = [&](const tool::handle<dom::element>& box) {
        return box->view() == &view && !box->own_window() && !element.is_descendant_of(box, true) &&
               box->is_chain_visible() && box->ink_box_in_view().overlaps(area);
    };
    for (dom::element* node = &element;; node = node->parent) {
        if (node->computed_style(view).used_opacity() != css::opacity_opaque ||
            (node != &element && std::ranges::any_of(node->out_of_flow().entries(), obstructs)))
            return false;
        if (node->own_window() || !node->parent)
            return true;
    }
}

/// One scroll of an element that has no window to itself. The element has its new position already.
class element_scroll {
public:
    element_scroll(view& view, dom::element& element, gfx::point delta)
        : view_(view), element_(element), delta_(delta), window_(window_showing(element)),
          end_(element.scroll_position()) {}

    void by_blit() {
        const gfx::rect area = in_view(element_.scroll_client_rect_at(view_));
        const bool keeps_pixels = std::abs(delta_.x) < area.width() && std::abs(delta_.y) < area.height();
        if (!keeps_pixels || !window_.handle || is_self_drawn(window_.handle) || !element_.is_opaque(view_) ||
            !shows_unobstructed(view_, element_, area)) {
            view_.refresh_element_area(element_);
            view_.flush(&element_);
            return;
        }

        paint_what_is_pending();
        const RECT moved = gfx::to_win32(area - window_.origin);
        ScrollWindowEx(window_.handle, delta_.x, delta_.y, &moved, &moved, nullptr, nullptr, SW_INVALIDATE);
        UpdateWindow(window_.handle);
        paint_around(area);
    }

    void smoothly() {
        const gfx::rect area = in_view(element_.scrollbar_client_rect(view_));
        const auto frame = gfx::ddb_bitmap::create_compatible(area.size());
        const bool can_show = window_.handle && IsWindowVisible(window_.handle) && !is_self_drawn(window_.handle);
        if (!can_show || area.empty() || !frame->hbitmap() || !window_.owner.covers_border_box(view_)) {
            by_blit();
            return;
        }

        constexpr unsigned pauses_per_double_click_time = 320;
        constexpr int fast_frames = 20;
        const DWORD pause = std::max(GetDoubleClickTime() / pauses_per_double_click_time, 1u);
        smooth_scroll_axis columns(delta_.x, area.width()), rows(delta_.y, area.height());
        for (int index = 0; window_.owner.own_window() == window_.handle; ++index) {
            element_.scroll_to(end_ + gfx::point{columns.remaining(), rows.remaining()});
            show_frame(*frame, area);
            if (columns.remaining() == 0 && rows.remaining() == 0)
                break;
            columns.advance();
            rows.advance();
            Sleep(index < fast_frames ? pause : 2 * pause);
        }
        element_.scroll_to(end_);
        paint_around(area);
    }

private:
    /// The part of an area of the element that its scrolling ancestors let show.
    gfx::rect in_view(const gfx::rect& area) const {
        gfx::rect shown = area + element_.position_in_view();
        for (dom::element* box = &element_; !box->own_window() && box->parent;) {
            box = box->scroll_container(false);
            if (!box)
                break;
            shown &= box->scrollbar_client_rect(view_) + box->position_in_view();
        }
        return shown;
    }

    /// The pixels to be moved have to be those of the old position.
    void paint_what_is_pending() {
        element_.scroll_to(end_ + delta_);
        UpdateWindow(window_.handle);
        element_.scroll_to(end_);
    }

    /// Repaints the rest of the element band by band, since one region around `moved` would be buffered whole. There
    /// lie the scroll bars, the fixed rows and columns of a table, and what content shows in the padding.
    void paint_around(const gfx::rect& moved) {
        const gfx::rect box = element_.padding_box() + element_.position_in_view();
        const gfx::rect bands[] = {
            {box.left, box.top, box.right, moved.top - 1},
            {box.left, moved.bottom + 1, box.right, box.bottom},
            {box.left, moved.top, moved.left - 1, moved.bottom},
            {moved.right + 1, moved.top, box.right, moved.bottom},
        };
        for (const gfx::rect& band : bands) {
            if (!band.empty()) {
                view_.refresh_element_rect(element_, band - element_.position_in_view());
                UpdateWindow(window_.handle);
            }
        }
    }

    void show_frame(gfx::ddb_bitmap& frame, const gfx::rect& area) {
        {
            gfx::scroll_graphics offscreen(frame);
            offscreen.set_origin(area.origin());
            const gfx::point origin = window_.owner.position_in_view();
            window_.owner.draw_box(offscreen, view_, origin, true);
            window_.owner.draw_descendant_outlines(offscreen, view_, origin);
        }
        const gfx::window_dc dc(window_.handle);
        gfx::graphics surface(dc.get());
        surface.set_origin(window_.origin);
        frame.blit(surface, area.origin(), frame.bounds());
        const gfx::scoped_clip clip(surface, in_view(element_.padding_box()));
        element_.draw_children(surface, view_, element_.position_in_view(), delta_.x != 0, delta_.y != 0);
    }

    view& view_;
    dom::element& element_;
    gfx::point delta_; ///< The old position less the new one.
    element_window window_;
    gfx::point end_;
};

UINT window_scroll_flags(bool smooth) {
    constexpr UINT durations_per_double_click_time = 16;
    constexpr UINT plain = SW_SCROLLCHILDREN | SW_INVALIDATE;
    return smooth ? plain | SW_SMOOTHSCROLL | (GetDoubleClickTime() / durations_per_double_click_time) << 16 : plain;
}

} // namespace

void host_view::scroll_window(gfx::point delta, dom::element& element, bool smooth) {
    const tool::handle<dom::element> held = &element;
    smooth = smooth && smooth_scrolling && !has_extended_style(window_, WS_EX_LAYERED);

    const HWND own_window = element.own_window();
    if (!own_window || element.has_state(dom::element_state::popup)) {
        element_scroll scroll(*this, element, delta);
        smooth ? scroll.smoothly() : scroll.by_blit();
        if (has_child_windows())
            layout_changed();
        return;
    }

    if (element.is_opaque(*this) && !is_self_drawn(own_window)) {
        const UINT flags = window_scroll_flags(smooth && !has_child_windows());
        ScrollWindowEx(own_window, delta.x, delta.y, nullptr, nullptr, nullptr, nullptr, flags);
    } else {
        refresh_element_area(element);
    }
    if (has_child_windows())
        update_child_windows(element);
    flush();
}

} // namespace view
