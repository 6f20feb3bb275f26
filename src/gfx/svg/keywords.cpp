/*
 * Maps the names of SVG elements, attributes and keyword values to enumerator values. Three
 * constant tables share one row type and one linear search, find_name, so the lookups have no
 * changing state and need no set-up. An element or attribute without a row comes back as unknown,
 * while a keyword without a row gives no value.
 */
#include "gfx/svg/keywords.h"

#include "gfx/svg/path_renderer.h"

#include <algorithm>

namespace agg_svg {
namespace {

// Code is the enumeration itself for elements and attributes, but int for keywords, whose rows
// come from several enumerations.
template <class Code>
struct named {
    std::string_view name;
    Code code;
};

// Count is deduced from the table, so a new row needs no change here. Whole names are compared,
// case included: "Rect" does not match "rect". If a name had two rows, the first would win.
template <class Code, std::size_t Count>
std::optional<Code> find_name(const named<Code> (&table)[Count], std::string_view name) {
    const auto* row = std::ranges::find(table, name, &named<Code>::name);
    // The code is wrapped in an optional so that both branches of the conditional have a common
    // type.
    return row == std::end(table) ? std::nullopt : std::optional(row->code);
}

// The cast drops the enumeration's type, so whoever looks up the keyword must know which one the
// number belongs to.
template <class Enumeration>
constexpr named<int> keyword_for(std::string_view name, Enumeration value) {
    return {name, static_cast<int>(value)};
}

// An enumerator without a row here cannot be reached by name: its element would be read as
// unknown.
constexpr named<element> elements[] = {
    {"circle", element::circle},
    {"defs", element::defs},
    {"ellipse", element::ellipse},
    {"g", element::g},
    {"image", element::image},
    {"line", element::line},
    {"linearGradient", element::linear_gradient},
    {"path", element::path},
    {"polygon", element::polygon},
    {"polyline", element::polyline},
    {"radialGradient", element::radial_gradient},
    {"rect", element::rect},
    {"stop", element::stop},
    {"svg", element::svg},
    {"text", element::text},
    {"title", element::title},
};

// The rows need not follow the enumeration's order, since each carries its own code.
constexpr named<attribute> attributes[] = {
    {"id", attribute::id},
    {"x", attribute::x},
    {"y", attribute::y},
    {"width", attribute::width},
    {"height", attribute::height},
    {"rx", attribute::rx},
    {"ry", attribute::ry},
    {"cx", attribute::cx},
    {"cy", attribute::cy},
    {"r", attribute::r},
    {"fx", attribute::fx},
    {"fy", attribute::fy},
    {"x1", attribute::x1},
    {"y1", attribute::y1},
    {"x2", attribute::x2},
    {"y2", attribute::y2},
    {"d", attribute::d},
    {"points", attribute::points},
    {"viewBox", attribute::view_box},
    {"preserveAspectRatio", attribute::preserve_aspect_ratio},
    {"transform", attribute::transform},
    {"style", attribute::style},
    {"color", attribute::color},
    {"fill", attribute::fill},
    {"fill-rule", attribute::fill_rule},
    {"stroke", attribute::stroke},
    {"stroke-dasharray", attribute::stroke_dasharray},
    {"stroke-dashoffset", attribute::stroke_dashoffset},
    {"stroke-linecap", attribute::stroke_linecap},
    {"stroke-linejoin", attribute::stroke_linejoin},
    {"stroke-miterlimit", attribute::stroke_miterlimit},
    {"stroke-width", attribute::stroke_width},
    {"opacity", attribute::opacity},
    {"stroke-opacity", attribute::stroke_opacity},
    {"fill-opacity", attribute::fill_opacity},
    {"gradientUnits", attribute::gradient_units},
    {"gradientTransform", attribute::gradient_transform},
    {"spreadMethod", attribute::spread_method},
    {"offset", attribute::offset},
    {"stop-color", attribute::stop_color},
    {"stop-opacity", attribute::stop_opacity},
};

// The conversion from bool stores meet as 0 and slice as 1. The keyword round is entered once,
// with the number from line_cap.
constexpr named<int> keywords[] = {
    keyword_for("xMinYMin", gfx::viewport_alignment::x_min_y_min),
    keyword_for("xMidYMin", gfx::viewport_alignment::x_mid_y_min),
    keyword_for("xMaxYMin", gfx::viewport_alignment::x_max_y_min),
    keyword_for("xMinYMid", gfx::viewport_alignment::x_min_y_mid),
    keyword_for("xMidYMid", gfx::viewport_alignment::x_mid_y_mid),
    keyword_for("xMaxYMid", gfx::viewport_alignment::x_max_y_mid),
    keyword_for("xMinYMax", gfx::viewport_alignment::x_min_y_max),
    keyword_for("xMidYMax", gfx::viewport_alignment::x_mid_y_max),
    keyword_for("xMaxYMax", gfx::viewport_alignment::x_max_y_max),
    keyword_for("meet", false),
    keyword_for("slice", true),
    keyword_for("nonzero", fill_rule::non_zero),
    keyword_for("evenodd", fill_rule::even_odd),
    keyword_for("butt", gfx::line_cap::butt),
    keyword_for("square", gfx::line_cap::square),
    keyword_for("round", gfx::line_cap::round),
    keyword_for("miter", gfx::line_join::miter),
    keyword_for("bevel", gfx::line_join::bevel),
    keyword_for("userSpaceOnUse", gfx::gradient_units::user_space),
    keyword_for("objectBoundingBox", gfx::gradient_units::object_bounding_box),
    keyword_for("pad", gfx::spread_method::pad),
    keyword_for("reflect", gfx::spread_method::reflect),
    keyword_for("repeat", gfx::spread_method::repeat),
};

// A line join of round gets line_cap's number, so the build stops if the two enumerations ever
// number it differently.
static_assert(static_cast<int>(gfx::line_cap::round) == static_cast<int>(gfx::line_join::round),
              "one keyword serves both caps and joins");

} // namespace

element find_element(std::string_view name) {
    return find_name(elements, name).value_or(element::unknown);
}

attribute find_attribute(std::string_view name) {
    return find_name(attributes, name).value_or(attribute::unknown);
}

// The result is empty for a name without a row, not a default number, because 0 is a genuine
// result: it is what meet gives.
std::optional<int> find_keyword(std::string_view keyword) {
    return find_name(keywords, keyword);
}

} // namespace agg_svg
