/*
 * Builds each frame on top of what the earlier ones left on one canvas, as the disposal and blend
 * modes of the frames demand. Within a pass, `advance` disposes of the old frame, then moves the
 * index and draws the new one; `frame()` follows the index, so that order matters. Without a
 * canvas, `delay` and `advance` answer 0.
 */
#include "view/animation/image_frame_player.h"

#include "gfx/image/pixel.h"

namespace view {

image_frame_player::image_frame_player(gfx::animated_image& image, gfx::pixel_budget* budget)
    : image_(&image), budget_(budget) {
    if (image.valid())
        canvas_ = make_canvas();
    if (canvas_) {
        canvas_->fill_all(gfx::transparent_white);
        draw_frame();
    }
}

tool::handle<gfx::bitmap> image_frame_player::make_canvas() const {
    const gfx::pixel_budget::charging charged(budget_ ? budget_.get() : gfx::pixel_budget::charged());
    return gfx::make_bitmap(image_->size(), gfx::argb_pixel_bytes);
}

unsigned image_frame_player::delay() const {
    // A delay of 0 would end the animation.
    return canvas_ ? std::max(frame().delay_ms, 1u) : 0;
}

unsigned image_frame_player::advance() {
    if (!canvas_)
        return 0;
    if (index_ + 1 < image_->frames().size()) {
        dispose_of_frame();
        ++index_;
    } else if (starts_another_pass()) {
        // A new pass starts from an empty canvas, so the last frame needs no disposal.
        canvas_->fill_all(gfx::transparent_white);
        index_ = 0;
    } else {
        return 0;
    }
    draw_frame();
    return delay();
}

bool image_frame_player::starts_another_pass() {
    const int repeats = image_->loop_count();
    // A loop count of 2 answers true twice and then false, which makes three passes in all.
    return repeats == gfx::animated_image::loop_forever || repeats_done_++ < repeats;
}

void image_frame_player::dispose_of_frame() {
    if (frame().disposal == gfx::frame_disposal::background)
        canvas_->fill(frame().area(), gfx::transparent_white);
    else if (frame().disposal == gfx::frame_disposal::previous && covered_)
        canvas_->copy_at({}, *covered_, covered_->bounds());
}

void image_frame_player::draw_frame() {
    if (frame().disposal == gfx::frame_disposal::previous) {
        if (!covered_)
            covered_ = make_canvas();
        // Saved before the frame is drawn, for `dispose_of_frame` to put back; without memory for
        // the copy the frame stays.
        if (covered_)
            covered_->copy_at({}, *canvas_, canvas_->bounds());
    }
    const gfx::bitmap& picture = *frame().picture;
    if (frame().blend == gfx::frame_blend::over)
        canvas_->blend_at(frame().position, picture, picture.bounds());
    else
        canvas_->copy_at(frame().position, picture, picture.bounds());
}

} // namespace view
