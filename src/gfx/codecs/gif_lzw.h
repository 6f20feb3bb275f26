#pragma once

#include "gfx/image.h"

#include <optional>

namespace gfx {

/// The first `count` colour indexes of a GIF image's compressed `data`. Nothing when the data ends early, is damaged or
/// holds an index of `color_count` or more.
std::optional<byte_buffer> expand_gif_indexes(byte_view data, int minimum_code_size, int color_count,
                                              std::size_t count);

} // namespace gfx
