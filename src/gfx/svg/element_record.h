#pragma once

#include "gfx/svg/attribute_values.h"
#include "gfx/svg/gradient.h"
#include "gfx/svg/keywords.h"
#include "gfx/svg/root_element.h"

#include <array>
#include <bitset>
#include <optional>
#include <string>

namespace agg_svg {

/// The lengths that one element gives. Related attributes share a slot, so an element that gives both "x" and "cx"
/// has the later value for both.
class element_lengths {
public:
    /// Whether the attribute is one of the lengths.
    static bool holds(attribute name);

    void set(attribute name, double value);
    std::optional<double> find(attribute name) const;
    double value_or(attribute name, double fallback) const { return find(name).value_or(fallback); }
    gfx::real_point point_or(attribute x, attribute y, gfx::real_point fallback = {}) const;

    /// A size that the element cannot do without: throws `render_logic_exception` when it is absent or negative.
    double required_size(attribute name) const;

private:
    static constexpr std::size_t slot_count = 8;

    std::bitset<static_cast<std::size_t>(attribute::unknown)> seen_;
    std::array<double, slot_count> slots_{};
};

/// Where a drawing's own pixels lie on the canvas that it is painted on: the drawing at its own size is stretched to
/// the canvas's size.
struct drawing_frame {
    gfx::real_point own_size;
    gfx::real_point scale{1, 1};

    gfx::real_box on_canvas(const gfx::real_box& own) const {
        return {own.x1 * scale.x, own.y1 * scale.y, own.x2 * scale.x, own.y2 * scale.y};
    }
};

/// The attributes of an open element that its children do not inherit.
struct element_record {
    element kind = element::unknown;
    bool is_definition = false; ///< it is or lies within "defs", where nothing is drawn
    bool is_root = false;       ///< it is the svg element that the document's `root_element` describes
    std::string id;
    element_lengths lengths;

    /// The later of "d" and "points". The outline is built only at the element's end, after any children.
    attribute outline_kind = attribute::d;
    std::string outline;

    std::optional<agg_svg::view_box> view_box;
    gfx::viewport_fit fit;

    /// A stop without an offset stands at the gradient's start.
    double stop_offset = 0;
    gfx::vector_color stop_color = gfx::opaque_black;
    double stop_opacity = 1;

    /// Replaces the path by the element's outline, which is empty for whatever is no shape or has no size. Throws
    /// `render_logic_exception` for a missing or negative size.
    void build_path(gfx::vector_path& path) const;

    /// Of an "svg" element, whose width and height are the drawing's own where it gives none; `outermost` is what the
    /// document says of it when it is the document's svg element. The element's viewport box is taken through `frame`,
    /// and its viewBox, or else that box itself, is mapped onto it. Throws `render_logic_exception` for a negative
    /// size.
    void setup_viewport(gfx::vector_canvas& canvas, const drawing_frame& frame, const root_element* outermost) const;

    /// Of a gradient element.
    gradient::geometry gradient_geometry() const;
};

} // namespace agg_svg
