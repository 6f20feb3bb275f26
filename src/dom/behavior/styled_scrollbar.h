#pragma once

#include "dom/style.h"
#include "gfx/geometry.h"
#include "gfx/theme/theme_renderer.h"

#include <array>
#include <memory>
#include <optional>

namespace css {
class style_sheet;
}
namespace view {
enum class scroll_code : std::uint32_t;
}

namespace behavior {

/// What a scroll bar shows. The position runs from `min` to `max - page`.
struct scroll_values {
    int position = 0;
    int min = 0;
    int max = 100;
    int page = 10;
    int step = 1;

    friend bool operator==(const scroll_values&, const scroll_values&) = default;
};

/// One scroll bar, drawn by the theme or by the style set that its element names. It turns the mouse into scroll events
/// for that element and never moves by itself: whoever scrolls sets its values.
class styled_scrollbar {
public:
    /// A bar that sticks to its end starts there, and keeps its distance from it when its range changes.
    explicit styled_scrollbar(bool vertical, bool stick_to_end = false);
    ~styled_scrollbar();

    bool is_vertical() const { return vertical_; }
    void set_vertical(bool vertical) { vertical_ = vertical; }

    const scroll_values& values() const { return values_; }
    int position() const { return values_.position; }
    void set_position(int position);
    void set_values(const scroll_values& values);

    /// In the owner's coordinates.
    const gfx::rect& area() const { return area_; }
    void set_area(const gfx::rect& area) { area_ = area; }

    /// The width that a vertical bar asks for, or the height that a horizontal one does.
    int thickness(view::view& view, dom::element& owner);

    /// Divides the area among the buttons, the slider and the track. Due after a change of the area or the values.
    void layout_parts(view::view& view, dom::element& owner);

    /// Takes the part styles anew and invalidates the bar.
    void refresh(view::view& view, dom::element& owner);
    void refresh_styles(view::view& view, dom::element& owner);

    /// `area` is the bar's area on the surface.
    void paint(view::view& view, dom::element& owner, gfx::graphics& surface, const gfx::rect& area);

    /// The caller keeps the bar alive, since its owner may drop it in answer to a scroll event.
    bool on_mouse(view::view& view, dom::element& owner, view::mouse_event& event);

private:
    using part = gfx::scrollbar_part;
    static constexpr std::size_t part_count = 6;

    /// Where the parts lie, in pixels from the start of the bar.
    struct part_layout {
        int prev_length = 0, next_length = 0;
        int next_start = 0;
        int slider_start = 0;
        int slider_length = 0; ///< 0 for no slider.
    };

    /// A part's style, or null for the theme, and the state that it was taken for.
    struct part_look {
        dom::style_handle style;
        std::optional<gfx::scrollbar_state> state;
    };

    int along(gfx::point point) const { return vertical_ ? point.y : point.x; }
    int length() const { return vertical_ ? area_.height() : area_.width(); }
    int breadth() const { return vertical_ ? area_.width() : area_.height(); }
    int slider_travel() const { return length() - 2 * breadth() - parts_.slider_length; }
    std::int64_t scroll_range() const { return std::int64_t{values_.max} - values_.min - values_.page; }
    int limited(std::int64_t position) const;

    const dom::style* style_of(part which) const { return looks_[static_cast<std::size_t>(which)].style; }
    gfx::scrollbar_state state_of(part which) const;
    void paint_part(view::view& view, gfx::graphics& surface, part which, const gfx::rect& area) const;

    part hit_test(gfx::point point) const;
    void set_hot_part(view::view& view, dom::element& owner, std::optional<part> hot);
    void press(view::view& view, dom::element& owner, gfx::point point);
    void drag_slider(view::view& view, dom::element& owner, gfx::point point);
    void release(view::view& view, dom::element& owner, const view::mouse_event& event);
    void send_scroll(view::view& view, dom::element& owner, view::scroll_code code, std::int64_t position) const;

    bool vertical_;
    bool stick_to_end_;
    scroll_values values_;
    gfx::rect area_;
    part_layout parts_;

    std::optional<part> hot_part_; ///< Under the mouse, or being pressed.
    bool pressed_ = false;
    int drag_offset_ = 0;

    tool::handle<css::style_sheet> style_set_;
    std::array<part_look, part_count> looks_;
};

/// The two scroll bars of a block, and its scroll position along an axis that has none.
struct scrollbar_pair {
    std::shared_ptr<styled_scrollbar> vertical, horizontal;
    gfx::point offset;
    bool laid_out = false; ///< Cleared by the owner whenever it makes, changes or deletes a bar.

    /// Puts the bars along the edges of the owner's content box. They share the row and the column where they meet.
    void layout(view::view& view, dom::element& owner);
    void refresh(view::view& view, dom::element& owner) const;
    void paint(gfx::graphics& surface, view::view& view, dom::element& owner, gfx::point origin, bool paint_horizontal,
               bool paint_vertical);
    bool on_mouse(view::view& view, dom::element& owner, view::mouse_event& event);

    /// 0 without that bar.
    int vertical_width(view::view& view, dom::element& owner) const;
    int horizontal_height(view::view& view, dom::element& owner) const;

    /// The owner's content box, or its padding box, cut at the bars: after laying them out, and as they stand.
    gfx::rect client_rect(view::view& view, dom::element& owner, bool with_padding);
    gfx::rect scroll_area_rect(dom::element& owner, bool with_padding) const;
};

} // namespace behavior
