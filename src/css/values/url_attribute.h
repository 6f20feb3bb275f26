#pragma once

#include <string_view>

#include "dom/attribute_list.h"
#include "dom/dictionary.h"
#include "tool/string.h"

namespace css {

/// The URL that an attribute names, made absolute against `base_url`. An empty text and a "#fragment" stay relative.
/// Percent escapes are decoded in fragments and in the URLs of files and resources; a server must get them as they are.
tool::string resolve_url_attribute(const dom::attribute_list& attributes, std::string_view base_url, html::attr atom);

} // namespace css
