#pragma once

#include "gfx/svg/stroke_generator.h"
#include "gfx/svg/transform_operations.h"
#include "gfx/svg/vector_paint.h"
#include "gfx/svg/vector_path.h"
#include "gfx/svg/viewport.h"

#include <cstdint>
#include <memory>

namespace gfx {

class vector_rasterizer;

/// Anti-aliased drawing into a buffer of 32-bit pixels: blue, green, red and opacity, not premultiplied.
///
/// The canvas builds one current path in user units. Drawing takes it through the world transform and then the
/// viewport transform, and leaves it in place to be drawn again.
class vector_canvas final : public vector_path, public transform_operations {
public:
    enum class draw_mode { fill = 0, stroke = 1, fill_and_stroke = 2, fill_with_stroke_paint = 3 };

    vector_canvas();
    ~vector_canvas();

    /// Binds the target, which the caller keeps alive. `pixels` is its lowest address, and a negative stride puts the
    /// top row last. Paints, stroke style, gamma and the combined transform start anew; the path and the world and
    /// viewport transforms stay.
    void attach(std::uint8_t* pixels, int width, int height, int stride);

    int width() const;
    int height() const;

    void clear_all(vector_color color);

    /// A gamma above 1 makes partly covered pixels fainter.
    void set_gamma(double gamma);

    void apply_affine(const affine& matrix) override { set_transform(matrix.then(world_)); }
    void set_transform(const affine& world);
    const affine& world_transform() const { return world_; }
    void viewport(const real_box& world, const real_box& device, viewport_fit fit);

    /// Draws untransformed until a transform next changes.
    void reset_path_transform() { combined_ = {}; }
    const affine& path_transform() const { return combined_; }

    void set_fill_color(vector_color color) { fill_ = color; }
    void set_stroke_color(vector_color color) { stroke_ = color; }

    /// A gradient is placed by the path and the transforms as they are when it is set.
    void fill_linear_gradient(const linear_geometry& line, const gradient_style& style);
    void fill_radial_gradient(const radial_geometry& circle, const gradient_style& style);
    void stroke_linear_gradient(const linear_geometry& line, const gradient_style& style);
    void stroke_radial_gradient(const radial_geometry& circle, const gradient_style& style);

    void set_even_odd(bool even_odd) { even_odd_ = even_odd; }
    void set_line_width(double width) { stroke_style_.width = width; }
    void set_line_cap(line_cap cap) { stroke_style_.cap = cap; }
    void set_line_join(line_join join) { stroke_style_.join = join; }

    void draw_path(draw_mode mode);

private:
    void update_transform();

    std::unique_ptr<vector_rasterizer> target_;

    affine world_;
    affine viewport_;
    affine combined_;
    double approximation_scale_ = 1;

    vector_paint fill_ = opaque_white;
    vector_paint stroke_ = opaque_black;
    stroke_style stroke_style_;
    bool even_odd_ = false;
};

} // namespace gfx
