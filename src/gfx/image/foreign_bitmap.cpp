// Copies of bitmaps that come from outside the engine.

#include "gfx/image/foreign_bitmap.h"

#include "gfx/image/pixel.h"

#include <climits>
#include <cstring>

namespace gfx {

namespace {

/// Foreign 32-bit bitmaps carry opacity, unless their fourth bytes are all 0, as in a screenshot: those are opaque.
void adopt_foreign_alpha(bitmap& copy) {
    if (!copy.has_alpha())
        return;
    // In the engine's bitmaps 0 is opaque, so a foreign 255 has to become 0, while bytes that are
    // all 0 already mean the right thing. One other value anywhere is enough to invert the whole
    // bitmap.
    for (std::size_t offset = alpha_byte; offset < copy.pixel_bytes(); offset += argb_pixel_bytes) {
        if (copy.pixels()[offset] != 0)
            return copy.invert_alpha();
    }
}

} // namespace

std::optional<BITMAPINFOHEADER> read_dib_header(byte_view dib) {
    BITMAPINFOHEADER header;
    if (dib.size() < sizeof header)
        return {};
    std::memcpy(&header, dib.data(), sizeof header);
    // INT_MIN has no positive counterpart, so the `std::abs` in `bitmap_from_dib_rows` would
    // overflow on it.
    if (header.biSize < sizeof header || header.biCompression != BI_RGB || header.biHeight == INT_MIN ||
        (header.biBitCount != 24 && header.biBitCount != 32))
        return {};
    return header;
}

std::uint64_t dib_pixel_offset(const BITMAPINFOHEADER& header) {
    // Summed in 64 bits, as a large colour count times 4 could wrap in 32 and slip past the
    // comparison with the buffer's size.
    return header.biSize + std::uint64_t{header.biClrUsed} * sizeof(RGBQUAD);
}

tool::handle<bitmap> bitmap_from_dib_rows(const BITMAPINFOHEADER& header, byte_view bits) {
    const bool top_down = header.biHeight < 0;
    const int height = std::abs(header.biHeight);
    const tool::handle<bitmap> copy = make_bitmap({header.biWidth, height}, header.biBitCount / 8);
    if (!copy)
        return {};
    // Ends early when the bits run out, and the last row copied may be a partial one. The first
    // stored row of a bottom-up bitmap 3 high goes to row 2.
    for (int index = 0; index < height && !bits.empty(); ++index) {
        const std::size_t count = std::min<std::size_t>(copy->stride(), bits.size());
        std::memcpy(copy->row(top_down ? index : height - 1 - index), bits.data(), count);
        bits = bits.subspan(count);
    }
    adopt_foreign_alpha(*copy);
    return copy;
}

tool::handle<bitmap> bitmap_from_packed_dib(byte_view dib) {
    const auto header = read_dib_header(dib);
    if (!header || dib_pixel_offset(*header) >= dib.size())
        return {};
    byte_view bits = dib.subspan(dib_pixel_offset(*header));
    // The size may be left 0 for uncompressed pixels; otherwise it can only shorten the bits, not
    // reach past the buffer.
    if (header->biSizeImage != 0 && header->biSizeImage < bits.size())
        bits = bits.first(header->biSizeImage);
    return bitmap_from_dib_rows(*header, bits);
}

tool::handle<bitmap> ddb_bitmap::to_dib(HBITMAP borrowed) {
    BITMAP found{};
    if (!GetObjectW(borrowed, sizeof found, &found))
        return {};
    const tool::handle<bitmap> copy =
        make_bitmap({found.bmWidth, found.bmHeight}, found.bmBitsPixel == 32 ? argb_pixel_bytes : rgb_pixel_bytes);
    if (!copy)
        return {};
    const memory_dc from(borrowed);
    const memory_dc to(copy->hbitmap());
    BitBlt(to.get(), 0, 0, found.bmWidth, found.bmHeight, from.get(), 0, 0, SRCCOPY);
    // GDI may still hold the copy in its batch, and the alpha check reads the pixels directly.
    GdiFlush();
    adopt_foreign_alpha(*copy);
    return copy;
}

} // namespace gfx
