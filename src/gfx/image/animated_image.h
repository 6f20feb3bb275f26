#pragma once

#include "gfx/image/bitmap.h"

namespace gfx {

/// What becomes of a frame's area before the next frame is drawn.
enum class frame_disposal { unspecified, keep, background, previous };

enum class frame_blend { over, replace };

struct animation_frame {
    tool::handle<bitmap> picture;
    point position;
    unsigned delay_ms = 0;
    frame_disposal disposal = frame_disposal::unspecified;
    frame_blend blend = frame_blend::over;

    rect area() const { return {position, picture->size()}; }
};

/// The frames of an animated GIF or PNG. By itself it draws the first; a player composes the others on a canvas of its
/// own, so that one image can play in several places.
class animated_image final : public image {
public:
    static constexpr int no_loop_count = -1;
    static constexpr int loop_forever = 0;

    explicit animated_image(gfx::size canvas) : canvas_(canvas) {}

    const std::vector<animation_frame>& frames() const { return frames_; }
    void add_frame(animation_frame frame) { frames_.push_back(std::move(frame)); }

    /// How often the frames are shown again after the first pass, as a GIF counts; or one of the two constants above.
    int loop_count() const { return loop_count_; }
    void set_loop_count(int count) { loop_count_ = count; }

    bool valid() const override { return frames_.size() > 1; }
    bool is_animated() const override { return true; }
    bool is_transparent() const override { return true; }
    animated_image* as_animated() override { return this; }
    gfx::size size() const override { return canvas_; }

    /// The first frame, unscaled.
    void draw(graphics& surface, const rect& destination, const rect& source) override;
    void draw_tiled(graphics& surface, const rect& destination, point offset) override;

private:
    std::vector<animation_frame> frames_;
    gfx::size canvas_;
    int loop_count_ = no_loop_count;
};

} // namespace gfx
