/*
 * Runs a slider whose value lives in the track's attributes and whose thumb is a child element.
 * Each operation reads the limits, step and value afresh through read_scale(), which also repairs
 * them. Keys, wheel, clicks beside the thumb and drags all end in change_value(), which stores the
 * snapped value and posts a change event, while values set from code go straight to store_value()
 * and post none. on_size() turns the value into the thumb's place, and drag_to() turns a place
 * back into a value.
 */
#include "builtin_behaviors/gauges/slider.h"

#include "tool/numbers.h"
#include "view/view.h"

#include <algorithm>

namespace behavior {
namespace {

using dom::element_state;
using view::mouse_code;

// The sizes of a step, negative toward the minimum. The wheel's notches are taken as these codes.
constexpr int no_step = 0, line_step = 1, page_step = 2, end_step = 3;
constexpr int pages_per_range = 6;

struct key_steps {
    int key, horizontal, vertical;
};

// Up means more on a vertical slider, so Page Up raises the value there and lowers it on a
// horizontal one. Arrow keys across the slider have no step.
constexpr key_steps steps_by_key[] = {
    {VK_PRIOR, -page_step, page_step}, {VK_NEXT, page_step, -page_step}, {VK_END, end_step, -end_step},
    {VK_HOME, -end_step, end_step},    {VK_LEFT, -line_step, no_step},   {VK_UP, no_step, line_step},
    {VK_RIGHT, line_step, no_step},    {VK_DOWN, no_step, -line_step},
};

bool is_vertical(const dom::element& track) {
    return tool::same_ignoring_case(track.attributes.get(html::attr::type).view(), "vslider");
}

// The last child that is not null serves as the thumb, whether it came with the element or was
// added by on_attached().
tool::handle<dom::element> thumb_of(const dom::element& track) {
    for (int i = track.child_count() - 1; i >= 0; --i) {
        if (track.children[i])
            return track.children[i];
    }
    return {};
}

int along(const dom::element& track, gfx::point point) {
    return is_vertical(track) ? point.y : point.x;
}

/// How far the thumb can move.
int travel(view::view& view, const dom::element& track, dom::element& thumb) {
    // A track 200 wide with a thumb of at least 20 leaves 180. The result is negative when the
    // track is smaller than the thumb.
    return is_vertical(track) ? track.height() - thumb.declared_min_height(view)
                              : track.width() - thumb.declared_min_width(view);
}

} // namespace

// The attributes are ints, but their differences and products may not fit into one, so all
// arithmetic on them is done in 64 bits.
struct slider::scale {
    std::int64_t min, max, step, value;

    std::int64_t range() const { return max - min; }

    /// To the nearest multiple of the step, counted from 0, and then into the limits.
    std::int64_t snapped(std::int64_t wanted) const {
        // With a step of 5, 13 has remainder 3, more than 5 / 2 = 2, and becomes 15, while 12
        // becomes 10. The limits need not be multiples: with a minimum of 3 and a step of 10, 2
        // goes to 0 and then to 3. The cap at INT_MAX lets get_value() return an int.
        return std::clamp(step * (wanted / step + (wanted % step > step / 2 ? 1 : 0)), min,
                          std::min<std::int64_t>(max, INT_MAX));
    }
};

slider::scale slider::read_scale(const dom::element& track) {
    constexpr int default_range = 100;
    const dom::attribute_list& attributes = track.attributes;
    scale read{attributes.get_int(html::attr::min, 0), attributes.get_int(html::attr::max, default_range),
               attributes.get_int(html::attr::step, 1), attributes.get_int(html::attr::value, 0)};
    // Limits of 100 and 0 become 0 and 100, with the thumb running the other way. Equal limits of
    // 50 become 50 and 150, so the range is never 0 and on_size() can divide by it.
    if (read.max < read.min) {
        std::swap(read.min, read.max);
        reversed_ = true;
    } else if (read.max == read.min) {
        read.max += default_range;
    }
    // The step is settled after the limits and before the value, as snapped() divides by the step
    // and relies on both. It is at least 1 and at most the whole range.
    read.step = std::clamp<std::int64_t>(read.step, 1, read.range());
    read.value = read.snapped(read.value);
    return read;
}

bool slider::grows_along_axis(const dom::element& track) const {
    // A plain vertical slider has its minimum at the bottom, against the y axis. As read_scale()
    // is what sets reversed_, callers read the scale before they ask.
    return is_vertical(track) == reversed_;
}

bool slider::is_focusable(dom::element& track) {
    return !track.attributes.contains(html::attr::disabled);
}

void slider::on_attached(view::view& view, dom::element& track) {
    buddy_id_ = track.attributes.get(html::attribute_atom("buddy"));
    // An element that has children already supplies its own thumb.
    if (track.child_count() > 0)
        return;

    // Being current, the thumb is restyled when the slider gets or loses the focus.
    const tool::handle<dom::element> thumb = dom::create_element(html::tag::img, &track);
    thumb->attributes.set(html::attr::class_, L"slider");
    thumb->store_state(element_state::current);
    thumb->set_flag(dom::element_flags::popup_positioned);
    track.child_list_append(*thumb);
    thumb->computed_style(view);
}

// ---- The value ----

bool slider::store_value(dom::element& track, std::int64_t wanted) {
    const scale now = read_scale(track);
    const std::int64_t value = now.snapped(wanted);
    // The comparison is with the snapped old value. If the attribute says 12 with a step of 5, the
    // slider stands at 10, and a wish for 11 changes nothing and leaves the text at 12.
    if (value == now.value)
        return false;

    const tool::ustring text = tool::int_to_text(value);
    track.attributes.set(html::attr::value, text);
    track.request_update(false);
    // The buddy is looked up at every change, and only while the slider is in a view, so it may be
    // created or replaced later.
    view::document* const document = track.view() && !buddy_id_.empty() ? track.document() : nullptr;
    if (const tool::handle<dom::element> buddy = document ? document->find_by_id(buddy_id_, false) : nullptr) {
        buddy->set_text(text);
        buddy->request_update(true);
    }
    return true;
}

void slider::change_value(view::view& view, dom::element& track, std::int64_t wanted, input_device device) {
    // The event follows only a real change, so pushing against a limit stays silent.
    if (store_value(track, wanted))
        post_user_event(view, &track, track, event_code::state_changed, device);
}

void slider::step(view::view& view, dom::element& track, int code, input_device device) {
    const scale now = read_scale(track);
    const int direction = code < 0 ? -1 : 1;
    // The sign is split off so that one case serves both directions; a code of 0 or beyond the
    // largest step does nothing.
    switch (code * direction) {
    case line_step: return change_value(view, track, now.value + direction * now.step, device);
    // For 0 to 100 a page is 101 / 6 = 16, which is then snapped to the step.
    case page_step:
        return change_value(view, track, now.value + direction * ((now.range() + 1) / pages_per_range), device);
    case end_step: return change_value(view, track, code < 0 ? now.min : now.max, device);
    }
}

bool slider::get_value(dom::element& track, tool::value& value) {
    value = static_cast<int>(read_scale(track).value);
    return true;
}

// These two also take a value that changes nothing, which the element would put in the place of the thumb.

bool slider::set_value(dom::element& track, const tool::value& value) {
    store_value(track, value.to_int());
    return true;
}

bool slider::set_text_value(dom::element& track, std::wstring_view text) {
    // The sign is only dropped: "40%" asks for the value 40, not for 40 percent of the range. Text
    // that is no number asks for 0, which store_value() still moves into the limits.
    if (text.ends_with(L'%'))
        text.remove_suffix(1);
    const tool::number_read<int> number = tool::read_int(text, tool::automatic_radix);
    store_value(track, number.covers(text) ? number.value : 0);
    return true;
}

// ---- The thumb ----

bool slider::min_intrinsic_width(view::view& view, dom::element& track, int& pixels) {
    // Only the size across the track comes from the thumb, so a horizontal slider gives no width
    // here and a vertical one no height below.
    const tool::handle<dom::element> thumb = is_vertical(track) ? thumb_of(track) : nullptr;
    if (thumb)
        pixels = thumb->declared_min_width(view);
    return thumb != nullptr;
}

bool slider::intrinsic_height(view::view& view, dom::element& track, int& pixels) {
    const tool::handle<dom::element> thumb = is_vertical(track) ? nullptr : thumb_of(track);
    if (thumb)
        pixels = thumb->declared_min_height(view);
    return thumb != nullptr;
}

void slider::on_size(view::view& view, dom::element& track) {
    const tool::handle<dom::element> thumb = thumb_of(track);
    if (!thumb)
        return;
    thumb->size = {std::max(thumb->size.width, thumb->declared_min_width(view)),
                   std::max(thumb->size.height, thumb->declared_min_height(view))};

    const scale now = read_scale(track);
    const int room = travel(view, track, *thumb);
    // Hundredths of a pixel allow rounding without floating point. With 180 pixels of travel and
    // 37 of 0 to 100 this is 6660, so the offset is 66 plus 1 for the remainder of 60. Running
    // against the axis, the thumb is placed at 180 - 67 = 113.
    const std::int64_t hundredths = std::int64_t{room} * (now.value - now.min) * 100 / now.range();
    const int offset = static_cast<int>(hundredths / 100 + (hundredths % 100 > 50 ? 1 : 0));
    (is_vertical(track) ? thumb->position.y : thumb->position.x) = grows_along_axis(track) ? offset : room - offset;
}

void slider::drag_to(view::view& view, dom::element& track, dom::element& thumb, int place) {
    const scale now = read_scale(track);
    // At least 1, because it is a divisor below.
    const int room = std::max(travel(view, track, thumb), 1);
    const int distance = grows_along_axis(track) ? place : room - place;
    // The added 1 gives the maximum a stretch of its own: at 90 of 180 pixels the value is 101 *
    // 90 / 180 = 50. At the far end it comes to 101, and places outside the track go further
    // still, but snapped() brings them all back into the limits.
    change_value(view, track, now.min + (now.range() + 1) * distance / room, input_device::mouse);
}

// ---- Input ----

void slider::press(view::view& view, dom::element& track, dom::element& thumb, const view::mouse_event& event) {
    // The thumb is put where the current value belongs before the pointer is compared with it.
    on_size(view, track);
    const int offset = along(track, event.position - thumb.position);
    if (event.target == &thumb) {
        // The distance from the thumb's edge to the pointer is kept, so the thumb does not jump to
        // the pointer at the first move.
        drag_offset_ = offset;
        view.set_capture_element(&track);
    } else if (offset != 0) {
        // To the right of a horizontal thumb means a page up, and below a vertical one a page
        // down.
        step(view, track, (offset > 0) != is_vertical(track) ? page_step : -page_step, input_device::mouse);
    }
}

bool slider::on_mouse(view::view& view, dom::element& track, view::mouse_event& event) {
    const tool::handle<dom::element> thumb = thumb_of(track);
    if (!thumb)
        return false;
    const bool is_main_button = event.buttons == view::mouse_button::main;

    if (event.is(mouse_code::enter) || event.is(mouse_code::leave)) {
        view.refresh_element_area(track);
    } else if (event.is(mouse_code::move) && drag_offset_) {
        // The release is lost when another window takes the mouse.
        if (is_main_button)
            drag_to(view, track, *thumb, along(track, event.position) - *drag_offset_);
        else
            drag_offset_.reset();
        // A move without the main button has just ended the drag, and it is left to others.
        return is_main_button;
    } else if (event.is(mouse_code::up) && is_main_button) {
        thumb->clear_state(view, element_state::active | element_state::pressed);
        // The exchange stands first so that the drag ends in either case. A release counts as a
        // click after a drag or when the track itself was pressed.
        const bool commits = std::exchange(drag_offset_, {}) || track.has_state(element_state::pressed);
        view.refresh_element_area(track);
        view.set_capture_element(nullptr);
        if (commits)
            post_user_event(view, &track, track, event_code::click, input_device::mouse);
        return commits;
    } else if ((event.is(mouse_code::down) || event.is(mouse_code::double_click)) && is_main_button) {
        press(view, track, *thumb, event);
        return true;
    } else if (event.is(mouse_code::wheel)) {
        step(view, track, event.buttons, input_device::mouse);
        return true;
    }
    return false;
}

bool slider::on_key(view::view& view, dom::element& track, view::key_event& event) {
    // Keys held with a modifier and keys outside the table are left to others.
    const auto steps = std::ranges::find(steps_by_key, event.key, &key_steps::key);
    if (event.key_state != 0 || steps == std::end(steps_by_key))
        return false;

    const int code = is_vertical(track) ? steps->vertical : steps->horizontal;
    if (event.is(view::key_code::down) && code != no_step)
        step(view, track, code, input_device::keyboard);
    else if (!event.is(view::key_code::up))
        return false;
    // A key down that steps and a key up both get here, so the click is posted even when the value
    // was already at its limit.
    post_user_event(view, &track, track, event_code::click, input_device::keyboard);
    return true;
}

} // namespace behavior
