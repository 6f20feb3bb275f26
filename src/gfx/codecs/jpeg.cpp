// JPEG, through libjpeg. It reports errors by longjmp, so the functions that set a recovery point hold nothing that
// needs a destructor.

#include "gfx/codecs/byte_reader.h"
#include "gfx/codecs/formats.h"
#include "gfx/image/pixel.h"

#include <climits>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace gfx {

namespace {

constexpr std::string_view start_of_image = "\xFF\xD8";

/// libjpeg's standard error manager, except that an error returns to `recovery` and does not end the process.
struct error_manager : jpeg_error_mgr {
    std::jmp_buf recovery;

    error_manager() {
        // Fills in every handler, so the replacement of error_exit has to come after it.
        jpeg_std_error(this);
        // libjpeg does not expect error_exit to return. The cast holds because `err` points at the
        // base part of an error_manager.
        error_exit = [](j_common_ptr codec) { std::longjmp(static_cast<error_manager*>(codec->err)->recovery, 1); };
    }
};

/// Gathers a compressor's output in a buffer that doubles.
struct buffer_destination : jpeg_destination_mgr {
    byte_buffer bytes;

    buffer_destination() : jpeg_destination_mgr{} {
        // libjpeg calls this from jpeg_start_compress, which gives the first 4096 bytes.
        init_destination = [](j_compress_ptr codec) { of(codec).grow(); };
        // Called when the buffer is completely full, which is why grow() may count all of `bytes`
        // as used. TRUE tells libjpeg to go on.
        empty_output_buffer = [](j_compress_ptr codec) -> boolean {
            of(codec).grow();
            return TRUE;
        };
        // Called from jpeg_finish_compress; cuts off the tail that was allocated but not written.
        term_destination = [](j_compress_ptr codec) {
            buffer_destination& self = of(codec);
            self.bytes.resize(self.bytes.size() - self.free_in_buffer);
        };
    }

    static buffer_destination& of(j_compress_ptr codec) { return *static_cast<buffer_destination*>(codec->dest); }

    void grow() {
        const std::size_t used = bytes.size();
        // The sizes run 0, 4096, 8192, 16384. The resize may move the bytes, so the write position
        // is worked out anew from `used`.
        bytes.resize(std::max<std::size_t>(2 * used, 4096));
        next_output_byte = bytes.data() + used;
        free_in_buffer = bytes.size() - used;
    }
};

// Call read_header first, then extent, then read_rows, and go on only after success. The codec
// points at `errors_` beside it, so the object must stay where it is.
class jpeg_reader : pinned {
public:
    jpeg_reader() { codec_.err = &errors_; }
    // Also works when nothing was created, because the codec starts zeroed and libjpeg then finds
    // nothing to free.
    ~jpeg_reader() { jpeg_destroy_decompress(&codec_); }

    /// Where the data runs out, libjpeg's memory source warns and ends the image, which gives a partial picture.
    bool read_header(byte_view file) {
        if (setjmp(errors_.recovery))
            return false;
        jpeg_create_decompress(&codec_);
        // The source reads from `file` without copying it, so the bytes must outlive read_rows as
        // well.
        jpeg_mem_src(&codec_, file.data(), static_cast<unsigned long>(std::min<std::size_t>(file.size(), ULONG_MAX)));
        jpeg_read_header(&codec_, TRUE);
        // After the header, libjpeg proposes RGB for colour files and grey for grey ones; whatever
        // else it proposes is refused.
        return codec_.out_color_space == JCS_RGB || codec_.out_color_space == JCS_GRAYSCALE;
    }

    size extent() const { return {static_cast<int>(codec_.image_width), static_cast<int>(codec_.image_height)}; }

    bool read_rows(bitmap& picture) {
        // A new recovery point is needed, because the one from read_header died when that function
        // returned.
        if (setjmp(errors_.recovery))
            return false;
        // Has to be set between the header and the start. Grey files are widened too, so every row
        // has three bytes per pixel, as the bitmap made by decode_jpeg expects.
        codec_.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&codec_);
        // libjpeg advances output_scanline itself as it delivers rows.
        while (codec_.output_scanline < codec_.output_height) {
            JSAMPROW row = picture.row(static_cast<int>(codec_.output_scanline));
            jpeg_read_scanlines(&codec_, &row, 1);
        }
        jpeg_finish_decompress(&codec_);
        return true;
    }

private:
    error_manager errors_;
    jpeg_decompress_struct codec_{};
};

class jpeg_writer : pinned {
public:
    jpeg_writer() { codec_.err = &errors_; }
    ~jpeg_writer() { jpeg_destroy_compress(&codec_); }

    bool write(const bitmap& picture, int quality, buffer_destination& output) {
        if (setjmp(errors_.recovery))
            return false;
        jpeg_create_compress(&codec_);
        codec_.dest = &output;
        codec_.image_width = picture.size().width;
        codec_.image_height = picture.size().height;
        codec_.input_components = picture.bytes_per_pixel();
        // The fourth byte is skipped: JPEG has no transparency, so the colour beneath a
        // transparent pixel shows.
        codec_.in_color_space = picture.has_alpha() ? JCS_EXT_BGRX : JCS_EXT_BGR;
        // The defaults depend on in_color_space, and the quality adjusts tables that they set up,
        // so this order matters.
        jpeg_set_defaults(&codec_);
        jpeg_set_quality(&codec_, quality, TRUE);
        jpeg_start_compress(&codec_, TRUE);
        while (codec_.next_scanline < codec_.image_height) {
            // libjpeg's row type is not const, but the compressor only reads from it.
            JSAMPROW row = const_cast<JSAMPROW>(picture.row(static_cast<int>(codec_.next_scanline)));
            jpeg_write_scanlines(&codec_, &row, 1);
        }
        jpeg_finish_compress(&codec_);
        return true;
    }

private:
    error_manager errors_;
    jpeg_compress_struct codec_{};
};

} // namespace

tool::handle<image> decode_jpeg(byte_view file) {
    if (!byte_reader(file).skip_text(start_of_image))
        return {};
    jpeg_reader reader;
    if (!reader.read_header(file))
        return {};
    const tool::handle<bitmap> picture = make_bitmap(reader.extent(), rgb_pixel_bytes);
    // A warning still leaves a picture, while an error that reaches the recovery point discards
    // it.
    return picture && reader.read_rows(*picture) ? picture.get() : nullptr;
}

byte_buffer encode_jpeg(const bitmap& picture, int quality) {
    buffer_destination output;
    if (!jpeg_writer().write(picture, quality, output))
        return {};
    // A member is not moved implicitly on return; without std::move the whole file would be
    // copied.
    return std::move(output.bytes);
}

} // namespace gfx
