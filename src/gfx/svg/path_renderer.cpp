/*
 * Restores the inherited attributes and the world transform as elements close, by saving them just
 * before a frame's first change, so that a frame has at most one entry in saved_.
 */
#include "gfx/svg/path_renderer.h"

namespace agg_svg {

path_renderer::path_renderer(gfx::vector_canvas& canvas) : canvas_(canvas) {
    canvas_.reset_path_transform();
}

void path_renderer::pop() {
    if (depth_ == 0)
        return;
    // The entry on top may belong to an outer frame, when this one changed nothing.
    if (!saved_.empty() && saved_.back().depth == depth_) {
        attributes_ = std::move(saved_.back().attributes);
        canvas_.set_transform(saved_.back().world_transform);
        saved_.pop_back();
    }
    --depth_;
}

void path_renderer::apply_affine(const gfx::affine& matrix) {
    save_before_change();
    canvas_.apply_affine(matrix);
}

void path_renderer::save_before_change() {
    if (depth_ > 0 && (saved_.empty() || saved_.back().depth != depth_))
        saved_.push_back({depth_, attributes_, canvas_.world_transform()});
}

presentation& path_renderer::changed() {
    save_before_change();
    return attributes_;
}

} // namespace agg_svg
