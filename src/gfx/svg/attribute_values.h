#pragma once

// The grammars of whole attribute values, which come without white space around them. Each reader throws
// `parse_exception` for a value that does not follow its grammar.

#include "gfx/svg/path_renderer.h"

#include <optional>
#include <string_view>

namespace agg_svg {

/// The leading number. A unit or a percent sign after it means nothing.
double read_length(std::string_view value);

/// A number, held to 0..1.
double read_unit_value(std::string_view value);

/// A fraction or a percentage.
double read_stop_offset(std::string_view value);

/// A colour as style sheets write it, in lower case.
gfx::vector_color read_color(std::string_view value);

/// A colour, "none", "url(#id)" or "currentColor".
paint read_paint(std::string_view value);

/// The number of any keyword.
int read_keyword(std::string_view value);

/// Also throws `render_logic_exception`, for a limit below 1.
double read_miter_limit(std::string_view value);

/// Min-x, min-y, width and height; the size may be negative.
struct view_box {
    gfx::real_point origin;
    gfx::real_point size;
};
view_box read_view_box(std::string_view value);

gfx::viewport_fit read_aspect_ratio(std::string_view value);

struct declaration {
    std::string_view name;
    std::string_view value;
};

/// One "name: value" of a style attribute, with any white space around it; nothing for a blank text.
std::optional<declaration> read_declaration(std::string_view text);

} // namespace agg_svg
