#pragma once

#include "gfx/svg/vector_canvas.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace agg_svg {

enum class paint_kind { none, color, current_color, gradient };
enum class fill_rule { non_zero = 0, even_odd = 1 };

/// The value of "fill" or "stroke".
struct paint {
    paint_kind kind = paint_kind::none;
    gfx::vector_color color = gfx::opaque_black;
    /// Shared, because every nested element that changes an attribute saves a copy of its paints.
    std::shared_ptr<const std::string> gradient_id = nullptr;
};

/// The attributes that an element inherits from its ancestors.
struct presentation {
    paint fill{paint_kind::color};
    double fill_opacity = 1;
    agg_svg::fill_rule fill_rule = fill_rule::non_zero;

    paint stroke{paint_kind::none};
    double stroke_opacity = 1;
    double stroke_width = 1;
    gfx::line_cap line_cap = gfx::line_cap::butt;
    gfx::line_join line_join = gfx::line_join::miter;
    double miter_limit = 4; ///< inherited, but the canvas always joins with its own limit of 4

    double opacity = 1; ///< the product over the element and its ancestors
    gfx::vector_color current_color = gfx::opaque_black;
};

/// The presentation attributes and the canvas's world transform while a document is read. Each element has a frame,
/// and what it changes lasts until that frame closes. Only a frame that changes something costs any memory.
class path_renderer final : public gfx::transform_operations {
public:
    explicit path_renderer(gfx::vector_canvas& canvas);

    void push() { ++depth_; }
    /// Does nothing when no frame is open.
    void pop();

    const presentation& attributes() const { return attributes_; }

    void set_fill(paint fill) { changed().fill = std::move(fill); }
    void set_fill_rule(fill_rule rule) { changed().fill_rule = rule; }
    void set_fill_opacity(double opacity) { changed().fill_opacity = opacity; }
    void set_stroke(paint stroke) { changed().stroke = std::move(stroke); }
    void set_stroke_opacity(double opacity) { changed().stroke_opacity = opacity; }
    void set_stroke_width(double width) { changed().stroke_width = width; }
    void set_line_cap(gfx::line_cap cap) { changed().line_cap = cap; }
    void set_line_join(gfx::line_join join) { changed().line_join = join; }
    void set_miter_limit(double limit) { changed().miter_limit = limit; }
    void set_opacity(double opacity) { changed().opacity = opacity; }
    void set_current_color(gfx::vector_color color) { changed().current_color = color; }

    void apply_affine(const gfx::affine& matrix) override;

private:
    /// What was in effect before the frame at `depth` first changed anything.
    struct saved_state {
        std::size_t depth;
        presentation attributes;
        gfx::affine world_transform;
    };

    void save_before_change();
    presentation& changed();

    gfx::vector_canvas& canvas_;
    presentation attributes_;
    std::size_t depth_ = 0;
    std::vector<saved_state> saved_;
};

} // namespace agg_svg
