#include "gfx/image/animated_image.h"

namespace gfx {

void animated_image::draw(graphics& surface, const rect& destination, const rect&) {
    if (!frames_.empty())
        frames_.front().picture->draw_at(surface, destination.origin() + frames_.front().position);
}

// The image itself does not tile; a repeated background tiles the frames that its player composes.
void animated_image::draw_tiled(graphics&, const rect&, point) {}

} // namespace gfx
