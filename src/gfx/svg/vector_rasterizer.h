#pragma once

#include "gfx/svg/curve_flattener.h"
#include "gfx/svg/stroke_generator.h"
#include "gfx/svg/vector_paint.h"
#include "gfx/svg/vector_path.h"

#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>

#include <cstdint>

namespace gfx {

/// How a path reaches the device.
struct path_mapping {
    affine transform;
    double approximation_scale = 1; ///< how finely curves, round caps and round joins are flattened
};

/// AGG's pipeline over one buffer of blue, green, red and alpha bytes whose colours are not premultiplied.
class vector_rasterizer {
public:
    /// `pixels` is the buffer's lowest address; with a negative stride the top row lies last.
    vector_rasterizer(std::uint8_t* pixels, int width, int height, int stride);

    int width() const { return static_cast<int>(pixels_.width()); }
    int height() const { return static_cast<int>(pixels_.height()); }

    void clear(vector_color color) { renderer_.clear(color); }
    void set_gamma(double gamma) { cells_.gamma(agg::gamma_power(gamma)); }
    void set_even_odd(bool even_odd) { cells_.filling_rule(even_odd ? agg::fill_even_odd : agg::fill_non_zero); }

    void fill(const vector_path& path, const path_mapping& mapping, const vector_paint& paint);
    void stroke(const vector_path& path, const path_mapping& mapping, const stroke_style& style,
                const vector_paint& paint);

private:
    /// The mapping to this target, and what of it the path, filled or stroked, can reach.
    flattening_view view(const vector_path& path, const affine& transform, const stroke_style* stroke) const;

    template <class VertexSource>
    void render(VertexSource& outline, const affine& transform, const vector_paint& paint);

    void shade(vector_color color);
    void shade(const gradient_paint& paint);
    template <class Gradient>
    void select_spread(const Gradient& gradient, const gradient_paint& paint);
    template <class Gradient>
    void render_gradient(const Gradient& gradient, const gradient_paint& paint);

    agg::rendering_buffer buffer_;
    agg::pixfmt_bgra32_plain pixels_;
    agg::renderer_base<agg::pixfmt_bgra32_plain> renderer_;
    agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl> cells_;
    agg::scanline32_u8 scanline_;
    agg::span_allocator<vector_color> spans_;
};

} // namespace gfx
