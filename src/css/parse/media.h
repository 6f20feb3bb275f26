#pragma once

#include <span>
#include <string>
#include <string_view>

// A view's media is a list of names between spaces or commas. Names are compared with their letter case.

namespace css {

/// For the media attribute of a STYLE element. An empty attribute matches; empty media match nothing else.
bool media_list_matches(std::string_view media, std::string_view attribute);

/// For the names after @media and @import. No names, or empty media, match.
bool media_matches(std::string_view media, std::span<const std::string> names);

} // namespace css
