#pragma once

#include "dom/element.h"

#include <optional>
#include <vector>

namespace behavior {

/// Makes the descendants that its "magnify" selector names grow as the pointer comes near, like a dock of icons.
class magnifier final : public event_handler {
public:
    static constexpr std::string_view behavior_name = "magnifier";

    std::string_view name() const override { return behavior_name; }
    behavior::control_type control_type() const override { return control_type::none; }

    void on_attached(view::view&, dom::element&) override;
    void on_detached(view::view&, dom::element&) override;
    bool on_timer(view::view&, dom::element&, int timer_id) override;

private:
    class lens;

    struct item {
        tool::handle<dom::element> element;
        /// Taken when the item first grows: nothing is laid out yet when the behaviour attaches.
        std::optional<gfx::size> base_size;
        double scale = 1, target_scale = 1;
    };

    void aim(view::view& view, dom::element& element, std::optional<gfx::point> pointer);
    double scale_at(gfx::point pointer, const gfx::rect& box) const;
    bool step(view::view& view, dom::element& element);
    void step_item(view::view& view, item& magnified) const;

    std::vector<item> items_;
    double radius_x_ = 0, radius_y_ = 0, magnification_ = 0, magnification_step_ = 0;
    tool::handle<event_handler> lens_;
};

} // namespace behavior
