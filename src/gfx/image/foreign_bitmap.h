#pragma once

#include "gfx/image/bitmap.h"

namespace gfx {

/// The header at the start of a packed DIB, if it describes uncompressed pixels of 24 or 32 bits.
std::optional<BITMAPINFOHEADER> read_dib_header(byte_view dib);

/// How far the pixels lie from the start of a packed DIB.
std::uint64_t dib_pixel_offset(const BITMAPINFOHEADER& header);

/// A bitmap of the rows that `header` describes, bottom-up or top-down, as far as `bits` reach; or null.
tool::handle<bitmap> bitmap_from_dib_rows(const BITMAPINFOHEADER& header, byte_view bits);

} // namespace gfx
