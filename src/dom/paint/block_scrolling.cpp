// The scroll position of a block, the extent of its content, and the bars that show both.

#include "dom/block.h"
#include "dom/child_walks.h"
#include "view/view.h"

namespace dom {
namespace {

using behavior::styled_scrollbar;

constexpr int least_bar_step = 10;
constexpr int bar_steps_per_page = 12;
// There is no least step here, unlike for the bars: a page of 600 pixels moves by 60, and one
// below 10 pixels does not move.
constexpr int request_steps_per_page = 10;

/// One bar may call for the other, which may in turn change the first.
constexpr int max_scrollbar_passes = 2;

/// What a block scrolls through along one axis.
struct scroll_range {
    int position = 0;
    // Both ends belong to the content, so 0 to 999 is 1000 pixels.
    gfx::span extent;
    int page = 0;

    // The last position shows the end of the content at the end of the page: an extent of 0 to 999
    // with a page of 300 stops at 700. The lower bound is applied last, so content shorter than
    // the page stays at its start. The 64-bit sums keep far positions from overflowing.
    int clamped(std::int64_t wanted) const {
        const std::int64_t last = std::int64_t{extent.last} - page + 1;
        return static_cast<int>(std::max<std::int64_t>(std::min(wanted, last), extent.first));
    }

    /// Whether the content reaches beyond a page that is `extra` pixels longer.
    bool overflows(int extra = 0) const {
        const auto [low, high] = extent;
        return low < high && std::int64_t{page} + extra < std::int64_t{high} - low;
    }
};

/// The content of a child in its parent's coordinates. Its edges stop where positions do, however deep the content.
gfx::rect extent_in_parent(const gfx::rect& extent, gfx::point position) {
    return {css::bounded_sum(extent.left, position.x), css::bounded_sum(extent.top, position.y),
            css::bounded_sum(extent.right, position.x), css::bounded_sum(extent.bottom, position.y)};
}

scroll_range range_of(const scroll_info& info, bool vertical) {
    return vertical ? scroll_range{info.position.y, info.extent.rows(), info.client.height}
                    : scroll_range{info.position.x, info.extent.columns(), info.client.width};
}

// The answer may lie outside the range and has to go through clamped(). To the end of 0 to 999,
// for example, is 999 here and 700 after clamping with a page of 300.
std::int64_t requested_position(const scroll_range& range, const view::scroll_event& request) {
    const std::int64_t position = range.position;
    switch (request.code()) {
    case view::scroll_code::to_start: return range.extent.first;
    case view::scroll_code::to_end: return range.extent.last;
    case view::scroll_code::step_forward: return position + range.page / request_steps_per_page;
    case view::scroll_code::step_back: return position - range.page / request_steps_per_page;
    case view::scroll_code::page_forward: return position + range.page;
    case view::scroll_code::page_back: return position - range.page;
    case view::scroll_code::to_position: return request.position;
    // Other codes ask for the place where the block already is.
    default: return position;
    }
}

bool asks_for_bar(css::overflow overflow) {
    return overflow == css::overflow::scroll || overflow == css::overflow::auto_;
}

/// What a bar shows and where. A bar that stays as it was needs no repaint.
struct bar_state {
    bool shown = false;
    behavior::scroll_values values;
    gfx::rect area;

    friend bool operator==(const bar_state&, const bar_state&) = default;
};

// The vertical bar comes first. A missing bar leaves its default state, so two missing bars
// compare equal.
std::array<bar_state, 2> states_of(const behavior::scrollbar_pair& bars) {
    std::array<bar_state, 2> states;
    for (std::size_t axis = 0; const auto& bar : {bars.vertical, bars.horizontal}) {
        if (bar)
            states[axis] = {true, bar->values(), bar->area()};
        ++axis;
    }
    return states;
}

void refresh_bar_styles(view::view& view, block& owner) {
    // The list holds copies of the shared pointers, so a bar lives through its refresh even if the
    // block drops it meanwhile.
    for (const auto& bar : {owner.scrollbars.vertical, owner.scrollbars.horizontal}) {
        if (bar)
            bar->refresh_styles(view, owner);
    }
}

/// Makes, sets or deletes the bar of one axis, and answers whether it appeared or disappeared.
bool configure_bar(behavior::scrollbar_pair& bars, bool vertical, css::overflow overflow, const scroll_range& range,
                   bool stick_to_end) {
    std::shared_ptr<styled_scrollbar>& bar = vertical ? bars.vertical : bars.horizontal;
    const auto [low, high] = range.extent;
    // An overflow of scroll has a bar even when everything fits, auto only when it does not, and
    // the other values delete a bar that is there.
    const bool is_needed = overflow == css::overflow::scroll || (overflow == css::overflow::auto_ && range.overflows());
    const bool changes = is_needed != (bar != nullptr);
    if (changes) {
        // The offset counts only while the axis has no bar. Clearing it keeps an old value from
        // coming back when the bar goes.
        bar = is_needed ? std::make_shared<styled_scrollbar>(vertical, stick_to_end) : nullptr;
        (vertical ? bars.offset.y : bars.offset.x) = 0;
    }
    if (bar) {
        // The vertical page ends with the content: an extent of 0 to 99 in a page of 300 gives a
        // page of 100.
        const int page = vertical ? std::min(range.page, high + 1) : range.page;
        // A twelfth of the page, but at least 10 pixels and no more than the page: 600 gives 50,
        // 60 gives 10, and 6 gives 6.
        const int step = std::min(std::max(page / bar_steps_per_page, least_bar_step), page);
        // The bar takes the end as one past the last pixel, so 0 to 999 is passed as 0 and 1000.
        bar->set_values({range.position, low, high + 1, page, step});
    }
    // Even a bar that stays may have new values, so the bars count as not laid out in either case.
    bars.laid_out = false;
    return changes;
}

} // namespace

gfx::rect block::scroll_area_rect() {
    return scrollbars.scroll_area_rect(*this, false);
}

gfx::rect block::scrollbar_client_rect(view::view& view) {
    return scrollbars.client_rect(view, *this, false);
}

gfx::rect block::scrollbar_client_rect_outer(view::view& view) {
    return scrollbars.client_rect(view, *this, true);
}

// Each axis is read from its bar, or from the offset when it has none. The content offset, which
// scroll_to sets for a block that scrolls its own window, is added to both.
gfx::point block::scroll_position() {
    const gfx::point position{scrollbars.horizontal ? scrollbars.horizontal->position() : scrollbars.offset.x,
                              scrollbars.vertical ? scrollbars.vertical->position() : scrollbars.offset.y};
    return position + content_offset;
}

void block::scroll_to(gfx::point position) {
    if (scrolls_own_window()) {
        view::set_scroll_positions(own_window(), position);
        // Read back instead of copied, so that the offset is what the window reports and not what
        // was asked for.
        content_offset = view::get_scroll_positions(own_window());
        return;
    }
    // An axis with a bar hands its value over and leaves zero for the offset below. With a
    // vertical bar only, scrolling to (30, 200) sets the bar to 200 and the offset to (30, 0).
    if (scrollbars.horizontal)
        scrollbars.horizontal->set_position(std::exchange(position.x, 0));
    if (scrollbars.vertical)
        scrollbars.vertical->set_position(std::exchange(position.y, 0));
    // An axis without a bar keeps any offset that a host or a script asks for, as far as a position reaches, so that
    // the content moved by it keeps its edges in the int range.
    scrollbars.offset = {css::bounded_pixels(position.x), css::bounded_pixels(position.y)};
    scrollbars.laid_out = false;
}

gfx::span block::x_range(view::view& view) {
    gfx::span range;
    for_each_child(*this, [&](element& child) {
        // The first part that is not empty is taken as it is, so the empty span at the start does
        // not pull the range towards its own edges.
        if (const gfx::span part = child.x_range(view); !part.empty())
            range =
                range.empty() ? part : gfx::span{std::min(range.first, part.first), std::max(range.last, part.last)};
    });
    return range;
}

gfx::rect block::content_extent(view::view& view) {
    out_of_flow_list* const positioned = out_of_flow_if_any();
    // Positioned children are measured by the out-of-flow list, which is why the walk below passes
    // over them.
    gfx::rect extent = positioned ? positioned->extent(view, *this) : gfx::rect(intrinsic_size());
    for_each_child(*this, [&](element& child) {
        const dom::style& computed = child.computed_style(view);
        if (!computed.is_shown() || computed.is_positioned() || computed.is_floating() ||
            child.layout_display(view) == css::display::none)
            return;
        // A child that clips counts only with its border box. Otherwise its content counts too, at
        // any depth: a child at y 10 that is 50 high with content 200 high reaches down to 210.
        if (!computed.clips())
            extent = reaching(extent, extent_in_parent(child.content_extent(view), child.position));
        extent = reaching(extent, child.border_box_in_parent());
    });
    return extent;
}

// This only takes bars away and does no layout. Making bars and fitting the content to them is
// left to update_scrollbars.
void block::drop_unwanted_scrollbars(view::view& view) {
    if (!scrollbars.vertical && !scrollbars.horizontal)
        return;
    const style_handle computed = &computed_style(view);
    const bool pages = view.renders_pages();
    const auto drop = [&](std::shared_ptr<styled_scrollbar>& bar, int& offset, css::overflow overflow) {
        // Pages have no bars, whatever the overflow is.
        if (bar && (pages || !asks_for_bar(overflow))) {
            bar = nullptr;
            offset = 0;
            scrollbars.laid_out = false;
        }
    };
    drop(scrollbars.vertical, scrollbars.offset.y, computed->overflow_y);
    drop(scrollbars.horizontal, scrollbars.offset.x, computed->overflow_x);
}

void block::update_scrollbars(view::view& view, bool reset) {
    // The handle keeps this style for the whole update, even if one of the layouts below gives the
    // block another.
    const style_handle computed = &computed_style(view);
    const css::overflow across = view.renders_pages() ? css::overflow::hidden : computed->overflow_x;
    const css::overflow down = view.renders_pages() ? css::overflow::hidden : computed->overflow_y;
    // A block that still has a bar goes on even if its overflow no longer asks for one, since the
    // bar has to be deleted below.
    if (!scrollbars.vertical && !scrollbars.horizontal && !asks_for_bar(across) && !asks_for_bar(down))
        return;

    const auto self = keep_alive(*this);
    // Taken before anything changes, to tell at the end whether a repaint is needed and which
    // areas the old bars covered.
    const std::array<bar_state, 2> shown_before = states_of(scrollbars);
    refresh_bar_styles(view, *this);
    dom::scroll_info info = scroll_info(view);
    // Bars are only ever added while they settle, so bars that content fitting the whole block no longer needs go
    // first: the block then has the bars that it would have been given from the start.
    if (const bool has_bars = scrollbars.vertical || scrollbars.horizontal;
        has_bars && across != css::overflow::scroll && down != css::overflow::scroll) {
        // The room that the other bar takes is added to the page, which tests the block as if it
        // had no bars. Content 295 wide overflows a client width of 285, but not once the 15
        // pixels of the vertical bar are given back.
        const bool overflows_across = range_of(info, false).overflows(scrollbars.vertical_width(view, *this));
        const bool overflows_down = range_of(info, true).overflows(scrollbars.horizontal_height(view, *this));
        reset = reset || (!overflows_across && !overflows_down);
    }
    // Must be read before the bars are cleared, as nothing tells afterwards that there were any.
    const bool lost_bars = reset && (scrollbars.vertical || scrollbars.horizontal);
    if (reset)
        scrollbars = {};

    // A bar takes its room from the content, and leaves the block as large as it is.
    const auto lay_out_again = [&](bool width_changed) {
        const gfx::size kept = size;
        settled_.reset();
        if (width_changed)
            layout(view);
        // The layout may have changed the size, so it is put back before the height is laid out
        // from it, and once more afterwards.
        size = kept;
        layout_height(view, kept.height);
        size = kept;
    };
    if (lost_bars) {
        lay_out_again(true);
        // Clearing the bars also cleared the position they held, so the one read before is carried
        // over to the new bars.
        const gfx::point position = info.position;
        info = scroll_info(view);
        info.position = position;
    }
    // The second pass lets the horizontal bar answer to the vertical one. Content of 295 by 500 in
    // a block of 300 by 200 needs no horizontal bar at first; the vertical bar then leaves 285,
    // and the next pass adds the other.
    for (int pass = 0; pass < max_scrollbar_passes; ++pass) {
        const gfx::span columns = info.extent.columns();
        // The vertical bar may not be made yet, so scroll_info could lose the y position. It is
        // kept here for the vertical bar to take over.
        const int wanted_y = info.position.y;
        const bool horizontal_changed =
            configure_bar(scrollbars, false, across, range_of(info, false), computed->is_rtl());
        if (horizontal_changed) {
            lay_out_again(false);
            info = scroll_info(view);
            info.position.y = wanted_y;
        }
        const bool vertical_changed = configure_bar(scrollbars, true, down, range_of(info, true), false);
        // A vertical bar changes the width that the content has, so this needs the full layout,
        // where a horizontal one needs only the heights.
        if (vertical_changed) {
            lay_out_again(true);
            info = scroll_info(view);
        }
        if (!horizontal_changed && !vertical_changed && info.extent.columns() == columns)
            break;
    }
    if (states_of(scrollbars) == shown_before)
        return refresh_bar_styles(view, *this);
    // The old areas are repainted as well, or a bar that moved or went away would stay on the
    // screen.
    for (const bar_state& before : shown_before) {
        if (before.shown && !before.area.empty())
            view.refresh_element_rect(*this, before.area);
    }
    scrollbars.refresh(view, *this);
}

bool block::scrollbar_event(view::view& view, bool vertical) {
    // The copy keeps the bar alive through the refresh.
    const std::shared_ptr<styled_scrollbar> bar = vertical ? scrollbars.vertical : scrollbars.horizontal;
    if (bar)
        bar->refresh(view, *this);
    return bar != nullptr;
}

bool block::on_scroll_request(view::view& view, view::scroll_event& event) {
    const auto self = keep_alive(*this);
    if (element::on_scroll_request(view, event))
        return true;
    const dom::style& computed = computed_style(view);
    // Only an axis that scrolls answers a request, and only after the sinking phase and if nobody
    // has handled it. This again relies on the enumerators after hidden being those that scroll.
    if (event.sinking() || event.handled() ||
        (event.vertical ? computed.overflow_y : computed.overflow_x) <= css::overflow::hidden)
        return false;

    const dom::scroll_info info = scroll_info(view);
    // Only the axis of the event moves. The other keeps its position, brought into range if the
    // content has shrunk.
    const auto coordinate = [&](bool vertical) {
        const scroll_range range = range_of(info, vertical);
        return range.clamped(vertical == event.vertical ? requested_position(range, event) : range.position);
    };
    const gfx::point target{coordinate(false), coordinate(true)};
    // Relies on to_position coming after the codes for steps, pages and ends, which scroll
    // smoothly.
    const scroll_mode mode = event.code() < view::scroll_code::to_position ? scroll_mode::smooth : scroll_mode::plain;
    // A request that would not move the block, such as a step forward at the end, is answered with
    // false and so stays unclaimed here.
    return target != info.position && view.scroll_element_to(target, *this, mode, true);
}

bool block::on_mouse(view::view& view, view::mouse_event& event) {
    const auto self = keep_alive(*this);
    // What the bars take does not reach the element's own mouse handling. Sinking events go past
    // the bars.
    if (event.sinking() || !scrollbars.on_mouse(view, *this, event))
        return element::on_mouse(view, event);
    if (event.target == this && event.is(view::mouse_code::down)) {
        view.set_focus(this, view::focus_reason::mouse);
        view.set_strict_capture(this);
    }
    return true;
}

} // namespace dom
