#include "gfx/image/animated_image.h"

namespace gfx {

void animated_image::draw(graphics& surface, const rect& destination, const rect&) {
    if (!frames_.empty())
        frames_.front().picture->draw_at(surface, destination.origin() + frames_.front().position);
}

} // namespace gfx
