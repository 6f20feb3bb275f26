#pragma once

#include "product_behaviors/element.h"

#include <string>

namespace product {

/// The setting `style_name` ("-resize"): the attribute named without the dash when present, else the computed style
/// attribute, else `fallback`.
std::wstring attribute_or_style(const element& target, const char* style_name, std::wstring_view fallback = {});

} // namespace product
