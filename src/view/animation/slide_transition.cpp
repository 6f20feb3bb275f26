/*
 * Slides descendants open or shut when a new style makes them appear or disappear. The slide runs
 * on the element whose style changes and attaches a `collapse_animation` to each descendant whose
 * `takes_space` differs between its old and new style. The collapses dictate size and painting,
 * while the slide steps them and the view steps the slide. A part is over when its collapse
 * answers 0 or its element no longer runs it, and the slide is over when no part wants a further
 * step.
 */
#include "gfx/graphics.h"
#include "tool/eval/budget.h"
#include "view/actor.h"
#include "view/animation/kinds.h"
#include "view/view.h"

namespace view {
namespace {

/// Dictates the height or width of one element that appears or disappears. Its slide steps it, not the view.
class collapse_animation final : public animation {
public:
    explicit collapse_animation(bool showing) : showing_(showing) {}

    void start(view& view, dom::element& element, const dom::style&) override {
        const css::flow flow = css::or_default(element.parent->computed_style(view).flow);
        vertical_ = flow == css::flow::vertical || flow == css::flow::v_flow;
        if (showing_) {
            from_ = vertical_ ? 1 : 0;
            // Measured before `attach`, while the override cannot yet impose the small starting
            // size.
            to_ = full_extent(view, element);
        } else {
            from_ = vertical_ ? element.size.height : element.size.width;
            to_ = vanishing_extent(element);
        }
        current_ = from_;
        attach(view, element);
    }

    /// Covers a tenth of the way that remains.
    unsigned step(view&, dom::element&, unsigned) override {
        // With 199 still to go the stride is 19; below 30 it stays at 2, so that the end is
        // reached, and the last stride may pass it by a pixel or two.
        const int stride = std::max(shortest_stride, std::abs(to_ - current_) / 10);
        current_ += to_ > from_ ? stride : -stride;
        const bool goes_on = to_ > from_ ? current_ < to_ : to_ < from_ && current_ >= to_;
        return goes_on ? 1 : 0;
    }

    std::optional<int> width_override() const override { return vertical_ ? std::nullopt : std::optional(current_); }
    std::optional<int> height_override() const override { return vertical_ ? std::optional(current_) : std::nullopt; }

    /// A disappearing element fades over the second half of its way.
    bool paint(gfx::graphics& surface, view& view, dom::element& element, gfx::point origin) override {
        const bool fades = !showing_ && from_ != to_;
        // Going from 200 to 0, a current size of 100 gives 256 and one of 50 gives 128; a size
        // below 0 is clamped to 0 when drawn. The product is 64 bits wide so that a large size
        // cannot overflow it.
        const auto opacity = fades ? std::int64_t{current_} * 512 / (from_ - to_) : css::opacity_opaque;
        const gfx::scoped_clip clip(surface, element.ink_box() + origin);
        element.draw_with_opacity(surface, view, origin,
                                  static_cast<int>(std::clamp<std::int64_t>(opacity, 0, css::opacity_opaque)), true);
        return true;
    }

private:
    static constexpr int shortest_stride = 2;

    int full_extent(view& view, dom::element& element) const {
        const gfx::size room = element.parent->size;
        element.measure_and_place(view, room);
        if (!vertical_)
            return element.width_for(view, room.width);
        const int height = element.height_for(view, room.height);
        // A measured height of 0 falls back to the intrinsic height, if there is one.
        return height != 0 ? height : element.intrinsic.height.value_or(0);
    }

    /// The content size at which the borders and paddings take no room either.
    int vanishing_extent(const dom::element& element) const {
        // With no overhang, a border and padding of 5 in all at the top and 5 at the bottom give
        // -10, which cancels them out.
        const dom::edges frame = element.border + element.padding;
        const dom::edges overhang = element.margin.overhang();
        return vertical_ ? overhang.top - overhang.bottom - frame.vertical()
                         : overhang.left - overhang.right - frame.horizontal();
    }

    bool showing_;
    bool vertical_ = true;
    int from_ = 0, current_ = 0, to_ = 0;
};

class slide_transition final : public animation {
public:
    void start(view& view, dom::element& element, const dom::style& target) override {
        started_by_ = actor::now();
        element.set_held_style(target);

        // Computing one style may compute those below it, so all the old ones are noted first.
        std::vector<std::pair<tool::handle<dom::element>, bool>> took_space;
        element.visit([&](dom::element& part) {
            // The element itself does not slide, and a part without an earlier style has nothing
            // to compare with.
            if (&part != &element && &part.previous_style() != &dom::unresolved_style())
                took_space.emplace_back(&part, part.previous_style().takes_space());
            return false;
        });
        for (const auto& [part, before] : took_space) {
            const dom::style_handle style = &part->computed_style(view);
            if (style->takes_space() != before && part->parent) {
                const auto collapse = tool::make_handle<collapse_animation>(!before);
                // Stopped before the collapse starts, because a size override of the old animation
                // could distort what the collapse measures.
                view.stop_animation(*part);
                collapse->start(view, *part, *style);
                parts_.push_back({part, collapse});
            }
        }
        attach(view, element);
    }

    /// What a step moves, under the mouse too, it moves for whoever started the slide.
    unsigned step(view& view, dom::element& element, unsigned now) override {
        const actor_scope acting(actor::least(actor::now(), started_by_));
        unsigned delay = 0;
        // The predicate does the stepping: `erase_if` calls it once for each part and drops those
        // that are finished.
        std::erase_if(parts_, [&](const moving_part& part) {
            // Each part is a step of its own, which the tick's budget counts as it counts those of the view's list.
            static_cast<void>(tool::eval::take_pass_steps(tool::eval::animation_step_steps));
            const unsigned wanted = part.is_running() ? part.collapse->step(view, *part.element, now) : 0;
            if (wanted == 0)
                part.finish(view);
            // One part that still wants a step keeps the whole slide going.
            delay = std::max(delay, wanted);
            return wanted == 0;
        });
        view.updates.request(view, &element, true);
        return delay;
    }

    void end(view& view, dom::element& element) override {
        const actor_scope acting(actor::least(actor::now(), started_by_));
        // `parts_` is empty before the first part finishes, so nothing that `finish` sets off can
        // change the list under the loop.
        for (const moving_part& part : std::exchange(parts_, {}))
            part.finish(view);
        view.updates.schedule(view, &element, true);
    }

private:
    struct moving_part {
        tool::handle<dom::element> element;
        tool::handle<animation> collapse;

        // False once another animation has taken the element over, which `finish` must then leave
        // alone.
        bool is_running() const { return element->animation() == collapse; }

        void finish(view& view) const {
            if (!is_running())
                return;
            // The element may have left this view. The refresh comes while the collapse still
            // keeps a disappearing element visible.
            if (element->view() == &view)
                view.refresh_element_area(*element);
            element->exchange_animation(nullptr);
        }
    };

    std::vector<moving_part> parts_;
    actor started_by_;
};

} // namespace

tool::handle<animation> make_slide_transition() {
    return tool::make_handle<slide_transition>();
}

} // namespace view
