/*
 * Builds image files byte by byte in memory, decodes them through decode_image and compares
 * pixels, sizes, timing or a refusal with what the bytes say. Small builders for chunks,
 * descriptors and headers are joined into whole files, and some of them claim sizes that their
 * data do not back. Sound files are checked pixel by pixel; damaged ones need only to be survived
 * without a change in the count of GDI objects. The last test passes a shared budget to
 * decode_image and follows what is left of it as images come and go.
 */
#include "gfx/codecs/codecs.h"
#include "gfx/image/animated_image.h"
#include "gfx/svg/svg_image.h"
#include "pictures.h"
#include "runner/paths.h"
#include "tool/bytes.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <random>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace gfx::testing {
namespace {

using namespace std::string_literals;

/// Files are put together as strings of bytes.
using file = std::string;

// The view borrows the string's memory, so the string has to live until the decoder is done with
// it. A temporary argument lasts to the end of the full expression, which is enough for the direct
// calls below.
byte_view bytes_of(const file& content) {
    return {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()};
}

file file_of(byte_view bytes) {
    return {bytes.begin(), bytes.end()};
}

// Copies the first `width` bytes of the value as they lie in memory, which relies on a
// little-endian machine and on a width of 4 at most: little(0x1234, 2) gives 34 12. Negative
// arguments arrive as their two's complement, as a BMP height needs.
file little(std::uint32_t value, int width) {
    return file(reinterpret_cast<const char*>(&value), width);
}

// Reverses the low `width` bytes, so big(5) gives 00 00 00 05 and big(5, 2) gives 00 05.
file big(std::uint32_t value, int width = 4) {
    const file bytes = little(value, width);
    return {bytes.rbegin(), bytes.rend()};
}

file read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

tool::handle<image> decoded(const file& content) {
    return decode_image(bytes_of(content));
}

/// Empty unless the file gives a bitmap.
std::vector<color_value> decoded_pixels(const file& content) {
    const auto picture = decoded(content);
    return picture && picture->as_bitmap() ? pixels_of(*picture->as_bitmap()) : std::vector<color_value>();
}

// GIF files with the four colours black, red, green and blue.

file gif_screen(size extent) {
    // The literals need the `s` suffix because they hold zero bytes, at which a plain C string
    // would end. The background index is 2, which is green.
    return "GIF89a" + little(extent.width, 2) + little(extent.height, 2) + "\x81\x02\0"s +
           "\0\0\0\xFF\0\0\0\xFF\0\0\0\xFF"s;
}

// Rectangles include their right and bottom edges, so {0, 0, 0, 4} is written as 1 wide and 5
// high.
file gif_descriptor(const rect& area, bool interlaced = false) {
    return "," + little(area.left, 2) + little(area.top, 2) + little(area.width(), 2) + little(area.height(), 2) +
           little(interlaced ? 0x40 : 0, 1);
}

/// With a minimum code size of 7 every code is one byte, and the clear and end codes are 0x80 and 0x81.
file gif_image(const rect& area, const file& codes, bool interlaced = false) {
    // The length byte counts the clear and end codes too, hence the 2, and a zero byte ends the
    // data. Codes stay one byte long only while the decoder's table has fewer than 256 entries, so
    // this suits short runs of codes.
    return gif_descriptor(area, interlaced) + "\x07" + little(codes.size() + 2, 1) + "\x80" + codes + "\x81\0"s;
}

// Bit 0 of `packed` turns the transparent index on and the bits from 2 up hold the disposal, so 2
// << 2 asks for disposal 2. The delay is in hundredths of a second.
file gif_control(int packed, int delay, int transparent_index = 0) {
    return "!\xF9\x04" + little(packed, 1) + little(delay, 2) + little(transparent_index, 1) + "\0"s;
}

// Two frames with a loop count of 7: a red one that fills the canvas, with a delay of 0, then a
// single blue pixel at (1, 1) with a delay of 5.
file animated_gif() {
    return gif_screen({2, 2}) + "!\xFF\x0BNETSCAPE2.0\x03\x01\x07\0\0"s + gif_control(0, 0) +
           gif_image({0, 0, 1, 1}, "\1\1\1\1") + gif_control(2 << 2, 5) + gif_image({1, 1, 1, 1}, "\3") + ";";
}

// Animated PNG files on a canvas of 2 x 2.

file png_chunk(const file& type_and_data) {
    // The length leaves out the four bytes of the type, while the checksum covers type and data.
    // "IEND" alone therefore gets a length of 0.
    return big(type_and_data.size() - 4) + type_and_data + big(tool::crc32(bytes_of(type_and_data)));
}

// Each row starts with a filter byte of 0, so 2 x 2 pixels make 2 * (1 + 6) = 14 bytes before
// compression. The three low bytes of a colour are red, green and blue in that order, just as PNG
// wants them.
file png_pixels(size extent, color_value color) {
    file rows;
    for (int index = 0; index < extent.width * extent.height; ++index)
        rows += (index % extent.width == 0 ? "\0"s : "") + little(color, 3);
    // compressBound gives the worst case; compress then lowers `length` to the bytes really
    // written, and only those are returned.
    byte_buffer packed(compressBound(rows.size()));
    uLongf length = packed.size();
    compress(packed.data(), &length, bytes_of(rows).data(), rows.size());
    return file_of({packed.data(), length});
}

/// The control chunk of a frame that claims `area`, whatever pixels follow it.
file png_frame_control(const rect& area, const file& timing = "\0\0\0\0\0\0"s) {
    // The first big(0) is the sequence number. It is 0 in every chunk made here, so these files
    // suit only a decoder that does not insist on rising numbers. `timing` is six bytes: delay
    // numerator, delay denominator, disposal and blending.
    return png_chunk("fcTL" + big(0) + big(area.width()) + big(area.height()) + big(area.left) + big(area.top) +
                     timing);
}

// Pixels in an fdAT chunk follow a sequence number of four bytes, which IDAT does not have. A
// frame made with `is_default` doubles as the picture that readers without animation show.
file png_frame(const rect& area, color_value color, const file& timing = "\0\0\0\0\0\0"s, bool is_default = false) {
    return png_frame_control(area, timing) +
           png_chunk((is_default ? "IDAT" : "fdAT" + big(0)) + png_pixels(area.size(), color));
}

// The acTL chunk claims 9 frames however many follow, so the tests also show that the frames found
// count and not the number announced.
file animated_png(int plays, const file& frames) {
    return "\x89PNG\r\n\x1A\n" + png_chunk("IHDR" + big(2) + big(2) + "\x08\x02\0\0\0"s) +
           png_chunk("acTL" + big(9) + big(plays)) + frames + png_chunk("IEND");
}

file default_frame() {
    return png_frame({0, 0, 1, 1}, red, "\0\0\0\0\0\0"s, true);
}

/// A bitmap as a BMP file whose header has `extra` bytes more than the shortest one.
file bmp_file(const bitmap& picture, int extra = 0, int height_sign = 1) {
    // Bytes 0 and 8 of the packed DIB are where the header size and the height stand. A
    // `height_sign` of -1 declares the rows to run from the top down without moving them. The
    // extra header bytes are 0x55, so that a decoder which took them for pixels would give wrong
    // colours.
    file dib = file_of(picture.export_packed_dib());
    dib.replace(0, 4, little(40 + extra, 4)).replace(8, 4, little(picture.size().height * height_sign, 4));
    return "BM" + file(8, '\0') + little(14 + 40 + extra, 4) + dib.insert(40, extra, '\x55');
}

// The length and offset of each entry are all ones, so its data lie outside the file. Only the
// sizes in the directory can be used.
file ico_directory(std::initializer_list<size> entries) {
    file content = "\0\0\1\0"s + little(entries.size(), 2);
    for (const size entry : entries)
        content += little(entry.width, 1) + little(entry.height, 1) + file(6, '\0') + big(~0u) + big(~0u);
    return content;
}

/// A JPEG file of 8 x 8 samples of 100.
file plain_jpeg(J_COLOR_SPACE space, int components) {
    // libjpeg wants its error handler before jpeg_create_compress, and the colour space before
    // jpeg_set_defaults, which derives its settings from it.
    jpeg_error_mgr errors;
    jpeg_compress_struct codec;
    codec.err = jpeg_std_error(&errors);
    jpeg_create_compress(&codec);
    byte_buffer output(4096);
    unsigned char* start = output.data();
    unsigned long length = output.size();
    jpeg_mem_dest(&codec, &start, &length);
    codec.image_width = codec.image_height = 8;
    codec.input_components = components;
    codec.in_color_space = space;
    jpeg_set_defaults(&codec);
    jpeg_start_compress(&codec, TRUE);
    // One row of samples serves all eight scanlines; next_scanline goes up with each write and
    // ends the loop.
    byte_buffer samples(8 * components, 100);
    for (JSAMPROW row = samples.data(); codec.next_scanline < 8;)
        jpeg_write_scanlines(&codec, &row, 1);
    // `start` and `length` describe the finished file only after this call. The bytes lie in
    // `output`, so they can still be copied once the codec is destroyed.
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    return file_of({start, length});
}

// The generator starts from its default seed, so equal extents give equal pixels on every run. The
// mask clears the top byte and leaves the pixels opaque.
tool::handle<dib_bitmap> noise(size extent) {
    std::minstd_rand random;
    std::vector<color_value> values(extent.width * extent.height);
    std::ranges::generate(values, [&] { return random() & white; });
    return picture_of<dib_bitmap>(extent, values);
}

/// A still PNG whose header claims `extent`, followed by one row of pixels at most.
file png_claiming(size extent, int color_type = 2) {
    // The one row that is present is 1 pixel wide, far short of the large extents claimed, so a
    // decoder that trusts the header would allocate for pixels that never come.
    return "\x89PNG\r\n\x1A\n"s +
           png_chunk("IHDR" + big(extent.width) + big(extent.height) + "\x08"s + little(color_type, 1) + "\0\0\0"s) +
           png_chunk("IDAT" + png_pixels({1, 1}, red)) + png_chunk("IEND");
}

/// A JPEG file whose frame header is rewritten to claim `extent`.
file jpeg_claiming(size extent) {
    file content = plain_jpeg(JCS_RGB, 3);
    // The marker takes two bytes, the segment length two and the sample precision one, which puts
    // the height at 5 and the width after it.
    const std::size_t frame = content.find("\xFF\xC0"s);
    return content.replace(frame + 5, 4, big(extent.height, 2) + big(extent.width, 2));
}

/// A BMP file of four bytes of pixels whose header claims `extent`, `pixel_offset` and `bit_count`.
file bmp_claiming(size extent, std::uint32_t pixel_offset = 54, int bit_count = 24) {
    // The headers take 14 + 40 bytes, so the pixels start at 54 and the file ends at 58. The four
    // bytes are one red pixel in the order blue, green, red, and one byte of padding.
    return "BM"s + little(58, 4) + little(0, 4) + little(pixel_offset, 4) + little(40, 4) + little(extent.width, 4) +
           little(extent.height, 4) + little(1, 2) + little(bit_count, 2) + file(24, '\0') + "\0\0\xFF\0"s;
}

TEST(codecs, give_one_picture_the_same_pixels_in_every_lossless_format) {
    const std::vector<color_value> column = {red, green, blue, black, green};
    const auto picture = picture_of<dib_bitmap>({1, 5}, column);
    // Interlacing sends the rows of a picture 5 high in the order 0, 4, 2, 1, 3, so the codes 1 2
    // 3 2 0 give the same column as 1 2 3 0 2. The BMP with negative height is made from the
    // reversed column: stored bottom row first, its rows then read from the top down as the
    // original.
    const file files[] = {
        gif_screen({1, 5}) + gif_image({0, 0, 0, 4}, "\1\2\3\0\2"s),
        gif_screen({1, 5}) + gif_image({0, 0, 0, 4}, "\1\2\3\2\0"s, true),
        bmp_file(*picture),
        bmp_file(*picture, 68),
        bmp_file(*picture_of<dib_bitmap>({1, 5}, {column.rbegin(), column.rend()}), 0, -1),
        file_of(encode_image(*picture, image_type::png)),
    };
    for (const file& content : files)
        EXPECT_EQ(decoded_pixels(content), column) << &content - files;
    // The second argument comes back as the picture's url.
    EXPECT_EQ(decode_image(bytes_of(files[0]), "res:a.gif")->url(), "res:a.gif");
}

TEST(codecs, refuse_what_they_cannot_read) {
    const file screen = gif_screen({2, 1});
    // Beyond empty and unknown content these are 32-bit, 8-bit, CMYK and zero-sized pictures, then
    // GIF files: without an image, with one pixel too few, with index 4 in a table of four
    // colours, with a second image beside the screen, with a minimum code size of 255, and with a
    // huge area but no data. One bad image spoils a GIF even after a good one.
    const file files[] = {
        "",
        "no image at all",
        bmp_file(argb_bitmap({2, 2})),
        bmp_claiming({4, 1}, 54, 8),
        plain_jpeg(JCS_CMYK, 4),
        ico_directory({{0, 0}}),
        screen + ";",
        screen + gif_image({0, 0, 1, 0}, "\1"),
        screen + gif_image({0, 0, 1, 0}, "\1\4"),
        screen + gif_image({0, 0, 1, 0}, "\1\1") + gif_image({2, 0, 2, 0}, "\1"),
        screen + gif_descriptor({0, 0, 1, 0}) + "\xFF\1\0\0"s,
        gif_screen({65535, 65535}) + gif_descriptor({0, 0, 65534, 65534}),
    };
    for (const file& content : files)
        EXPECT_FALSE(decoded(content)) << &content - files;
}

TEST(codecs, keep_the_files_of_images_that_cannot_encode_themselves) {
    const std::pair<file, const char*> cases[] = {
        {animated_gif(), "image/gif"},
        {animated_png(0, default_frame() + png_frame({0, 0, 0, 0}, blue)), "image/png"},
        {ico_directory({{16, 16}}), "image/vnd.microsoft.icon"},
        {"<svg></svg>", "image/svg"},
    };
    for (const auto& [content, mime_type] : cases) {
        // Not checked for null: each of these files has to decode, even the icon whose entry has
        // no data.
        const auto picture = decoded(content);
        EXPECT_STREQ(picture->encoded_bytes().mime_type, mime_type);
        EXPECT_EQ(file_of(picture->encoded_bytes().bytes), content);
    }
}

TEST(codecs, encode_alpha_as_png_and_the_rest_in_the_shorter_form) {
    // JPEG has no alpha, so the translucent picture must become PNG whatever the lengths, and must
    // come back unchanged.
    const auto translucent = picture_of<argb_bitmap>({2, 1}, {with_alpha(red, 100), blue});
    EXPECT_STREQ(translucent->encoded_bytes().mime_type, "image/png");
    EXPECT_EQ(decoded_pixels(file_of(translucent->encoded_bytes().bytes)), pixels_of(*translucent));
    EXPECT_STREQ(dib_bitmap({64, 64}).encoded_bytes().mime_type, "image/png");
    // Noise hardly shrinks without loss, so here JPEG is the shorter form, while the blank picture
    // above is shorter as PNG.
    EXPECT_STREQ(noise({128, 128})->encoded_bytes().mime_type, "image/jpeg");
    EXPECT_STREQ(dib_bitmap({70000, 1}).encoded_bytes().mime_type, "image/png") << "too wide for JPEG";
    // An unsupported target format is reported by an empty result.
    EXPECT_THAT(encode_image(*translucent, image_type::gif), IsEmpty());
}

TEST(codecs, survive_truncation_and_damage) {
    const file files[] = {
        animated_gif(),
        animated_png(0, default_frame() + png_frame({0, 0, 0, 0}, blue)),
        file_of(encode_image(*noise({4, 4}), image_type::png)),
        file_of(encode_image(*noise({4, 4}), image_type::jpeg)),
        bmp_file(*noise({4, 4})),
        ico_directory({{16, 16}, {32, 32}}),
        "<svg viewBox='0 0 9 9'><linearGradient id='a'><stop offset='0' stop-color='red'/><stop offset='1'/>"
        "</linearGradient><g style='fill:url(#a);stroke:blue' transform='rotate(9 4 4)'><path d='M1 1h7v7zm1 1a3 3 0 1 "
        "0 4 4'/><circle r='3' cx='4' cy='4'/></g></svg>",
    };
    // Target and surface exist before the objects are counted, so they are in both counts and any
    // difference comes from decoding and drawing.
    dib_bitmap target({40, 40});
    bitmap_graphics surface(target);
    const int objects_before = gdi_object_count();
    const auto show = [&](const file& content) {
        // A buffer of exactly the file's length lets a memory checker notice a read past the end,
        // which the string's terminating zero could hide.
        const byte_buffer exact(content.begin(), content.end());
        // Many of these files decode to null, and the result goes to draw_image unchecked, so
        // drawing a null image has to work as well.
        surface.draw_image(target.bounds(), decode_image(exact));
    };

    ::testing::internal::CaptureStderr();
    // The fixed seed makes a failing round repeatable.
    std::minstd_rand random(1);
    for (const file& content : files) {
        // Every proper prefix is tried, from the empty file to the one that lacks just its last
        // byte.
        for (std::size_t length = 0; length < content.size(); ++length)
            show(content.substr(0, length));
        for (int round = 0; round < 300; ++round) {
            file damaged = content;
            damaged[random() % damaged.size()] = static_cast<char>(random());
            show(damaged);
        }
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(gdi_object_count(), objects_before);
}

TEST(codecs, refuse_or_bound_sizes_that_the_file_cannot_hold) {
    // A 24-bit picture of 20000 x 20000 would take 1.2 billion bytes. INT_MIN is there because its
    // sign cannot be turned within an int, and the frames near 0x7FFFFFFF because adding a
    // position to an extent could overflow. A sound frame after an impossible one does not save
    // the file.
    const file oversized[] = {
        png_claiming({20000, 20000}),
        png_claiming({0x7FFFFFFF, 1}),
        png_claiming({0, 5}),
        jpeg_claiming({65500, 65500}),
        jpeg_claiming({0, 8}),
        bmp_claiming({20000, 20000}),
        bmp_claiming({0x7FFFFFFF, 0x7FFFFFFF}),
        bmp_claiming({1, INT_MIN}),
        bmp_claiming({-1, 1}),
        bmp_claiming({1, 0}),
        animated_png(0, png_frame_control({0, 0, 0x7FFFFFF0, 1}) + png_frame({1, 1, 1, 1}, blue)),
        animated_png(0, png_frame_control({0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0}) +
                            png_frame({1, 1, 1, 1}, blue)),
        "\x89PNG\r\n\x1A\n" + png_chunk("IHDR" + big(30000) + big(30000) + "\x08\x02\0\0\0"s) +
            png_chunk("acTL" + big(2) + big(0)) + png_frame({0, 0, 1, 1}, red) + png_chunk("IEND"),
    };
    const int objects_before = gdi_object_count();
    for (const file& content : oversized)
        EXPECT_FALSE(decoded(content)) << &content - oversized;
    EXPECT_EQ(gdi_object_count(), objects_before);

    // An offset beyond the end leaves the rows black; one inside the header reads them from after it.
    EXPECT_THAT(decoded_pixels(bmp_claiming({1, 1}, 0xFFFFFFF0)), ElementsAre(black));
    // The offset 2 points into the file header; the pixels are taken from byte 54 instead, where
    // the red one is.
    EXPECT_THAT(decoded_pixels(bmp_claiming({1, 1}, 2)), ElementsAre(red));

    // Icon entries whose data lie outside the file are not drawn, and their sizes still count.
    file icon = ico_directory({{16, 16}});
    // The directory header takes 6 bytes and the length stands 8 bytes into the entry, so the
    // length is at 14 and the offset at 18. Their sum does not fit in 32 bits.
    icon.replace(14, 8, little(0xFFFFFF00, 4) + little(0xFFFFFF00, 4));
    const auto picture = decoded(icon);
    ASSERT_TRUE(picture);
    EXPECT_THAT(pixels_of(*painted_on_white({16, 16}, [&](graphics& g) { picture->draw_at(g, {}); })), Each(white));
}

TEST(codecs, give_no_row_longer_than_every_way_of_drawing_takes) {
    // Each file's first pixel is red and the rest black, and it is drawn into 40 x 30 by every way there is: those that
    // keep the first pixel show it at the left of every row, or of the first row. A pattern brush of a 24-bit row of
    // 2^26 pixels overflowed inside GDI.
    const rect area{0, 0, 39, 29};
    // Marks a way whose count of red pixels is not checked, though it still has to draw without
    // failing.
    constexpr int any_count = -1;
    // The limit itself must decode and each width beyond it must be refused. The loop goes on to
    // draw only what was decoded.
    for (const int width : {max_bitmap_side, max_bitmap_side + 1, 1 << 26, (1 << 26) + 64, 100'000'000}) {
        const auto decoded_picture = decoded(bmp_claiming({width, 1}));
        EXPECT_EQ(decoded_picture != nullptr, width <= max_bitmap_side) << width;
        if (!decoded_picture)
            continue;
        bitmap& picture = *decoded_picture->as_bitmap();
        // `margins` and `mode` are captured by value since they end with this call, while the
        // returned function runs later. It sets the margins right before drawing, so what an
        // earlier way left on the shared picture does not matter.
        const auto expanded = [&](nine_part_margins margins, unsigned mode) {
            return [&picture, &area, margins, mode](graphics& g) {
                picture.set_expand_margins(margins, mode);
                picture.draw_expanded(g, area);
            };
        };
        // The area has 30 rows, so red at the left of each gives 30, and the one row drawn at its
        // own size gives 1. Half opacity mixes red with the white ground, so no pure red is left.
        const struct {
            const char* way;
            std::function<void(graphics&)> draw;
            int red_pixels;
        } ways[] = {
            {"whole", [&](graphics& g) { picture.draw_whole(g, area); }, 30},
            {"part",
             [&](graphics& g) {
                 picture.draw(g, area, {0, 0, 39, 0});
             },
             30},
            {"at its size", [&](graphics& g) { picture.draw_at(g, {}); }, 1},
            {"tiled",
             [&](graphics& g) {
                 picture.draw_tiled(g, area, {1, 0});
             },
             30},
            {"expanded", expanded({}, 0), 30},
            {"expanded in tiles", expanded({0, 0, 1, 0}, 0), 30},
            {"expanded and stretched", expanded({1, 0, 1, 0}, stretch_center), 30},
            {"stretched in nine parts", expanded({0, 0, 1, 0}, stretch_center), any_count},
            {"with opacity", [&](graphics& g) { g.draw_image_at({}, &picture, 128); }, 0},
        };
        for (const surface_kind kind : surface_kinds) {
            for (const auto& [way, draw, red_pixels] : ways) {
                const auto result = painted(kind, area.size(), white, draw);
                if (red_pixels != any_count) {
                    EXPECT_EQ(std::ranges::count(pixels_of(*result), red), red_pixels)
                        << way << " on surface " << static_cast<int>(kind);
                }
            }
        }
    }
}

// In the second file the bytes 0x8C 0x06 0x51, read from the lowest bit up, are 4, 1, 2, 3 in
// three bits and then 0, 1, 5 in four. Here 4 clears and 5 ends. The codes 2 and 3 add the entries
// 6 and 7, and the next free one, 8, needs the fourth bit.
TEST(gif, expands_codes_that_stand_for_strings) {
    // 0x82 is "1 2", and 0x84 is used while it is being defined, as "1 2 1".
    EXPECT_THAT(decoded_pixels(gif_screen({7, 1}) + gif_image({0, 0, 6, 0}, "\1\2\x82\x84")),
                ElementsAre(red, green, red, green, red, green, red));
    // Clear, 1, 2 and 3 in three bits each fill the table to 8, so that 0 and 1 take four.
    EXPECT_THAT(decoded_pixels(gif_screen({5, 1}) + gif_descriptor({0, 0, 4, 0}) + "\2\3\x8C\x06\x51\0"s),
                ElementsAre(red, green, blue, black, red));
}

TEST(gif, crops_an_overhanging_image_and_clears_the_transparent_index) {
    // Of the 3 x 3 codes only the first two columns of the first two rows lie on the screen: 1 2
    // and 3 1.
    EXPECT_THAT(decoded_pixels(gif_screen({2, 2}) + gif_image({0, 0, 2, 2}, "\1\2\3\3\1\2\1\1\1")),
                ElementsAre(red, green, blue, red));
    // Index 3 is blue but declared transparent, so the pixel takes the background's green with a
    // top byte of 255, which means fully transparent.
    EXPECT_THAT(decoded_pixels(gif_screen({2, 1}) + gif_control(1, 0, 3) + gif_image({0, 0, 1, 0}, "\1\3")),
                ElementsAre(red, with_alpha(green, 255)));
    // This header announces no colour table and none follows, so the indices 0, 1 and 2 get their
    // colours from the decoder's own palette.
    EXPECT_THAT(decoded_pixels("GIF87a\3\0\1\0\1\0\0"s + gif_image({0, 0, 2, 0}, "\0\1\2"s)),
                ElementsAre(black, css::rgb(248, 248, 248), css::rgb(248, 0, 0)));
}

TEST(gif, of_several_images_is_an_animation) {
    const auto picture = decoded(animated_gif());
    const auto& frames = picture->as_animated()->frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(picture->as_animated()->loop_count(), 7);
    // A delay of 0 is replaced by 100 ms, while 5 hundredths stay 50 ms.
    EXPECT_EQ(frames[0].delay_ms, 100u);
    EXPECT_EQ(frames[1].delay_ms, 50u);
    EXPECT_EQ(frames[1].disposal, frame_disposal::background);
    EXPECT_EQ(frames[1].area(), rect(1, 1, 1, 1));
    // A picture just decoded draws its first frame; the second would have made (1, 1) blue.
    EXPECT_THAT(pixels_of(*painted_on_white({2, 2}, [&](graphics& g) { picture->draw_at(g, {}); })), Each(red));
}

TEST(animated_png, has_frames_with_their_own_pixels_and_timing) {
    // The second frame lasts 1/3 s, cut to 333 ms. The third has a denominator of 0, which counts
    // as 100: 5/100 s is 50 ms. The last lies right of the canvas and is dropped, so three frames
    // are found.
    const file frames = default_frame() + png_frame({1, 0, 1, 1}, blue, "\0\1\0\3\2\1"s) +
                        png_frame({0, 0, 0, 0}, green, "\0\5\0\0\1\0"s) + png_frame({2, 0, 2, 0}, red);
    const auto picture = decoded(animated_png(0, frames));
    std::vector<std::tuple<rect, color_value, unsigned, frame_disposal, frame_blend>> found;
    for (const animation_frame& frame : picture->as_animated()->frames())
        found.emplace_back(frame.area(), pixel_at(*frame.picture, {}), frame.delay_ms, frame.disposal, frame.blend);
    EXPECT_EQ(found, (decltype(found){{{0, 0, 1, 1}, red, 1, frame_disposal::keep, frame_blend::replace},
                                      {{1, 0, 1, 1}, blue, 333, frame_disposal::previous, frame_blend::over},
                                      {{0, 0, 0, 0}, green, 50, frame_disposal::background, frame_blend::replace}}));

    // The file counts plays and loop_count counts repeats: 3 plays are 2 repeats. 0 means without
    // end in both, so a single play needs -1 instead of 0.
    for (const auto& [plays, repeats] : {std::pair{0, 0}, {1, -1}, {3, 2}})
        EXPECT_EQ(decoded(animated_png(plays, frames))->as_animated()->loop_count(), repeats);
}

TEST(animated_png, of_one_frame_is_still_and_hides_its_default_picture) {
    EXPECT_THAT(decoded_pixels(animated_png(0, default_frame())), ElementsAre(red, red, red, red));
    // With no control chunk before it, this IDAT is not part of the animation. Its red must not
    // show through: the only frame covers (1, 1) and the rest stays transparent.
    const file hidden = png_chunk("IDAT" + png_pixels({2, 2}, red));
    EXPECT_THAT(decoded_pixels(animated_png(0, hidden + png_frame({1, 1, 1, 1}, blue))),
                ElementsAre(transparent_black, transparent_black, transparent_black, blue));
}

TEST(png, cut_short_gives_the_rows_before_the_cut) {
    const auto picture = noise({100, 100});
    const file whole = file_of(encode_image(*picture, image_type::png));
    // Noise compresses so badly that half the file still holds the first row but not the last,
    // which stays black.
    const auto pixels = decoded_pixels(whole.substr(0, whole.size() / 2));
    ASSERT_EQ(pixels.size(), 10000u);
    EXPECT_EQ(pixels.front(), pixel_at(*picture, {}));
    EXPECT_EQ(pixels.back(), black);
}

TEST(png, agrees_with_the_simplified_reader_on_the_library_s_pictures) {
    int compared = 0;
    const auto suite = test::library_source_folder("libpng1.6") / "contrib" / "pngsuite";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(suite)) {
        if (entry.path().extension() != ".png")
            continue;
        const file content = read_file(entry.path());
        // The simplified reader garbles interlaced 16-bit files. It gets their plain twins, which are named without the
        // "i" and differ only by a gamma chunk.
        const std::string name = entry.path().filename().string();
        file twin = content;
        if (name.starts_with('i') && name.ends_with("16.png")) {
            twin = read_file(suite / name.substr(1));
            // The chunk starts with its length 4 bytes before the name and takes 16 in all:
            // length, name, value and checksum, 4 each. Without it the sRGB flag set below
            // applies, which libpng heeds only when the file names no gamma.
            twin.erase(twin.find("gAMA") - 4, 16);
        }
        png_image reference{};
        reference.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&reference, twin.data(), twin.size()));
        // Has to be read before `format` is overwritten with the wanted output format; the
        // tolerance too.
        const bool has_alpha = reference.format & PNG_FORMAT_FLAG_ALPHA;
        // It rounds 16-bit samples where the engine cuts them.
        const int tolerance = reference.format & PNG_FORMAT_FLAG_LINEAR ? 1 : 0;
        reference.format = PNG_FORMAT_RGBA;
        reference.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
        std::vector<color_value> expected(reference.width * reference.height);
        ASSERT_TRUE(png_image_finish_read(&reference, nullptr, expected.data(), 0, nullptr));

        SCOPED_TRACE(name);
        EXPECT_EQ(decoded(content)->is_transparent(), has_alpha);
        const auto found = decoded_pixels(content);
        ASSERT_EQ(found.size(), expected.size());
        int worst = 0;
        for (std::size_t index = 0; index < found.size(); ++index) {
            // In the engine's colours a top byte of 0 is opaque, in libpng's 255 is. The XOR flips
            // that byte so that the alpha channels can be compared.
            const auto ours = to_pixel(found[index] ^ transparent_black), theirs = to_pixel(expected[index]);
            for (int channel = 0; channel < argb_pixel_bytes; ++channel)
                worst = std::max(worst, std::abs(ours[channel] - theirs[channel]));
        }
        EXPECT_LE(worst, tolerance);
        ++compared;
    }
    // Keeps the test from passing on an empty folder.
    EXPECT_GT(compared, 20);
}

TEST(jpeg, gives_24_bits_in_the_right_channel_order) {
    // The flat block survives JPEG exactly: (100 - 128) * 8 = -224 is a multiple of the default
    // quantiser step of 8.
    EXPECT_EQ(decoded_pixels(plain_jpeg(JCS_GRAYSCALE, 1)), std::vector<color_value>(64, css::rgb(100, 100, 100)));
    const auto picture = picture_of<argb_bitmap>({8, 8}, {with_alpha(red, 200)});
    const color_value color = decoded_pixels(file_of(encode_image(*picture, image_type::jpeg))).at(0);
    EXPECT_GT(css::red_of(color), 250);
    // The shift leaves blue and the top byte, so this also shows that the alpha of 200 is gone.
    // Red and blue swapped would fail both checks.
    EXPECT_LT(color >> 16, 5u);
}

TEST(ico, sizes_are_the_extremes_of_each_dimension) {
    // The entry of 0 x 0 is ignored. The smallest width and height come from different entries, so
    // 16 x 16 is a size that no entry has, and so is 32 x 32.
    const auto icon = decoded(ico_directory({{16, 32}, {0, 0}, {32, 16}}));
    EXPECT_EQ(icon->size(), (size{16, 16}));
    EXPECT_EQ(icon->natural_size(), (size{32, 32}));
}

} // namespace
} // namespace gfx::testing

namespace gfx::testing {
namespace {

TEST(pixel_budget, is_shared_by_every_format_and_given_back_when_an_image_goes) {
    // A 16 x 16 picture of 24 bits takes 768 bytes, of 32 bits 1,024; an SVG's rendering of 16 x 16 takes 1,024.
    const file png = file_of(encode_image(*noise({16, 16}), image_type::png));
    const file jpeg = file_of(encode_image(*noise({16, 16}), image_type::jpeg));
    const file svg = "<svg><rect width='4' height='4' fill='red'/></svg>";
    const auto budget = tool::make_handle<pixel_budget>(2048);

    auto first = decode_image(bytes_of(png), "a", keep_source::when_needed, budget);
    auto second = decode_image(bytes_of(jpeg), "b", keep_source::when_needed, budget);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(budget->left(), 2048 - 2 * 768);
    // 512 bytes are left and the picture needs 768. The refusal must not keep any part of them.
    EXPECT_FALSE(decode_image(bytes_of(png), "c", keep_source::when_needed, budget));
    EXPECT_EQ(budget->left(), 2048 - 2 * 768);

    first = nullptr;
    const auto drawing = decode_image(bytes_of(svg), "e", keep_source::when_needed, budget);
    ASSERT_TRUE(drawing);
    EXPECT_TRUE(static_cast<svg_image&>(*drawing).rendering({16, 16}));
    // Dropping the first picture gave 768 back. The drawing itself costs nothing until it is
    // rendered.
    EXPECT_EQ(budget->left(), 2048 - 768 - 1024);
    // 16 x 17 takes 1,088 bytes and 256 are left. The earlier rendering still counts, or the new
    // one would fit into 1,280.
    EXPECT_FALSE(static_cast<svg_image&>(*drawing).rendering({16, 17}));

    second = nullptr;
    {
        // The block ends the animation's life, after which just the 1,024 bytes of the SVG's
        // rendering remain charged.
        const auto animation = decode_image(bytes_of(animated_gif()), "d", keep_source::when_needed, budget);
        ASSERT_TRUE(animation && animation->as_animated());
        EXPECT_LT(budget->left(), 2048 - 1024);
    }
    EXPECT_EQ(budget->left(), 2048 - 1024);

    // Images decoded for no view are charged to nothing.
    EXPECT_TRUE(decode_image(bytes_of(png)));
    EXPECT_EQ(budget->left(), 2048 - 1024);
}

} // namespace
} // namespace gfx::testing
