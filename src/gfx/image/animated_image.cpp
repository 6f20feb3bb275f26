#include "gfx/image/animated_image.h"

namespace gfx {

void animated_image::draw(graphics& surface, const rect& destination, const rect&) {
    if (!frames_.empty())
        frames_.front().picture->draw_at(surface, destination.origin() + frames_.front().position);
}

void animated_image::draw_tiled(graphics& surface, const rect& destination, point offset) {
    if (!frames_.empty())
        frames_.front().picture->draw_tiled(surface, destination, offset);
}

} // namespace gfx
