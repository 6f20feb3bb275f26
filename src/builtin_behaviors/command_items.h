#pragma once

#include "dom/fwd.h"

#include <string_view>

namespace behavior {

/// Enables or disables the first item below `menu` that raises `command`, if there is one.
void set_item_enabled(dom::element& menu, std::wstring_view command, bool enabled);

} // namespace behavior
