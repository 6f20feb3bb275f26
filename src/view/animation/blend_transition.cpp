/*
 * Cross-fades an element by drawing it off-screen twice, in the old style and in the target style,
 * and showing a mixture of the two pictures in its place. `start` makes the pictures, `step`
 * renews the mixture and `paint` draws it. Once the countdown is at 0, or when a picture is not
 * valid, `paint` declines and the element draws itself.
 */
#include "gfx/bitmap_graphics.h"
#include "view/animation/kinds.h"
#include "view/view.h"

namespace view {
namespace {

class blend_transition final : public animation {
public:
    void start(view& view, dom::element& element, const dom::style& target) override {
        const dom::style_handle old_style = &element.held_style();
        area_ = element.repaint_box();
        element.set_held_style(target);
        area_ |= element.repaint_box();

        // The old style is drawn first, because `picture_in` leaves its style on the element and
        // the target has to be the one that stays.
        old_picture_ = picture_in(*old_style, view, element);
        new_picture_ = picture_in(target, view, element);
        mixed_picture_ = tool::make_handle<gfx::argb_bitmap>(area_.size());
        if (has_pictures())
            mixed_picture_->copy_at({}, *old_picture_, old_picture_->bounds());

        attach(view, element);
        state_ = element.state;
        attributes_ = element.attributes;
    }

    unsigned step(view& view, dom::element& element, unsigned now) override {
        if (const unsigned wait = next_frame_.time_left(now))
            return wait;
        // The count falls from 16, so fifteen steps show a mixture and the sixteenth ends the
        // fade.
        if (--steps_left_ == 0 || !has_pictures() || element.state != state_ || element.attributes != attributes_)
            return 0;

        // Each mixture starts from the old picture again; blending onto the last mixture would add
        // up the earlier steps.
        mixed_picture_->copy_at({}, *old_picture_, old_picture_->bounds());
        // The constant falls from 15 * 255 / 16 = 239 in the first step to 255 / 16 = 15 in the
        // last one that mixes.
        mixed_picture_->blend_constant(*new_picture_, steps_left_ * 255 / step_count);
        view.refresh_element_rect(element, area_);
        next_frame_.set(now, frame_milliseconds);
        return frame_milliseconds;
    }

    void end(view& view, dom::element& element) override { view.refresh_element_rect(element, area_); }
    bool keeps_visible() const override { return false; }

    bool paint(gfx::graphics& surface, view&, dom::element&, gfx::point origin) override {
        if (steps_left_ == 0 || !has_pictures())
            return false;
        // Out of sight only the drawing is skipped; the answer stays true, or the element would
        // paint itself.
        if (surface.rect_visible(area_ + origin))
            surface.draw_image(area_ + origin, mixed_picture_);
        return true;
    }

private:
    static constexpr int step_count = 16;
    static constexpr unsigned frame_milliseconds = 12;

    bool has_pictures() const { return old_picture_->valid() && new_picture_->valid() && mixed_picture_->valid(); }

    /// Leaves the element with that style, and its descendants with what they inherit from it.
    tool::handle<gfx::argb_bitmap> picture_in(const dom::style& style, view& view, dom::element& element) const {
        // Painting would do this itself, and compute the style anew on the way.
        if (element.needs_measure())
            element.relayout_in_place(view);
        element.reset_children_styles(true);
        element.set_held_style(style);

        const auto picture = tool::make_handle<gfx::argb_bitmap>(area_.size());
        if (picture->valid()) {
            picture->fill_all(gfx::transparent_white);
            const gfx::point origin = element.position_in_view();
            gfx::bitmap_graphics surface(*picture);
            // Puts the corner of `area_` on the first pixel: with the element at (100, 50) and an
            // area that begins at (-4, -4), the origin is (96, 46).
            surface.set_origin(area_.origin() + origin);
            element.draw(surface, view, origin);
            element.draw_outline(surface, view, origin);
        }
        return picture;
    }

    gfx::rect area_; ///< In the element's coordinates.
    tool::handle<gfx::argb_bitmap> old_picture_, new_picture_, mixed_picture_;
    int steps_left_ = step_count;
    frame_deadline next_frame_;

    // The pictures are out of date when these change.
    dom::element_state state_ = dom::element_state::none;
    dom::attribute_list attributes_;
};

} // namespace

tool::handle<animation> make_blend_transition() {
    return tool::make_handle<blend_transition>();
}

} // namespace view
