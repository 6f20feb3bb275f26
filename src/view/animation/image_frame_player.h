#pragma once

#include "gfx/image/animated_image.h"
#include "gfx/image/pixel_budget.h"

namespace view {

/// Composes the frames of an animated image, one after the other, on a canvas of its own.
class image_frame_player {
public:
    /// Shows the first frame. The canvases take their pixels from `budget`, where there is one, and past it the player
    /// has nothing to play.
    explicit image_frame_player(gfx::animated_image& image, gfx::pixel_budget* budget = nullptr);

    const gfx::image* image() const { return image_; }

    /// Null when there was no memory for it; the player then has nothing to play.
    gfx::bitmap* canvas() const { return canvas_; }

    /// For how many milliseconds the frame on the canvas is to show.
    unsigned delay() const;

    /// Moves on to the next frame and answers its delay; 0 when the last pass is over.
    unsigned advance();

private:
    const gfx::animation_frame& frame() const { return image_->frames()[index_]; }
    bool starts_another_pass();
    tool::handle<gfx::bitmap> make_canvas() const;
    void dispose_of_frame();
    void draw_frame();

    tool::handle<gfx::animated_image> image_;
    tool::handle<gfx::pixel_budget> budget_;
    tool::handle<gfx::bitmap> canvas_;
    tool::handle<gfx::bitmap> covered_; ///< What lay under a frame that is to be taken back.
    std::size_t index_ = 0;
    int repeats_done_ = 0;
};

} // namespace view
