#pragma once

#include "gfx/svg/transform_operations.h"

#include <string_view>

namespace agg_svg {

/// Applies the items of a list such as "translate(10, 10) scale(2)" to the path renderer or to a gradient, each as it
/// is read. Throws `parse_exception` at the first faulty item.
void apply_transform_list(gfx::transform_operations& target, std::string_view list);

} // namespace agg_svg
