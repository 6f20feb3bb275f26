/*
 * Plays animated images by letting an `image_frame_player` compose the frames and handing out its
 * canvas through `picture_for` when the element asks for the image. The players share one
 * deadline, so a step that is due moves them together. A step ends the animation when there is
 * nothing to play or the element is not visible.
 */
#include "view/animation/image_frame_player.h"
#include "view/animation/kinds.h"
#include "view/view.h"

namespace view {
namespace {

/// The element paints itself as ever, and asks for the frame in place of each animated image.
class image_animation final : public animation {
public:
    void start(view& view, dom::element& element, const dom::style&) override {
        for (gfx::image* image : {element.foreground_image(view), element.background_image(view)}) {
            // `picture_for` gives back the image itself until a player shows it, so one image used
            // as foreground and background gets one player.
            if (image && image->as_animated() && picture_for(image) == image)
                players_.emplace_back(*image->as_animated(), view.image_pixels.get());
        }
        attach(view, element);
    }

    unsigned step(view& view, dom::element& element, unsigned now) override {
        if (players_.empty() || !element.is_chain_visible())
            return 0;
        if (const unsigned wait = next_frame_.time_left(now))
            return wait;

        // The players drew their first frame when they were made, so the first step only asks how
        // long it is to show.
        const bool is_first = !next_frame_.is_set();
        unsigned delay = UINT_MAX;
        for (image_frame_player& player : players_)
            delay = std::min(delay, is_first ? player.delay() : player.advance());
        if (!is_first)
            view.refresh_element_area(element);
        next_frame_.set(now, delay);
        return delay;
    }

    bool keeps_visible() const override { return false; }

    gfx::image* picture_for(gfx::image* image) override {
        const auto player = std::ranges::find(players_, image, &image_frame_player::image);
        return player != players_.end() && player->canvas() ? player->canvas() : image;
    }

private:
    std::vector<image_frame_player> players_;
    frame_deadline next_frame_;
};

} // namespace

tool::handle<animation> make_image_animation() {
    return tool::make_handle<image_animation>();
}

} // namespace view
