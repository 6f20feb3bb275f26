/*
 * Decodes uncompressed 24-bit files by checking the signature and DIB header, finding the pixels,
 * and handing the rows to bitmap_from_dib_rows.
 */
#include "gfx/codecs/byte_reader.h"
#include "gfx/codecs/formats.h"
#include "gfx/image/foreign_bitmap.h"

namespace gfx {

tool::handle<image> decode_bmp(byte_view file) {
    constexpr std::size_t file_header_size = sizeof(BITMAPFILEHEADER);
    byte_reader reader(file);
    if (!reader.has(file_header_size) || !reader.skip_text("BM"))
        return {};
    const auto header = read_dib_header(file.subspan(file_header_size));
    if (!header || header->biPlanes != 1 || header->biBitCount != 24)
        return {};

    // The cursor stands after "BM", at bfSize; this skips 10 - 2 = 8 bytes to bfOffBits.
    reader.take(offsetof(BITMAPFILEHEADER, bfOffBits) - offsetof(BITMAPFILEHEADER, bfSize));
    std::uint64_t pixel_offset = reader.little_endian(4);
    if (pixel_offset < file_header_size + header->biSize) // Some writers leave it 0.
        pixel_offset = file_header_size + dib_pixel_offset(*header);
    // The clamp makes an offset past the end give an empty run, as subspan requires.
    return bitmap_from_dib_rows(*header, file.subspan(std::min<std::uint64_t>(pixel_offset, file.size())));
}

} // namespace gfx
