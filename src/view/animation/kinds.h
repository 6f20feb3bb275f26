#pragma once

// The animations that `make_animation` makes.

#include "view/animation.h"

namespace view {

/// When an animation's next frame is due. The view steps all its animations whenever one of them asks for it.
class frame_deadline {
public:
    bool is_set() const { return delay_ != 0; }

    void set(unsigned now, unsigned delay) {
        start_ = now;
        delay_ = delay;
    }

    /// 0 when the frame is due. The clock may wrap around.
    unsigned time_left(unsigned now) const { return now - start_ < delay_ ? delay_ - (now - start_) : 0; }

private:
    unsigned start_ = 0;
    unsigned delay_ = 0;
};

/// Cross-fades an element from the style that it holds to the target style.
tool::handle<animation> make_blend_transition();

/// Grows the descendants that the target style makes appear, and shrinks those that it makes disappear.
tool::handle<animation> make_slide_transition();

/// Plays the element's animated background and foreground images.
tool::handle<animation> make_image_animation();

/// Runs the scripts "animation-start!", "animation-step!" and "animation-end!".
tool::handle<animation> make_script_animation();

} // namespace view
