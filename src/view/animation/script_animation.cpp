#include "view/actor.h"
#include "view/animation/kinds.h"
#include "view/view.h"

namespace view {
namespace {

/// The script's value; undefined when there is no such script or it cancelled. It runs on behalf of `started_by` too.
tool::value run_script(view& view, dom::element& element, dom::event_script which, const actor& started_by) {
    const actor_scope acting(actor::least(actor::now(), started_by));
    event_record event(0, &element);
    tool::value result;
    return element.run_event_script(view, event, which, &result) ? tool::value() : result;
}

class script_animation final : public animation {
public:
    void start(view& view, dom::element& element, const dom::style&) override {
        started_by_ = actor::now();
        attach(view, element);
        run_script(view, element, dom::event_script::animation_start, started_by_);
    }

    /// The step script answers the delay that it wants.
    unsigned step(view& view, dom::element& element, unsigned now) override {
        if (const unsigned wait = next_step_.time_left(now))
            return wait;
        const tool::value answer = run_script(view, element, dom::event_script::animation_step, started_by_);
        const auto delay = static_cast<unsigned>(answer.is_int() ? std::max(answer.as_int(), 0) : 0);
        next_step_.set(now, delay);
        return delay;
    }

    void end(view& view, dom::element& element) override {
        run_script(view, element, dom::event_script::animation_end, started_by_);
    }

    bool keeps_visible() const override { return false; }

private:
    frame_deadline next_step_;
    /// Who started it, on whose behalf its scripts run.
    actor started_by_;
};

} // namespace

tool::handle<animation> make_script_animation() {
    return tool::make_handle<script_animation>();
}

} // namespace view
