// Element timers, and the list of running animations.

#include "view/view.h"

#include <algorithm>
#include <ranges>

namespace view {
namespace {

/// Smaller ids are the window's own.
constexpr UINT_PTR first_timer_id = 1000;

UINT_PTR next_window_timer_id() {
    static std::atomic<UINT_PTR> last_id = first_timer_id;
    return ++last_id;
}

/// The animation is out of the element before it is told, so that its end may start another one.
void end_animation(view& view, dom::element& element) {
    const tool::handle<dom::element> held = &element;
    const tool::handle<animation> ending = element.exchange_animation(nullptr);
    if (!ending)
        return;
    element.erase_state(dom::element_state::animating);
    ending->end(view, element);
    if (element.view())
        view.refresh_element_area(element);
}

} // namespace

// ---- Timers ----

void view::start_element_timer(dom::element& element, unsigned milliseconds, int timer_id) {
    stop_element_timer(element, timer_id);
    timers_.push_back({&element, next_window_timer_id(), timer_id});
    set_window_timer(timers_.back().window_timer_id, milliseconds);
}

void view::stop_element_timer(dom::element& element, int timer_id) {
    const auto timer = std::ranges::find_if(timers_, [&](const timer_record& record) {
        return record.element.get() == &element && record.element_timer_id == timer_id;
    });
    if (timer == timers_.end())
        return;
    set_window_timer(timer->window_timer_id, 0);
    timers_.erase(timer);
}

void view::kill_all_timers() {
    const std::vector<timer_record> killed = std::exchange(timers_, {});
    for (const timer_record& timer : killed | std::views::reverse)
        set_window_timer(timer.window_timer_id, 0);
}

bool view::on_timer(UINT_PTR window_timer_id) {
    if (!document_ || window_timer_id < first_timer_id)
        return false;
    const update_scope scope(*this);
    const auto found = std::ranges::find(timers_, window_timer_id, &timer_record::window_timer_id);
    if (found == timers_.end()) {
        set_window_timer(window_timer_id, 0);
        return false;
    }

    const timer_record timer = *found;
    if (timer.element->view() == this && timer.element->on_timer(*this, timer.element_timer_id))
        return true;
    stop_element_timer(*timer.element, timer.element_timer_id);
    return false;
}

// ---- Animations ----

void animation::attach(view& view, dom::element& element) {
    end_animation(view, element);
    element.exchange_animation(this);
    element.store_state(dom::element_state::animating);
}

bool view::start_animation(dom::element& element, animation_type type, const dom::style& target) {
    const tool::handle<animation> made = make_animation(type);
    if (made)
        start_animation_object(element, *made, target);
    return made != nullptr;
}

bool view::start_animation_object(dom::element& element, animation& animation, const dom::style& target) {
    const tool::handle<dom::element> held_element = &element;
    const tool::handle<::view::animation> held_animation = &animation;
    const dom::style_handle held_target = &target;
    stop_animation(element);
    animation.start(*this, element, target);
    if (element.animation() && !animated_.contains(&element))
        animated_.push(&element);
    return true;
}

void view::stop_animation(dom::element& element) {
    const tool::handle<dom::element> held = &element;
    animated_.remove_item(&element);
    end_animation(*this, element);
}

void view::stop_all_animations() {
    const dom::element_list running = std::exchange(animated_, {});
    for (const auto& element : running | std::views::reverse)
        end_animation(*this, *element);

    // Those that an ending one has started are dropped untold, or there might be no end to it.
    for (const auto& element : std::exchange(animated_, {})) {
        element->exchange_animation(nullptr);
        element->erase_state(dom::element_state::animating);
    }
}

unsigned view::animation_tick(unsigned now) {
    if (animated_.empty())
        return 0;
    const tool::handle<view> self = this;

    // A step may start and stop any animation, its own included.
    constexpr unsigned soonest = 1;
    std::optional<unsigned> next_step;
    const dom::element_list running = animated_;
    for (const auto& element : running | std::views::reverse) {
        const tool::handle<animation> stepped = element->animation();
        unsigned delay = stepped && element->view() == this ? stepped->step(*this, *element, now) : 0;
        if (element->animation() && element->animation() != stepped)
            delay = soonest;
        if (delay == 0)
            stop_animation(*element);
        else
            next_step = std::min(next_step.value_or(delay), delay);
    }
    view::flush();
    return next_step.value_or(soonest);
}

} // namespace view
