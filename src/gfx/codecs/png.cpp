// Still PNG pictures, through libpng. It reports errors by longjmp, so the functions that set a recovery point hold
// nothing that needs a destructor.

#include "gfx/codecs/byte_reader.h"
#include "gfx/codecs/formats.h"
#include "gfx/image/pixel.h"

#include <png.h>

namespace gfx {

namespace {

constexpr int bits_per_sample = 8;
constexpr double screen_gamma = 2.2;
// Nearly 1 / 2.2, so that a file that states no gamma is left as it is: 2.2 * 0.45455 is about 1.
constexpr double assumed_file_gamma = 0.45455;

// Call read_header before the other methods. libpng keeps the address of `input_`, which also
// carries the position from the header on to the rows, so the object must not move.
class png_reader : pinned {
public:
    explicit png_reader(byte_view file) : input_(file) {}
    ~png_reader() { png_destroy_read_struct(&png_, &info_, nullptr); }

    /// Asks for rows of B, G, R and, where the file has any transparency, opacity.
    bool read_header() {
        // Also covers a failed png_create_read_struct, as png_create_info_struct gives null for
        // null.
        if (!info_)
            return false;
        if (setjmp(png_jmpbuf(png_)))
            return false;
        png_set_read_fn(png_, &input_, read_bytes);
        png_read_info(png_, info_);
        png_set_bgr(png_);
        png_set_gray_to_rgb(png_);
        // Turns palettes into colours, small grey samples into 8 bits and a transparency chunk
        // into an opacity channel.
        png_set_expand(png_);
        png_set_strip_16(png_);
        png_set_interlace_handling(png_);
        double file_gamma = assumed_file_gamma;
        // Overwrites the assumed value only when the file has a gamma chunk.
        png_get_gAMA(png_, info_, &file_gamma);
        png_set_gamma(png_, screen_gamma, file_gamma);
        // Makes the info describe the converted rows. Without it, bytes_per_pixel() would report 1
        // for a palette file whose rows come out with 3 or 4.
        png_read_update_info(png_, info_);
        return true;
    }

    size extent() const {
        return {static_cast<int>(png_get_image_width(png_, info_)),
                static_cast<int>(png_get_image_height(png_, info_))};
    }
    int bytes_per_pixel() const { return png_get_channels(png_, info_); }

    // Needs one pointer for each row of the image. After a failure the rows decoded so far keep
    // their pixels.
    bool read_rows(png_bytepp rows) {
        if (setjmp(png_jmpbuf(png_)))
            return false;
        png_read_image(png_, rows);
        // Reads the chunks after the pixels too, so damage there also gives false.
        png_read_end(png_, nullptr);
        return true;
    }

private:
    static void read_bytes(png_structp png, png_bytep to, std::size_t count) {
        auto& input = *static_cast<byte_reader*>(png_get_io_ptr(png));
        // png_error does not return; it jumps to the recovery point of the method that is running.
        if (!input.has(count))
            png_error(png, "PNG read error");
        std::ranges::copy(input.take(count), to);
    }

    byte_reader input_;
    // Declared before `info_`, whose initializer uses it.
    png_structp png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info_ = png_create_info_struct(png_);
};

class png_writer : pinned {
public:
    ~png_writer() { png_destroy_write_struct(&png_, &info_); }

    bool write(const bitmap& picture, byte_buffer& output) {
        if (!info_)
            return false;
        if (setjmp(png_jmpbuf(png_)))
            return false;
        // The empty flush function is needed: for a null one libpng would flush `output` as if it
        // were a FILE.
        png_set_write_fn(png_, &output, write_bytes, [](png_structp) {});
        png_set_IHDR(png_, info_, picture.size().width, picture.size().height, bits_per_sample,
                     picture.has_alpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png_, info_);
        png_set_bgr(png_);
        // Bitmaps store transparency and PNG stores opacity, so a stored 0 is written as 255.
        png_set_invert_alpha(png_);
        for (int y = 0; y < picture.size().height; ++y)
            png_write_row(png_, picture.row(y));
        png_write_end(png_, info_);
        return true;
    }

private:
    static void write_bytes(png_structp png, png_bytep bytes, std::size_t count) {
        auto& output = *static_cast<byte_buffer*>(png_get_io_ptr(png));
        output.insert(output.end(), bytes, bytes + count);
    }

    png_structp png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info_ = png_create_info_struct(png_);
};

} // namespace

tool::handle<bitmap> decode_still_png(byte_view file, bool* complete) {
    png_reader reader(file);
    if (!reader.read_header())
        return {};
    const tool::handle<bitmap> picture = make_bitmap(reader.extent(), reader.bytes_per_pixel());
    // libpng writes rows of the reader's pixel size straight into the bitmap, so a different size
    // would not match its rows.
    if (!picture || picture->bytes_per_pixel() != reader.bytes_per_pixel())
        return {};

    // Held here and not in read_rows, where a longjmp would skip the vector's destructor.
    std::vector<png_bytep> rows(picture->size().height);
    for (int y = 0; y < picture->size().height; ++y)
        rows[y] = picture->row(y);
    // A failure does not drop the picture; the caller learns of it through `complete`.
    const bool whole = reader.read_rows(rows.data());
    if (complete)
        *complete = whole;
    // Turns opacity into the stored transparency, for a partial picture as well.
    picture->invert_alpha();
    return picture;
}

byte_buffer encode_png(const bitmap& picture) {
    byte_buffer output;
    if (!png_writer().write(picture, output))
        return {};
    return output;
}

} // namespace gfx
