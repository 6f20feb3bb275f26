/*
 * Maps an animation type to the function that makes it.
 */
#include "view/animation/kinds.h"

namespace view {

tool::handle<animation> make_animation(animation_type type) {
    switch (type) {
    case animation_type::blend: return make_blend_transition();
    case animation_type::slide: return make_slide_transition();
    case animation_type::image: return make_image_animation();
    case animation_type::script: return make_script_animation();
    }
    // A number without an enumerator, such as 5, ends up here and gives null.
    return {};
}

} // namespace view
