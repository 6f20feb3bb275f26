/*
 * Runs one scroll bar, drawn from a style set or, where a part has no style, by the system theme.
 * `refresh_styles` fits each part's style to its state, `layout_parts` turns the scroll values
 * into offsets along the bar, and `paint` and `hit_test` both read these offsets. Mouse input
 * changes the hot and pressed state and reaches the owner as scroll requests, which leave
 * `values_` alone; `set_position` and `set_values` move it. Mouse points and `area_` are in the
 * owner's coordinates, while the offsets in `parts_` count from the start of the bar.
 */
#include "dom/behavior/styled_scrollbar.h"

#include "css/cascade/master_sheet.h"
#include "css/paint/style_painting.h"
#include "dom/paint/offscreen.h"
#include "view/view.h"

namespace behavior {
namespace {

using gfx::scrollbar_state;
using view::mouse_code;
using view::scroll_code;

/// Beyond the end of any range.
constexpr int far_end = 0x0FFFFFFF;

constexpr int wheel_notches_per_page = 5;
constexpr int arrow_cursor = static_cast<int>(css::cursor::arrow);

/// The classes by which a style set names the parts, in the order of `gfx::scrollbar_part`.
constexpr std::wstring_view part_names[] = {L"base", L"next", L"prev", L"slider", L"prev-page", L"next-page"};

dom::element_state state_bits(scrollbar_state state) {
    switch (state) {
    case scrollbar_state::disabled: return dom::element_state::disabled;
    // Pressed includes hover, so a part's hover rules keep applying while it is held down.
    case scrollbar_state::pressed: return dom::element_state::hover | dom::element_state::active;
    case scrollbar_state::hot: return dom::element_state::hover;
    default: return dom::element_state::none;
    }
}

/// To the nearest whole number; `divisor` is positive.
std::int64_t rounded_quotient(std::int64_t dividend, std::int64_t divisor) {
    // Halves go up: 7 / 2 is 3 with remainder 1, and 2 * 1 >= 2 makes it 4, while 4 / 3 stays 1.
    return dividend / divisor + (2 * (dividend % divisor) >= divisor ? 1 : 0);
}

tool::handle<css::style_sheet> find_style_set(view::document& document, std::string_view name) {
    if (name.empty())
        return {};
    // The document's own set wins over one of the same name in the master sheet.
    const tool::handle<css::style_sheet> own = document.style_sheet().find_style_set(name);
    return own ? own : css::master_style_sheet().find_style_set(name);
}

} // namespace

// A bar that sticks to its end starts beyond it, so the first `set_values` finds a negative
// distance and `limited` brings the position back to the last one.
styled_scrollbar::styled_scrollbar(bool vertical, bool stick_to_end)
    : vertical_(vertical), stick_to_end_(stick_to_end), values_{.position = stick_to_end ? far_end : 0} {}

styled_scrollbar::~styled_scrollbar() = default;

int styled_scrollbar::limited(std::int64_t position) const {
    // The lower bound is applied last, so `min` wins where the scroll range is negative. Positions
    // come in as 64 bits so that callers can add a step or a page without overflow, and the cap at
    // INT_MAX lets the result fit an int.
    const std::int64_t last = std::min<std::int64_t>(values_.min + scroll_range(), INT_MAX);
    return static_cast<int>(std::max<std::int64_t>(std::min(position, last), values_.min));
}

void styled_scrollbar::set_position(int position) {
    values_.position = limited(position);
}

void styled_scrollbar::set_values(const scroll_values& values) {
    // Must be taken before `values_` is replaced. With min 0, a scroll range of 100 and position
    // 90 the distance is 10; if the range grows to 150, a sticking bar moves to 140, whatever
    // `values.position` says.
    const std::int64_t distance_from_end = values_.min + scroll_range() - values_.position;
    values_ = values;
    values_.position = limited(stick_to_end_ ? values_.min + scroll_range() - distance_from_end : values.position);
}

// ---- Looks ----

scrollbar_state styled_scrollbar::state_of(part which) const {
    if (values_.min >= values_.max || scroll_range() <= 0)
        return scrollbar_state::disabled;
    if (which != hot_part_)
        return scrollbar_state::normal;
    return pressed_ ? scrollbar_state::pressed : scrollbar_state::hot;
}

void styled_scrollbar::refresh_styles(view::view& view, dom::element& owner) {
    const dom::style& computed = owner.computed_style(view);
    view::document* const document = owner.document();
    if (!document)
        return;
    const auto set = find_style_set(*document, vertical_ ? computed.vertical_scrollbar : computed.horizontal_scrollbar);
    // Done before the null check, so that a bar which lost its style set also drops the looks
    // taken from it.
    if (std::exchange(style_set_, set) != set)
        looks_ = {};
    if (!set)
        return;

    for (std::size_t i = 0; i < part_count; ++i) {
        const scrollbar_state state = state_of(static_cast<part>(i));
        // Rules are matched again only for a part whose state changed. If none matches, the part
        // keeps the style it had.
        if (std::exchange(looks_[i].state, state) == state)
            continue;
        const auto declared = tool::make_handle<dom::style>();
        if (set->apply_class_rules(*declared, part_names[i], state_bits(state)) > 0)
            looks_[i].style = document->style_sheet().style_cache.intern(*declared);
    }
}

int styled_scrollbar::thickness(view::view& view, dom::element& owner) {
    refresh_styles(view, owner);
    const int standard = vertical_ ? view.vertical_scroll_bar_width() : view.horizontal_scroll_bar_height();
    const dom::style* base = style_of(part::track);
    return base ? (vertical_ ? base->width : base->height).absolute_pixels(standard) : standard;
}

void styled_scrollbar::layout_parts(view::view& view, dom::element& owner) {
    refresh_styles(view, owner);
    const auto button_length = [&](part button) {
        const dom::style* declared = style_of(button);
        return declared ? (vertical_ ? declared->height : declared->width).absolute_pixels(breadth()) : breadth();
    };
    parts_ = {button_length(part::minus_arrow), button_length(part::plus_arrow)};
    if (values_.min >= values_.max)
        return;

    const std::int64_t track = std::int64_t{length()} - parts_.prev_length - parts_.next_length;
    if (track < 0) {
        // With no room for a track the two buttons share the whole length: 31 becomes 15 and 16.
        parts_ = {length() / 2, length() - length() / 2};
        return;
    }

    // From here on both buttons count as square, whatever their styles say.
    parts_.next_start = length() - breadth();
    parts_.slider_start = breadth();
    // The slider is to the track as the page is to the whole range, but at least half the breadth.
    // A bar 200 long and 16 broad with square buttons has a track of 168; page 200 of a range of
    // 1000 gives 168 * 200 / 1000 = 33. A page of 10 would give 1, raised to 8.
    const std::int64_t slider =
        std::max<std::int64_t>(track * values_.page / (std::int64_t{values_.max} - values_.min), breadth() / 2);
    if (slider >= track || scroll_range() <= 0)
        return;
    parts_.slider_length = static_cast<int>(slider);
    const std::int64_t scrolled = std::int64_t{values_.position} - values_.min;
    // With a travel of 135 and a scroll range of 800, a scrolled distance of 400 gives 67.5,
    // rounded to 68, so a slider that starts at 16 moves to 84.
    parts_.slider_start += static_cast<int>(rounded_quotient(slider_travel() * scrolled, scroll_range()));
}

void styled_scrollbar::refresh(view::view& view, dom::element& owner) {
    refresh_styles(view, owner);
    if (!area_.empty())
        view.refresh_element_rect(owner, area_);
}

void styled_scrollbar::paint_part(view::view& view, gfx::graphics& surface, part which, const gfx::rect& area) const {
    if (area.empty())
        return;
    const dom::style* declared = style_of(which);
    if (!declared) {
        const auto theme = gfx::theme_renderer::instance();
        const scrollbar_state state = which == part::track ? scrollbar_state::disabled : state_of(which);
        return vertical_ ? theme->draw_vscrollbar_part(surface, which, state, area)
                         : theme->draw_hscrollbar_part(surface, which, state, area);
    }

    const auto paint_style = [&](gfx::graphics& target) {
        gfx::rect box = area;
        css::paint_background_and_borders(*declared, view, target, box);
        css::paint_foreground_image(*declared, view, target, box);
    };
    if (declared->used_opacity() >= css::opacity_opaque)
        paint_style(surface);
    else if (declared->used_opacity() > 0)
        dom::paint_translucent(surface, area, declared->used_opacity(), paint_style);
}

void styled_scrollbar::paint(view::view& view, dom::element&, gfx::graphics& surface, const gfx::rect& area) {
    const auto paint_from = [&](part which, int start, int end) {
        // Parts are given as start and end with the end left out, but spans include it, hence the
        // - 1. A slider of 33 at 84 covers 84 to 116. Where start equals end the area is empty and
        // `paint_part` skips it.
        const gfx::span range{along(area.origin()) + start, along(area.origin()) + end - 1};
        paint_part(view, surface, which,
                   vertical_ ? gfx::rect::from_spans(area.columns(), range)
                             : gfx::rect::from_spans(range, area.rows()));
    };
    const int end = vertical_ ? area.height() : area.width();
    const int track_end = end - parts_.next_length;
    const int slider_end = parts_.slider_start + parts_.slider_length;

    paint_from(part::minus_arrow, 0, parts_.prev_length);
    if (parts_.slider_length == 0) {
        paint_from(part::track, parts_.prev_length, track_end);
    } else {
        paint_from(part::page_minus, parts_.prev_length, parts_.slider_start);
        paint_from(part::thumb, parts_.slider_start, slider_end);
        paint_from(part::page_plus, slider_end, track_end);
    }
    paint_from(part::plus_arrow, track_end, end);
}

// ---- The mouse ----

styled_scrollbar::part styled_scrollbar::hit_test(gfx::point point) const {
    // Only the place along the bar counts, so during a drag a point beside the bar or past its
    // ends still gets a part. The tests run in rising order, each relying on the ones before it.
    const int at = along(point - area_.origin());
    if (at < parts_.prev_length)
        return part::minus_arrow;
    if (at < parts_.slider_start)
        return part::page_minus;
    if (at < parts_.slider_start + parts_.slider_length)
        return part::thumb;
    return at < parts_.next_start ? part::page_plus : part::plus_arrow;
}

void styled_scrollbar::set_hot_part(view::view& view, dom::element& owner, std::optional<part> hot) {
    if (std::exchange(hot_part_, hot) != hot)
        refresh(view, owner);
}

void styled_scrollbar::send_scroll(view::view& view, dom::element& owner, scroll_code code,
                                   std::int64_t position) const {
    view::scroll_event event(code, &owner, vertical_, limited(position));
    if (!owner.is_disabled())
        owner.on_scroll_request(view, event);
}

void styled_scrollbar::press(view::view& view, dom::element& owner, gfx::point point) {
    pressed_ = true;
    hot_part_ = hit_test(point);
    const std::int64_t position = values_.position;
    switch (*hot_part_) {
    case part::minus_arrow: send_scroll(view, owner, scroll_code::step_back, position - values_.step); break;
    case part::page_minus: send_scroll(view, owner, scroll_code::page_back, position - values_.page); break;
    case part::plus_arrow: send_scroll(view, owner, scroll_code::step_forward, position + values_.step); break;
    case part::page_plus: send_scroll(view, owner, scroll_code::page_forward, position + values_.page); break;
    // Both terms of the later subtraction in `drag_slider` are in the owner's coordinates, so the
    // bar's own origin, contained in this offset, cancels out there.
    default: drag_offset_ = along(point) - parts_.slider_start;
    }
    refresh(view, owner);
}

void styled_scrollbar::drag_slider(view::view& view, dom::element& owner, gfx::point point) {
    const int travel = slider_travel();
    if (travel <= 0)
        return;
    const int moved = std::clamp(along(point) - drag_offset_ - breadth(), 0, travel);
    // The slider follows the mouse before the owner answers. Pressed at 90 with the slider at 84,
    // the offset is 6; dragged to 110 at breadth 16, `moved` is 88. With a travel of 135 and a
    // scroll range of 800 that asks for position 521 above `min`.
    parts_.slider_start = breadth() + moved;
    send_scroll(view, owner, scroll_code::to_position, values_.min + rounded_quotient(moved * scroll_range(), travel));
    refresh(view, owner);
}

void styled_scrollbar::release(view::view& view, dom::element& owner, const view::mouse_event& event) {
    view.set_capture_element(nullptr);
    hot_part_ = hit_test(event.position);
    // Reads `pressed_`, which is therefore cleared only afterwards.
    if (hot_part_ == part::thumb && pressed_ && event.buttons == view::mouse_button::main)
        send_scroll(view, owner, scroll_code::slider_released, values_.position);
    pressed_ = false;
    refresh(view, owner);
}

bool styled_scrollbar::on_mouse(view::view& view, dom::element& owner, view::mouse_event& event) {
    const bool is_main = event.buttons == view::mouse_button::main;
    // The button may have gone up while another window had the mouse.
    if (pressed_ && event.is(mouse_code::move) && !(event.buttons & view::mouse_button::main)) {
        pressed_ = false;
        refresh(view, owner);
    }
    // A pressed bar goes on taking events from outside its area, which a drag needs. Otherwise
    // false lets the pair offer the event to its other bar.
    if (!pressed_ && !area_.contains(event.position)) {
        set_hot_part(view, owner, {});
        return false;
    }

    // An event that is sinking, handled or part of a drag has further bits, and matches no code.
    switch (static_cast<mouse_code>(event.command)) {
    case mouse_code::leave:
        // With the main button down the hot part stays, so that a drag survives leaving the
        // element.
        if (!is_main)
            set_hot_part(view, owner, {});
        return false;
    case mouse_code::move:
        if (!is_main)
            set_hot_part(view, owner, hit_test(event.position));
        else if (pressed_ && hot_part_ == part::thumb)
            drag_slider(view, owner, event.position);
        break;
    case mouse_code::up: release(view, owner, event); break;
    case mouse_code::down:
    case mouse_code::double_click:
        if (!is_main)
            return false;
        // A double click presses again like a single one, so quick clicking on an arrow steps each
        // time, but it takes no new capture.
        if (event.is(mouse_code::down))
            view.set_strict_capture(&owner);
        press(view, owner, event.position);
        break;
    case mouse_code::wheel:
        // For the wheel, `buttons` carries the signed turn, and a positive one scrolls back: with
        // a page of 200, a value of 2 asks for 80 less.
        send_scroll(view, owner, scroll_code::to_position,
                    values_.position - std::int64_t{values_.page / wheel_notches_per_page} * event.buttons);
        refresh(view, owner);
        break;
    case mouse_code::hold_tick:
        // Holding the button repeats the press only while the mouse is over the part first
        // pressed. Paging thus stops once the slider arrives under the mouse, since `hit_test`
        // then answers the thumb. The thumb itself never repeats; such ticks are consumed without
        // effect.
        if (!is_main || hot_part_ != hit_test(event.position) || hot_part_ == part::thumb)
            return true;
        press(view, owner, event.position);
        break;
    case mouse_code::recheck: break;
    default: return false;
    }
    event.cursor = arrow_cursor;
    return true;
}

} // namespace behavior
