#pragma once

#include "builtin_behaviors/items.h"
#include "dom/behavior/event_handler.h"

namespace behavior {

/// A track with a thumb that shows a whole number. The value and its limits are attributes, which every operation
/// reads anew; the thumb is the element's last child.
class slider final : public event_handler {
public:
    std::string_view name() const override { return "slider"; }
    behavior::control_type control_type() const override { return control_type::slider; }
    bool is_focusable(dom::element&) override;

    void on_attached(view::view&, dom::element&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;
    void on_size(view::view&, dom::element&) override;
    bool draw_background(view::view& view, dom::element& track, gfx::graphics&, const gfx::rect&) override {
        on_size(view, track);
        return false;
    }

    // Across the track, the slider is as large as its thumb.
    bool min_intrinsic_width(view::view&, dom::element&, int& pixels) override;
    bool max_intrinsic_width(view::view& view, dom::element& track, int& pixels) override {
        return min_intrinsic_width(view, track, pixels);
    }
    bool intrinsic_height(view::view&, dom::element&, int& pixels) override;
    bool height_at_width(view::view& view, dom::element& track, int& pixels) override {
        return intrinsic_height(view, track, pixels);
    }

    bool get_value(dom::element&, tool::value&) override;
    bool set_value(dom::element&, const tool::value&) override;
    bool set_text_value(dom::element&, std::wstring_view) override;

private:
    struct scale;

    scale read_scale(const dom::element& track);

    /// Whether the value grows toward the right, or toward the bottom.
    bool grows_along_axis(const dom::element& track) const;

    /// False when the value, snapped and limited, is the one that shows.
    bool store_value(dom::element& track, std::int64_t wanted);
    void change_value(view::view& view, dom::element& track, std::int64_t wanted, input_device device);
    void step(view::view& view, dom::element& track, int code, input_device device);
    void drag_to(view::view& view, dom::element& track, dom::element& thumb, int place);
    void press(view::view& view, dom::element& track, dom::element& thumb, const view::mouse_event& event);

    std::optional<int> drag_offset_; ///< While dragging: from the thumb's leading edge to the pointer.
    bool reversed_ = false;          ///< "max" was once found below "min".
    tool::ustring buddy_id_;         ///< Of the element that shows the value as its text.
};

} // namespace behavior
