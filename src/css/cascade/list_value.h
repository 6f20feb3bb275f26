#pragma once

#include <string_view>

#include "tool/string.h"

namespace css {

/// Joins two behaviour lists. A `later` that begins with "~ " goes after `earlier`, one that ends with " ~" goes before
/// it, and any other replaces it unless it is empty. The result is interned.
tool::string merge_list_value(const tool::string& earlier, const tool::string& later);

} // namespace css
