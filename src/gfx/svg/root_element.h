#pragma once

#include <optional>
#include <string_view>

namespace agg_svg {

/// What a document's svg element says of the drawing as a whole.
struct root_element {
    /// In pixels, where the element gives its width or height in pixels or as a plain number.
    std::optional<int> width, height;
};

/// The document's first element, when that is an svg element. Before it may stand a byte-order mark, white space,
/// processing instructions, comments and declarations, a document type with its internal subset among them.
std::optional<root_element> find_root_element(std::string_view document);

} // namespace agg_svg
