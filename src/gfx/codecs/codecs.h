#pragma once

#include "gfx/image.h"
#include "gfx/image/pixel_budget.h"

namespace gfx {

/// Whether a decoded image remembers the bytes that it came from even when it could encode itself again.
enum class keep_source { when_needed, always };

/// Decodes GIF, BMP, PNG, JPEG, SVG or ICO bytes, tried in that order; null when they are none of these. A damaged PNG
/// or JPEG may give a partial picture. The pixels, and those that a vector image renders later, are charged to the
/// budget, if one is given; null when they don't fit into what is left of it.
tool::handle<image> decode_image(byte_view bytes, const tool::string& url = {},
                                 keep_source keep = keep_source::when_needed, pixel_budget* budget = nullptr);

inline constexpr int default_jpeg_quality = 85;

/// The stored pixels as a PNG or JPEG file; empty for any other type and on failure.
byte_buffer encode_image(const bitmap& picture, image_type type, int jpeg_quality = default_jpeg_quality);

} // namespace gfx
