#pragma once

// The comments and names that the editor's HTML gives a meaning to.

#include <string_view>

namespace richtext {

inline constexpr std::string_view start_selection_marker = "<!--StartSelection-->";
inline constexpr std::string_view end_selection_marker = "<!--EndSelection-->";
inline constexpr std::string_view start_fragment_marker = "<!--StartFragment-->";
inline constexpr std::string_view end_fragment_marker = "<!--EndFragment-->";

/// The type of a SCRIPT that holds an image.
inline constexpr std::string_view embedded_resource_type = "text/base64";

} // namespace richtext
