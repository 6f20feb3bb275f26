#pragma once

#include "gfx/svg/attribute_values.h"
#include "gfx/svg/gradient.h"
#include "gfx/svg/keywords.h"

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

/// The attributes of an open element that its children do not inherit.
struct element_record {
    element kind = element::unknown;
    bool is_definition = false; ///< it is or lies within "defs", where nothing is drawn
    std::string id;
    element_lengths lengths;

    /// The later of "d" and "points". The outline is built only at the element's end, after any children.
    attribute outline_kind = attribute::d;
    std::string outline;

    std::optional<agg_svg::view_box> view_box;
    gfx::viewport_fit fit;

    std::optional<double> stop_offset;
    gfx::vector_color stop_color = gfx::opaque_black;
    double stop_opacity = 1;

    /// Replaces the path by the element's outline, which is empty for whatever is no shape or has no size. Throws
    /// `render_logic_exception` for a missing or negative size.
    void build_path(gfx::vector_path& path) const;

    /// Of an "svg" element. Throws `render_logic_exception` for a negative size.
    void setup_viewport(gfx::vector_canvas& canvas) const;

    /// Of a gradient element.
    gradient::geometry gradient_geometry() const;
};

} // namespace agg_svg
