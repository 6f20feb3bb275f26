#pragma once

#include "builtin_behaviors/calendar/calendar_page.h"
#include "dom/behavior/event_handler.h"

namespace behavior {

/// A month calendar that zooms out to a year, a decade and a century. It writes its own content into an empty element.
class calendar final : public event_handler {
public:
    /// Why the date changed: the reason of the event that says so. A `silent` change posts none.
    enum class change_reason : int { silent = -1, cell_click = 0, key = 1, mouse = 2 };

    std::string_view name() const override { return "calendar"; }
    behavior::control_type control_type() const override { return control_type::calendar; }
    bool is_focusable(dom::element&) override;
    bool is_content_empty(dom::element&) override { return !date_.is_valid(); }

    void on_attached(view::view&, dom::element&) override;
    bool on_behavior_event(view::view&, dom::element&, dom::behavior_event&) override;
    bool on_key(view::view&, dom::element&, view::key_event&) override;
    bool on_mouse(view::view&, dom::element&, view::mouse_event&) override;

    // Every page has the size of the first.
    bool min_intrinsic_width(view::view& view, dom::element& element, int& pixels) override {
        return give(pixels, measured_size(view, element).width);
    }
    bool max_intrinsic_width(view::view& view, dom::element& element, int& pixels) override {
        return min_intrinsic_width(view, element, pixels);
    }
    bool intrinsic_height(view::view& view, dom::element& element, int& pixels) override {
        return give(pixels, measured_size(view, element).height);
    }
    bool height_at_width(view::view& view, dom::element& element, int& pixels) override {
        return intrinsic_height(view, element, pixels);
    }

    bool get_value(dom::element&, tool::value&) override;
    bool set_value(dom::element&, const tool::value&) override;
    bool set_text_value(dom::element& element, std::wstring_view text) override {
        return set_value(element, tool::value(text));
    }

private:
    static bool give(int& pixels, int measured) {
        pixels = measured;
        return measured > 0;
    }

    /// The size of the first page, measured when it is first asked for: the element is attached before its style is
    /// final, and so before any measure of it holds. Empty while it is being measured.
    gfx::size measured_size(view::view& view, dom::element& element);

    void render_page(view::view& view, dom::element& element);
    void show_page(view::view& view, dom::element& element, calendar_date date);
    void set_current(view::view& view, dom::element& element, calendar_date date, change_reason reason);

    /// A move out of the range of years does nothing.
    void go(view::view& view, dom::element& element, const calendar_move& move, change_reason reason);
    void move_by(view::view& view, dom::element& element, int cells, change_reason reason);

    std::optional<calendar_date> date_of_cell(const dom::element& cell) const;
    bool on_click(view::view& view, dom::element& element, dom::element* cell, const dom::element* target);
    void on_wheel(view::view& view, dom::element& element, const dom::element& cell, const view::mouse_event& event);

    calendar_date date_;
    calendar_page page_{calendar_mode::month, calendar_date::today()}; ///< The one that shows.
    gfx::size size_;
    bool measuring_ = false;
    bool pressed_ = false;
};

/// The "value" attribute of the current cell of the calendar in `container`.
std::optional<tool::ustring> current_cell_value(dom::element& container);

} // namespace behavior
