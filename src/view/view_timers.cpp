// Element timers, and the list of running animations.

#include "view/view.h"

#include "platform/slim_lock.h"
#include "tool/scoped_value.h"

#include <algorithm>
#include <mutex>
#include <ranges>
#include <unordered_map>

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

/// Counts what starting, stopping or stepping the element's animation cost besides its scripts' own steps, with the
/// styles that it resolved or left stale and its repaint, to its document as those are.
void charge_step(view& view, dom::element& element, std::int64_t restyles) {
    const std::int64_t steps = tool::eval::animation_step_steps + restyles * tool::eval::restyle_steps;
    if (document* const shown_in = element.document()) {
        const tool::eval::charged_account account(shown_in->script_steps, shown_in != view.root_element());
        static_cast<void>(tool::eval::take_pass_steps(steps));
    } else {
        static_cast<void>(tool::eval::take_pass_steps(steps));
    }
}

/// The styles that a start or a stop resolves, and those that it leaves for the next update to resolve. Within a tick
/// the tick counts those left stale itself.
class restyle_count {
public:
    restyle_count(const view& view, bool counts_stale)
        : view_(view), resolved_(view.styles_resolved),
          forgotten_(counts_stale ? dom::element::styles_forgotten() : no_count) {}

    std::int64_t made() const {
        const std::int64_t stale = forgotten_ == no_count ? 0 : dom::element::styles_forgotten() - forgotten_;
        return view_.styles_resolved - resolved_ + std::max<std::int64_t>(0, stale);
    }

private:
    static constexpr std::int64_t no_count = -1;
    const view& view_;
    std::int64_t resolved_;
    std::int64_t forgotten_;
};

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

namespace {

/// Where the system's timers can go no faster, the shared ones do not either.
constexpr unsigned shortest_interval = USER_TIMER_MINIMUM;
/// After a tick of the shared timers, they wait at least this many times as long as it took.
constexpr std::uint64_t rest_after_ticks = 4;

/// The timers of a frame's document share one window timer and one budget, and so do those that code of another
/// origin than the window's document starts on it, or that such code set going.
bool shares_window_timer(const view& view, dom::element& element, const actor& started_by) {
    const document* const shown_in = element.document();
    if (!shown_in)
        return false;
    if (shown_in != view.root_element())
        return true;
    if (!started_by.is_code())
        return false;
    const std::optional<origin> acting = started_by.least_origin();
    return !acting || *acting != shown_in->page_origin();
}

/// The target of each element that has one, which a view's timers hold after the element is gone.
struct target_map : std::unordered_map<const dom::element*, timer_target*> {
    target_map() = default;
    target_map(const target_map&) = delete;
    target_map& operator=(const target_map&) = delete;
    ~target_map();
};

/// Set once the map is gone, at the end of the process: the elements that outlive it are no longer reached.
bool targets_gone = false;

/// Guards the targets of every thread's timers, since an element that no document holds may go on any thread.
tool::slim_lock targets_lock;
target_map targets;

} // namespace

target_map::~target_map() {
    const std::lock_guard guard(targets_lock);
    targets_gone = true;
    for (const auto& [element, target] : *this)
        target->release();
}

tool::handle<timer_target> timer_target::of(dom::element& element) {
    const std::lock_guard guard(targets_lock);
    if (targets_gone)
        return nullptr;
    const auto [found, added] = targets.try_emplace(&element, nullptr);
    if (added) {
        try {
            found->second = new timer_target(element);
        } catch (...) {
            targets.erase(found);
            throw;
        }
        // The map's reference, given back when the element goes.
        found->second->add_ref();
        element.set_flag(dom::element_flags::timed);
    }
    return found->second;
}

void timer_target::forget(dom::element& element) noexcept {
    timer_target* gone = nullptr;
    {
        const std::lock_guard guard(targets_lock);
        if (targets_gone)
            return;
        const auto found = targets.find(&element);
        if (found == targets.end())
            return;
        gone = found->second;
        gone->element_ = nullptr;
        targets.erase(found);
    }
    gone->release();
}

void timer_target::let_go(tool::handle<timer_target>& target) noexcept {
    tool::handle<timer_target> unused;
    {
        const std::lock_guard guard(targets_lock);
        // Held by the map and by `target` alone.
        if (target && target->element_ && target->ref_count() == 2 && !targets_gone) {
            targets.erase(target->element_);
            unused = target;
            unused->release();
        }
    }
    target = nullptr;
}

tool::handle<dom::element> timer_target::element() const {
    const std::lock_guard guard(targets_lock);
    if (targets_gone || !element_ || !element_->try_add_ref())
        return nullptr;
    tool::handle<dom::element> held = element_;
    element_->release();
    return held;
}

std::uint64_t view::timer_clock() const {
    return GetTickCount64();
}

void view::start_element_timer(dom::element& element, unsigned milliseconds, int timer_id) {
    stop_element_timer(element, timer_id);
    tool::handle<timer_target> target = timer_target::of(element);
    if (!target)
        return;
    const UINT_PTR window_timer_id = next_window_timer_id();
    timer_record record{std::move(target), &element, window_timer_id, timer_id, actor::now()};
    if (shares_window_timer(*this, element, record.started_by)) {
        record.interval = std::max(milliseconds, shortest_interval);
        record.due = timer_clock() + record.interval;
    }
    window_timers_.emplace(element_timer_key{&element, timer_id}, window_timer_id);
    try {
        const auto [placed, added] = timers_.emplace(window_timer_id, std::move(record));
        if (placed->second.due)
            shared_due_.emplace(*placed->second.due, window_timer_id);
    } catch (...) {
        window_timers_.erase(element_timer_key{&element, timer_id});
        timers_.erase(window_timer_id);
        throw;
    }
    if (const auto& placed = timers_.at(window_timer_id); placed.due) {
        // The shared timer ticks when the first of its timers falls due, but not before its rest has ended.
        const std::uint64_t tick_at = std::max(*placed.due, shared_rest_until_);
        if (!shared_timer_armed_ || tick_at < shared_timer_at_)
            arm_shared_timer(tick_at - std::min(tick_at, timer_clock()));
    } else {
        set_window_timer(window_timer_id, milliseconds);
    }
}

void view::stop_element_timer(dom::element& element, int timer_id) {
    const auto found = window_timers_.find(element_timer_key{&element, timer_id});
    if (found == window_timers_.end())
        return;
    drop_timer(found->second);
}

void view::drop_timer(UINT_PTR window_timer_id) {
    const auto record = timers_.find(window_timer_id);
    if (record == timers_.end()) {
        set_window_timer(window_timer_id, 0);
        return;
    }
    timer_record stopped = std::move(record->second);
    timers_.erase(record);
    timer_target::let_go(stopped.target);
    if (const auto key = window_timers_.find(element_timer_key{stopped.element, stopped.element_timer_id});
        key != window_timers_.end() && key->second == window_timer_id)
        window_timers_.erase(key);
    if (!stopped.due) {
        set_window_timer(window_timer_id, 0);
        return;
    }
    shared_due_.erase({*stopped.due, window_timer_id});
    if (shared_due_.empty() && std::exchange(shared_timer_armed_, false))
        set_window_timer(shared_timer_id, 0);
}

void view::kill_all_timers() {
    window_timers_.clear();
    shared_due_.clear();
    auto killed = std::exchange(timers_, {});
    for (auto& [window_timer_id, timer] : killed) {
        if (!timer.due)
            set_window_timer(window_timer_id, 0);
        timer_target::let_go(timer.target);
    }
    if (std::exchange(shared_timer_armed_, false))
        set_window_timer(shared_timer_id, 0);
}

bool view::on_timer(UINT_PTR window_timer_id) {
    if (!document_ || window_timer_id < first_timer_id)
        return false;
    if (window_timer_id == shared_timer_id) {
        run_shared_timers();
        return true;
    }
    const update_scope scope(*this);
    const auto found = timers_.find(window_timer_id);
    if (found == timers_.end()) {
        set_window_timer(window_timer_id, 0);
        return false;
    }
    return deliver_tick(timer_record(found->second));
}

bool view::deliver_tick(const timer_record& timer) {
    const actor_scope acting(actor::least(actor::now(), timer.started_by));
    // A tick within another, or within a run of the shared timer, is part of it.
    const tool::scoped_value ticking(tick_began_, tick_began_ ? tick_began_ : posted_events_.next_serial());
    const tool::handle<dom::element> element = timer.target->element();
    if (element && element->view() == this && element->on_timer(*this, timer.element_timer_id))
        return true;
    // Its tick may have stopped it already.
    if (timers_.contains(timer.window_timer_id))
        drop_timer(timer.window_timer_id);
    return false;
}

void view::run_shared_timers() {
    shared_timer_armed_ = false;
    const tool::handle<view> self = this;
    const tool::eval::script_pass pass;
    const std::uint64_t started = timer_clock();
    bool cut = false;
    {
        const update_scope scope(*this);
        const tool::scoped_value delivering(delivering_shared_ticks_, true);
        // What a tick costs is what its scripts take and what they make the view do: the styles that they resolve
        // and the layout of the update after them, and the styles that they leave stale for the update that ends
        // the run. However cheap the scripts, a run ends once those have spent its budget.
        const tick_ledger ledger(*this);
        const auto deliver_charged_tick = [&](const timer_record& timer) {
            const std::int64_t resolved_before = styles_resolved;
            const std::int64_t laid_out_before = boxes_laid_out;
            static_cast<void>(tool::eval::take_pass_steps(tool::eval::timer_tick_steps));
            deliver_tick(timer);
            static_cast<void>(
                tool::eval::take_pass_steps((styles_resolved - resolved_before) * tool::eval::restyle_steps +
                                            (boxes_laid_out - laid_out_before) * tool::eval::layout_steps));
        };
        while (!shared_due_.empty() && shared_due_.begin()->first <= started) {
            if (!ledger.has_room()) {
                cut = true;
                break;
            }
            const UINT_PTR window_timer_id = shared_due_.begin()->second;
            shared_due_.erase(shared_due_.begin());
            const auto found = timers_.find(window_timer_id);
            if (found == timers_.end())
                continue;
            timer_record& record = found->second;
            record.due = started + record.interval;
            shared_due_.emplace(*record.due, window_timer_id);

            const timer_record timer = record;
            const tool::handle<dom::element> element = timer.target->element();
            if (document* const shown_in = element ? element->document() : nullptr) {
                const tool::eval::charged_account account(shown_in->script_steps, shown_in != root_element());
                deliver_charged_tick(timer);
            } else {
                deliver_charged_tick(timer);
            }
        }
    }
    if (shared_due_.empty() || !document_) {
        set_window_timer(shared_timer_id, 0);
        return;
    }
    // However little each tick costs by its count, the shared timers rest long enough after each of theirs to take
    // a fifth of the thread at most.
    const std::uint64_t now = timer_clock();
    const std::uint64_t next_due = shared_due_.begin()->first;
    const std::uint64_t rest = (now - started) * rest_after_ticks;
    shared_rest_until_ = now + rest;
    arm_shared_timer(std::max<std::uint64_t>({cut ? 1 : next_due > now ? next_due - now : 0, rest, 1}));
}

void view::arm_shared_timer(std::uint64_t delay) {
    constexpr std::uint64_t longest = USER_TIMER_MAXIMUM;
    const std::uint64_t armed = std::clamp<std::uint64_t>(delay, 1, longest);
    set_window_timer(shared_timer_id, static_cast<unsigned>(armed));
    shared_timer_armed_ = true;
    shared_timer_at_ = timer_clock() + armed;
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
    const restyle_count restyles(*this, !ticking_);
    animation.start(*this, element, target);
    if (element.animation())
        animated_.push(element);
    charge_step(*this, element, restyles.made());
    return true;
}

void view::stop_animation(dom::element& element) {
    const tool::handle<dom::element> held = &element;
    const bool listed = animated_.remove(element);
    if (!listed && !element.animation())
        return;
    const restyle_count restyles(*this, !ticking_);
    end_animation(*this, element);
    charge_step(*this, element, restyles.made());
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
    const tool::scoped_value ticking(tick_began_, tick_began_ ? tick_began_ : posted_events_.next_serial());
    tick_ledger ledger(*this);

    // A step may start and stop any animation, its own included.
    constexpr unsigned soonest = 1;
    std::optional<unsigned> next_step;
    {
        const tool::scoped_value ticking(ticking_, true);
        const struct gathering {
            view& shown_by;
            bool gathered_before;
            explicit gathering(view& view) : shown_by(view), gathered_before(view.gather_invalidations(true)) {}
            ~gathering() { shown_by.gather_invalidations(gathered_before); }
            gathering(const gathering&) = delete;
            gathering& operator=(const gathering&) = delete;
        } gathered(*this);
        animated_.begin_round();
        while (ledger.has_room()) {
            const tool::handle<dom::element> element = animated_.next_in_round();
            if (!element)
                break;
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
        if (!animated_.round_done()) {
            tick_was_cut_ = true;
            next_step = soonest;
        }
        animated_.end_round();
    }

    ledger.update();
    tick_overran_ = ledger.spent() > tool::eval::max_tick_steps;
    return next_step.value_or(soonest);
}

} // namespace view
