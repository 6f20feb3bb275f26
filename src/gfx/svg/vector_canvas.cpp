/*
 * Keeps the drawing state and hands it, with the current path, to a rasterizer that writes to the
 * attached pixels. World and viewport transforms are stored apart and combined anew when either is
 * set. Gradients are fixed to the device when they are set, so the path and transforms have to be
 * in place before them. Without a usable target, clearing, gamma and drawing do nothing.
 */
#include "gfx/svg/vector_canvas.h"

#include "gfx/svg/vector_rasterizer.h"

#include <numbers>

namespace gfx {
namespace {

/// Curves are flattened for twice the size at which they are drawn.
constexpr double oversampling = 2;
constexpr double min_approximation_scale = 1e-9;
constexpr double max_approximation_scale = 1e9;

} // namespace

// Defined here because the header only declares `vector_rasterizer`, and `unique_ptr` needs the
// complete type to delete it.
vector_canvas::vector_canvas() = default;
vector_canvas::~vector_canvas() = default;

void vector_canvas::attach(std::uint8_t* pixels, int width, int height, int stride) {
    const bool usable = pixels && width > 0 && height > 0;
    // An unusable buffer also drops the earlier target, so no stale pixels are written.
    target_ = usable ? std::make_unique<vector_rasterizer>(pixels, width, height, stride) : nullptr;
    reset_path_transform();
    fill_ = opaque_white;
    stroke_ = opaque_black;
    stroke_style_ = {};
}

int vector_canvas::width() const {
    return target_ ? target_->width() : 0;
}

int vector_canvas::height() const {
    return target_ ? target_->height() : 0;
}

void vector_canvas::clear_all(vector_color color) {
    if (target_)
        target_->clear(color);
}

void vector_canvas::set_gamma(double gamma) {
    if (target_)
        target_->set_gamma(gamma);
}

void vector_canvas::set_transform(const affine& world) {
    world_ = world;
    update_transform();
}

void vector_canvas::viewport(const real_box& world, const real_box& device, viewport_fit fit) {
    viewport_ = viewport_mapping(world, device, fit);
    update_transform();
}

void vector_canvas::update_transform() {
    // The world transform acts first: scaling by 2 and a viewport shift of 10 take x = 3 to 16.
    combined_ = world_.then(viewport_);
    // The offset (1, 1) is √2 long, so the division gives 1 for the identity. A uniform scale of 3
    // gives 3, and an approximation scale of 6.
    const double magnification = combined_.map_offset({1, 1}).length() / std::numbers::sqrt2;
    approximation_scale_ =
        std::max(bounded(oversampling * magnification, max_approximation_scale), min_approximation_scale);
}

void vector_canvas::fill_linear_gradient(const linear_geometry& line, const gradient_style& style) {
    // The box is taken now, in user units, so points added to the path later do not move the
    // gradient.
    fill_ = place_gradient(line, style, bounding_box(), combined_);
}

void vector_canvas::fill_radial_gradient(const radial_geometry& circle, const gradient_style& style) {
    fill_ = place_gradient(circle, style, bounding_box(), combined_);
}

void vector_canvas::stroke_linear_gradient(const linear_geometry& line, const gradient_style& style) {
    stroke_ = place_gradient(line, style, bounding_box(), combined_);
}

void vector_canvas::stroke_radial_gradient(const radial_geometry& circle, const gradient_style& style) {
    stroke_ = place_gradient(circle, style, bounding_box(), combined_);
}

void vector_canvas::draw_path(draw_mode mode) {
    if (!target_)
        return;

    const path_mapping mapping{combined_, approximation_scale_};
    target_->set_even_odd(even_odd_);
    // The fill goes first, so that the stroke lies on top of it.
    if (mode == draw_mode::fill || mode == draw_mode::fill_and_stroke)
        target_->fill(*this, mapping, fill_);
    if (mode == draw_mode::stroke || mode == draw_mode::fill_and_stroke)
        target_->stroke(*this, mapping, stroke_style_, stroke_);
    if (mode == draw_mode::fill_with_stroke_paint)
        target_->fill(*this, mapping, stroke_);
}

} // namespace gfx
