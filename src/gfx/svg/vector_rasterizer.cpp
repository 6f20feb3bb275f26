/*
 * Draws filled and stroked vector paths into a pixel buffer with AGG, in a plain colour or a
 * gradient. fill() and stroke() build a chain of vertex sources that is pulled one vertex at a
 * time: curves become lines in the path's own units, a stroke generator may wrap them, and the
 * transform comes last. render() runs the chain once for each strip of the target, gathers
 * coverage in cells_ and passes it to the shade() that fits the paint. Cells, scanline and span
 * memory are members that the drawing calls share, so one object serves one call at a time.
 */
#include "gfx/svg/vector_rasterizer.h"

#include "gfx/svg/curve_flattener.h"
#include "gfx/svg/gradient_functions.h"

#include <agg_conv_adaptor_vcgen.h>
#include <agg_conv_transform.h>
#include <agg_renderer_scanline.h>

#include <algorithm>
#include <numbers>

namespace gfx {
namespace {

/// AGG's cell arithmetic overflows on an edge of 16384 pixels across, so a wider target is drawn in strips.
constexpr int strip_width = 16000;

/// A path as a vertex source of lines alone: each curve comes as the segments of its flattening.
class flattened_path {
public:
    flattened_path(const vector_path& path, double approximation_scale, const flattening_view& view)
        : vertices_(path.vertices()), view_(view) {
        curve_.approximation_scale(approximation_scale);
    }

    // Each strip replays the whole path from here. The curve flattener gets its view here and not
    // in the constructor, so a rewind must come before the first vertex(); AGG's add_path() sees
    // to that.
    void rewind(unsigned /*path_id*/) {
        next_ = 0;
        in_curve_ = false;
        curve_.view(view_);
    }

    // Yields the pending points of a curve first, then the next stored vertex. A curve command
    // holds the first control point, and the vertices after it supply the rest: one more for a
    // quadratic curve, two for a cubic.
    unsigned vertex(double* x, double* y) {
        if (in_curve_) {
            if (!agg::is_stop(curve_.vertex(x, y))) {
                last_ = {*x, *y};
                return agg::path_cmd_line_to;
            }
            in_curve_ = false;
        }
        if (next_ == vertices_.size())
            return agg::path_cmd_stop;

        const auto& [point, command] = vertices_[next_++];
        const unsigned kind = command & agg::path_cmd_mask;
        const std::size_t controls = kind == agg::path_cmd_curve3 ? 1 : kind == agg::path_cmd_curve4 ? 2 : 0;
        // A curve cut off by the end of the path is passed on as it stands, which also keeps the
        // reads below within the span. Commands that are no vertices, such as closing a polygon,
        // leave last_ alone.
        if (controls == 0 || vertices_.size() - next_ < controls) {
            if (agg::is_vertex(command))
                last_ = point;
            *x = point.x;
            *y = point.y;
            return command;
        }

        if (controls == 1) {
            const real_point end = vertices_[next_++].point;
            curve_.init(last_.x, last_.y, point.x, point.y, end.x, end.y);
        } else {
            const real_point control2 = vertices_[next_].point, end = vertices_[next_ + 1].point;
            next_ += 2;
            curve_.init(last_.x, last_.y, point.x, point.y, control2.x, control2.y, end.x, end.y);
        }
        // The flattener's first point is the curve's start, which has already gone out as the
        // previous vertex, so it is dropped.
        double start_x, start_y;
        curve_.vertex(&start_x, &start_y);
        in_curve_ = true;
        return vertex(x, y);
    }

private:
    std::span<const vector_path::vertex> vertices_;
    flattening_view view_;
    std::size_t next_ = 0;
    curve_flattener curve_;
    bool in_curve_ = false;
    // The last point handed out, from which the next curve starts.
    real_point last_;
};

/// A transformer whose results the rasterizer can clip without leaving the range of reals.
struct bounded_transformer {
    affine matrix;

    void transform(double* x, double* y) const {
        const real_point mapped = matrix.map({*x, *y});
        *x = bounded(mapped.x);
        *y = bounded(mapped.y);
    }
};

// Holds for plain colours alone; a gradient is drawn even if all its colours are transparent.
bool is_invisible(const vector_paint& paint) {
    const auto* color = std::get_if<vector_color>(&paint);
    return color && color->is_transparent();
}

} // namespace

// The members attach to one another in their order of declaration: buffer, pixel format, renderer.
// The pixels stay the caller's and must outlive this object.
vector_rasterizer::vector_rasterizer(std::uint8_t* pixels, int width, int height, int stride)
    : buffer_(pixels, static_cast<unsigned>(width), static_cast<unsigned>(height), stride), pixels_(buffer_),
      renderer_(pixels_) {}

flattening_view vector_rasterizer::view(const vector_path& path, const affine& transform,
                                        const stroke_style* stroke) const {
    // The linear part of a mapping stretches no vector by more than the sum of the lengths of its columns, and shortens
    // none by more than the determinant over that.
    const double stretch = std::hypot(transform.a, transform.b) + std::hypot(transform.c, transform.d);
    // Scaling by 2 and 3 gives a stretch of 5 and a shortest of 6 / 5 = 1.2, which safely enclose
    // the true 3 and 2. A linear part of zeros divides 0 by 0, hence the test for a finite result
    // further down.
    const double shortest = std::abs(transform.a * transform.d - transform.b * transform.c) / stretch;

    // Miters, square caps and inner joins stay within their reach of the line, in half widths.
    const double half_width = stroke ? bounded(stroke->width) / 2 : 0;
    // Both must be round: another join or cap leaves some directions short of the half width.
    const bool is_round = stroke && stroke->join == line_join::round && stroke->cap == line_cap::round;
    const bool has_miters = stroke && (stroke->join == line_join::miter || stroke->join == line_join::miter_revert ||
                                       stroke->join == line_join::miter_round);
    // The corner of a square cap lies at the half width times the square root of 2. A fill has no
    // half width, so its margin comes to 2 pixels.
    const double reach = half_width * (has_miters ? stroke_generator::miter_limit : std::numbers::sqrt2);
    const double margin = bounded(reach * stretch) + 2;

    flattening_view view{transform, {-margin, -margin, width() + margin, height() + margin}};
    // A round stroke covers every pixel within its half width less the picture's diagonal, in any direction.
    const double covered = (bounded(half_width * shortest) - std::hypot(width(), height()) - 2) / std::numbers::sqrt2;
    if (is_round && std::isfinite(covered) && covered > 0)
        view.covering = {-covered, -covered, width() + covered, height() + covered};

    const auto curves = std::ranges::count_if(path.vertices(), [](const vector_path::vertex& point) {
        return (point.command & agg::path_cmd_mask) == agg::path_cmd_curve4 ||
               (point.command & agg::path_cmd_mask) == agg::path_cmd_curve3;
    });
    // Ten curve vertices on a 100 by 100 target give 320 + 51200 + 4096 = 55616. The sums are made
    // in long long, so a large target cannot overflow int.
    view.segments = 32 * static_cast<long long>(curves) + 256 * (static_cast<long long>(width()) + height()) + 4096;
    return view;
}

void vector_rasterizer::fill(const vector_path& path, const path_mapping& mapping, const vector_paint& paint) {
    flattened_path flattened(path, mapping.approximation_scale, view(path, mapping.transform, nullptr));
    render(flattened, mapping.transform, paint);
}

void vector_rasterizer::stroke(const vector_path& path, const path_mapping& mapping, const stroke_style& style,
                               const vector_paint& paint) {
    // Written as a negation so that a NaN width is turned away along with zero and negative ones.
    if (!(style.width > 0))
        return;
    flattened_path flattened(path, mapping.approximation_scale, view(path, mapping.transform, &style));
    // The outline is made before the transform is applied, so an uneven scale also makes the
    // line's width uneven. The adaptor refers to `flattened`, which must outlive it.
    agg::conv_adaptor_vcgen<flattened_path, stroke_generator> outline(flattened);
    outline.generator().configure(style, mapping.approximation_scale);
    render(outline, mapping.transform, paint);
}

template <class VertexSource>
void vector_rasterizer::render(VertexSource& outline, const affine& transform, const vector_paint& paint) {
    if (is_invisible(paint) || !transform.is_finite())
        return;

    bounded_transformer transformer{transform};
    agg::conv_transform<VertexSource, bounded_transformer> on_device(outline, transformer);
    // A target 40000 wide takes three strips: 0 to 16000, 16000 to 32000 and 32000 to 40000.
    // clip_box() also empties the cells, so no strip draws the coverage of the one before.
    for (int left = 0; left < width(); left += strip_width) {
        cells_.clip_box(left, 0, std::min(left + strip_width, width()), height());
        cells_.add_path(on_device);
        std::visit([this](const auto& chosen) { shade(chosen); }, paint);
    }
}

void vector_rasterizer::shade(vector_color color) {
    agg::renderer_scanline_aa_solid solid(renderer_);
    solid.color(color);
    agg::render_scanlines(cells_, scanline_, solid);
}

void vector_rasterizer::shade(const gradient_paint& paint) {
    switch (paint.kind) {
    case gradient_paint::paint_kind::linear: return select_spread(agg::gradient_x(), paint);
    case gradient_paint::paint_kind::radial: return select_spread(agg::gradient_radial_d(), paint);
    case gradient_paint::paint_kind::focal: return select_spread(focal_gradient(paint.focus), paint);
    }
}

// Kind and spread are settled here, once per strip, so the loop over pixels has no such choice
// left to make. AGG's adaptors keep a pointer to the gradient; the temporary made in shade() lives
// until the drawing has returned.
template <class Gradient>
void vector_rasterizer::select_spread(const Gradient& gradient, const gradient_paint& paint) {
    switch (paint.spread) {
    case spread_method::pad: return render_gradient(gradient_pad_adaptor<Gradient>(gradient), paint);
    case spread_method::reflect: return render_gradient(agg::gradient_reflect_adaptor<Gradient>(gradient), paint);
    case spread_method::repeat: return render_gradient(agg::gradient_repeat_adaptor<Gradient>(gradient), paint);
    }
}

template <class Gradient>
void vector_rasterizer::render_gradient(const Gradient& gradient, const gradient_paint& paint) {
    // Maps device pixels back into the gradient's space, where distances from 0 to gradient_extent
    // are spread over the colour table.
    gradient_interpolator interpolator(paint.device_to_gradient);
    agg::span_gradient<vector_color, gradient_interpolator, const Gradient, const color_table> generator(
        interpolator, gradient, paint.colors, 0, gradient_extent);
    agg::render_scanlines_aa(cells_, scanline_, renderer_, spans_, generator);
}

} // namespace gfx
