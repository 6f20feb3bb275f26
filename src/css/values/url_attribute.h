#pragma once

#include <string_view>

#include "dom/attribute_list.h"
#include "dom/dictionary.h"
#include "tool/string.h"

namespace css {

/// The URL that an attribute names, made absolute against `base_url`. An empty text and a "#fragment" stay relative.
/// Percent escapes are decoded except in URLs that go to a server, where they are part of the request.
tool::string resolve_url_attribute(const dom::attribute_list& attributes, std::string_view base_url, html::attr atom);

} // namespace css
