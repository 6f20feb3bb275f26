#pragma once

#include "gfx/image.h"

namespace gfx {

/// Whether a decoded image remembers the bytes that it came from even when it could encode itself again.
enum class keep_source { when_needed, always };

/// Decodes GIF, BMP, PNG, JPEG, SVG or ICO bytes, tried in that order; null when they are none of these. A damaged PNG
/// or JPEG may give a partial picture.
tool::handle<image> decode_image(byte_view bytes, const tool::string& url = {},
                                 keep_source keep = keep_source::when_needed);

inline constexpr int default_jpeg_quality = 85;

/// The stored pixels as a PNG or JPEG file; empty for any other type and on failure.
byte_buffer encode_image(const bitmap& picture, image_type type, int jpeg_quality = default_jpeg_quality);

} // namespace gfx
