#pragma once

// The codec of each file format. A decoder answers null for bytes that it cannot read, an encoder nothing on failure.

#include "gfx/image/bitmap.h"

namespace gfx {

/// A bitmap for one image, an animated image for more. One bad image fails the whole file.
tool::handle<image> decode_gif(byte_view file);

/// Only uncompressed files of 24 bits per pixel.
tool::handle<image> decode_bmp(byte_view file);

/// A damaged file gives the rows, or the frames, that came before the damage.
tool::handle<image> decode_png(byte_view file);
/// The picture that a reader without animation shows.
tool::handle<bitmap> decode_still_png(byte_view file, bool* complete = nullptr);
byte_buffer encode_png(const bitmap& picture);

/// Colour and grey files; not CMYK ones.
tool::handle<image> decode_jpeg(byte_view file);
byte_buffer encode_jpeg(const bitmap& picture, int quality);

} // namespace gfx
