#pragma once

#include "gfx/geometry.h"

#include <optional>
#include <string_view>

namespace agg_svg {

/// What a document's svg element says of the drawing as a whole.
struct root_element {
    /// In pixels, where the element gives its width or height in pixels or as a plain number, none of them negative.
    std::optional<double> width, height;
};

/// The document's first element, when that is an svg element. Before it may stand a byte-order mark, white space,
/// processing instructions, comments and declarations, a document type with its internal subset among them.
std::optional<root_element> find_root_element(std::string_view document);

/// The size of a drawing where it says nothing of its own.
inline constexpr gfx::size default_drawing_size{300, 150};

/// The size of a drawing as an image: its svg element's width and height rounded to whole pixels, each of them that of
/// `default_drawing_size` where the element gives none or one below half a pixel.
gfx::size drawing_size(const std::optional<root_element>& root);

} // namespace agg_svg
