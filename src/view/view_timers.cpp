// Element timers, and the list of running animations.

#include "view/view.h"

#include <algorithm>
#include <ranges>
#include <span>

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

/// Counts what starting or stepping the element's animation cost besides its scripts' own steps, to its document as
/// those are.
void charge_step(view& view, dom::element& element, std::int64_t restyles) {
    const std::int64_t steps = tool::eval::animation_step_steps + restyles * tool::eval::restyle_steps;
    if (document* const shown_in = element.document()) {
        const tool::eval::charged_account account(shown_in->script_steps, shown_in != view.root_element());
        static_cast<void>(tool::eval::take_pass_steps(steps));
    } else {
        static_cast<void>(tool::eval::take_pass_steps(steps));
    }
}

/// What a tick has spent, with what its steps have left for the update that ends it.
class tick_ledger {
public:
    explicit tick_ledger(view& view) : view_(view), first_step_(tool::eval::script_pass::steps_taken()) { settle(); }

    std::int64_t spent() const { return tool::eval::script_pass::steps_taken() - first_step_; }

    /// The styles that were forgotten since the last update and not resolved since, which the next one resolves.
    std::int64_t pending_restyles() const {
        const std::int64_t forgotten = dom::element::styles_forgotten() - forgotten_;
        return std::max<std::int64_t>(0, forgotten - (view_.styles_resolved - resolved_));
    }

    bool has_room() const {
        return spent() + pending_restyles() * tool::eval::restyle_steps < tool::eval::max_tick_steps;
    }

    /// Brings the view up to date, and charges the restyles and the layout that this took to the tick.
    void update() {
        const std::int64_t resolved_before = view_.styles_resolved;
        const std::int64_t laid_out_before = view_.boxes_laid_out;
        view_.flush();
        static_cast<void>(
            tool::eval::take_pass_steps((view_.styles_resolved - resolved_before) * tool::eval::restyle_steps +
                                        (view_.boxes_laid_out - laid_out_before) * tool::eval::layout_steps));
        settle();
    }

private:
    void settle() {
        forgotten_ = dom::element::styles_forgotten();
        resolved_ = view_.styles_resolved;
    }

    view& view_;
    std::int64_t first_step_;
    std::int64_t forgotten_ = 0;
    std::int64_t resolved_ = 0;
};

} // namespace

// ---- Timers ----

void view::start_element_timer(dom::element& element, unsigned milliseconds, int timer_id) {
    stop_element_timer(element, timer_id);
    const UINT_PTR window_timer_id = next_window_timer_id();
    window_timers_.emplace(element_timer_key{&element, timer_id}, window_timer_id);
    try {
        timers_.emplace(window_timer_id, timer_record{&element, window_timer_id, timer_id, actor::now()});
    } catch (...) {
        window_timers_.erase(element_timer_key{&element, timer_id});
        throw;
    }
    set_window_timer(window_timer_id, milliseconds);
}

void view::stop_element_timer(dom::element& element, int timer_id) {
    const auto found = window_timers_.find(element_timer_key{&element, timer_id});
    if (found == window_timers_.end())
        return;
    const UINT_PTR window_timer_id = found->second;
    window_timers_.erase(found);
    set_window_timer(window_timer_id, 0);
    // The record holds the element, which goes last.
    const auto record = timers_.find(window_timer_id);
    if (record != timers_.end()) {
        const timer_record stopped = std::move(record->second);
        timers_.erase(record);
    }
}

void view::kill_all_timers() {
    window_timers_.clear();
    const auto killed = std::exchange(timers_, {});
    for (const auto& [window_timer_id, timer] : killed)
        set_window_timer(window_timer_id, 0);
}

bool view::on_timer(UINT_PTR window_timer_id) {
    if (!document_ || window_timer_id < first_timer_id)
        return false;
    const update_scope scope(*this);
    const auto found = timers_.find(window_timer_id);
    if (found == timers_.end()) {
        set_window_timer(window_timer_id, 0);
        return false;
    }

    const timer_record timer = found->second;
    const actor_scope acting(actor::least(actor::now(), timer.started_by));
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
    const std::int64_t resolved_before = styles_resolved;
    stop_animation(element);
    animation.start(*this, element, target);
    if (element.animation())
        animated_.push(element);
    charge_step(*this, element, styles_resolved - resolved_before);
    return true;
}

void view::stop_animation(dom::element& element) {
    const tool::handle<dom::element> held = &element;
    animated_.remove(element);
    end_animation(*this, element);
}

void view::stop_all_animations() {
    const dom::element_list running = animated_.take();
    for (const auto& element : running | std::views::reverse)
        end_animation(*this, *element);

    // Those that an ending one has started are dropped untold, or there might be no end to it.
    for (const auto& element : animated_.take()) {
        element->exchange_animation(nullptr);
        element->erase_state(dom::element_state::animating);
    }
}

unsigned view::animation_tick(unsigned now) {
    tick_was_cut_ = false;
    tick_overran_ = false;
    if (animated_.empty())
        return 0;
    const tool::handle<view> self = this;
    const tool::eval::script_pass pass;
    tick_ledger ledger(*this);

    // A step may start and stop any animation, its own included.
    constexpr unsigned soonest = 1;
    std::optional<unsigned> next_step;
    const dom::element_list running = animated_.snapshot();
    int waiting = running.size();
    for (; waiting > 0 && ledger.has_room(); --waiting) {
        const tool::handle<dom::element> element = running[waiting - 1];
        const tool::handle<animation> stepped = element->animation();
        const std::int64_t resolved_before = styles_resolved;
        unsigned delay = stepped && element->view() == this ? stepped->step(*this, *element, now) : 0;
        charge_step(*this, *element, styles_resolved - resolved_before);
        if (element->animation() && element->animation() != stepped)
            delay = soonest;
        if (delay == 0)
            stop_animation(*element);
        else
            next_step = std::min(next_step.value_or(delay), delay);
    }
    if (waiting > 0) {
        tick_was_cut_ = true;
        animated_.move_to_end(std::span(running.begin(), running.begin() + waiting));
        next_step = soonest;
    }

    ledger.update();
    tick_overran_ = ledger.spent() > tool::eval::max_tick_steps;
    return next_step.value_or(soonest);
}

} // namespace view
