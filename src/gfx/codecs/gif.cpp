// The blocks of a GIF87a or GIF89a file.

#include "css/values/color.h"
#include "gfx/codecs/byte_reader.h"
#include "gfx/codecs/formats.h"
#include "gfx/codecs/gif_lzw.h"
#include "gfx/image/animated_image.h"
#include "gfx/image/pixel.h"

#include <cstdio>

namespace gfx {

namespace {

enum block_introducer { extension_block = '!', image_block = ',' };

enum extension_label {
    plain_text_label = 0x01,
    graphic_control_label = 0xF9,
    comment_label = 0xFE,
    application_label = 0xFF,
};

constexpr std::size_t screen_descriptor_size = 7;
constexpr std::size_t image_descriptor_size = 9;
constexpr std::size_t graphic_control_size = 4;

// The packed bytes of the two descriptors, and of a graphic control.
constexpr int has_color_map_bit = 0x80;
constexpr int interlaced_bit = 0x40;
constexpr int color_map_size_mask = 0x07;
constexpr int has_transparent_index_bit = 0x01;

// Serves both images without a graphic control and those whose control gives a delay of 0.
constexpr unsigned default_delay_ms = 100;

// All 256 entries exist whatever `count` is, so any index of one byte can be looked up. `count` is
// the limit that the decompressor holds the pixels' indexes to.
struct color_map {
    std::array<color_value, 256> colors{};
    int count = 0;
};

/// What an extension says about the next image.
struct graphic_control {
    std::optional<int> transparent_index;
    unsigned delay_ms = default_delay_ms;
    frame_disposal disposal = frame_disposal::unspecified;
};

void report(const char* message) {
    std::fputs(message, stderr);
}

// The low three bits hold an exponent less one: 0 gives 2 colours, 7 gives 2 << 7 = 256.
int color_count_of(int packed) {
    return 2 << (packed & color_map_size_mask);
}

/// For a file without a map of its own: black, white and the six pure hues, over and over and ever darker.
color_map default_color_map(int count) {
    // Bit 1 stands for red, 2 for green and 4 for blue, so 0 is black and 7 is white.
    constexpr int channel_bits[] = {0, 7, 1, 2, 4, 3, 5, 6};
    color_map map{.count = count};
    for (int index = 0; index < 256; ++index) {
        // Eight neighbours share a level: indexes 0 to 7 get 248, 8 to 15 get 240. The last eight
        // would get 0 and all turn black, so they get 4.
        const int level = std::max((255 - index) & 0xF8, 4);
        const int bits = channel_bits[index % 8];
        map.colors[index] = css::rgb(bits & 1 ? level : 0, bits & 2 ? level : 0, bits & 4 ? level : 0);
    }
    return map;
}

/// The picture's rows in the order in which the file holds them.
std::vector<int> row_order(int height, bool interlaced) {
    struct pass {
        int first;
        int step;
    };
    static constexpr pass plain[] = {{0, 1}};
    // Four passes that together visit each row once. For a height of 10 the order is 0, 8, then 4,
    // then 2, 6, then 1, 3, 5, 7, 9.
    static constexpr pass interlace[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    std::vector<int> rows;
    for (const auto [first, step] : interlaced ? std::span<const pass>(interlace) : plain) {
        for (int row = first; row < height; row += step)
            rows.push_back(row);
    }
    return rows;
}

/// Colours `picture` from rows of indexes that may be wider and more numerous than its own.
void paint_indexes(bitmap& picture, byte_view indexes, size extent, bool interlaced, const color_map& map) {
    const int step = picture.bytes_per_pixel();
    const auto [width, height] = picture.size();
    // Walks the rows of the full extent, not of the picture, because the interlaced order depends
    // on the full height.
    for (const int row : row_order(extent.height, interlaced)) {
        // A row below the picture paints nothing, but its indexes must still be passed over to
        // keep later rows aligned.
        for (int x = 0; row < height && x < width; ++x)
            std::copy_n(to_pixel(map.colors[indexes[x]]).data(), step, picture.row(row) + x * step);
        // Moves on by the full width, so the indexes that overhang on the right are dropped.
        indexes = indexes.subspan(extent.width);
    }
}

// Reads the file in one forward pass: the screen and its map, then for each image the extensions
// before it, its descriptor, an optional map and its data. The screen's map and the loop count
// last for the whole file, while the graphic control holds for one image.
class gif_reader {
public:
    explicit gif_reader(byte_view file) : input_(file) {}

    tool::handle<image> read() {
        if (!(input_.skip_text("GIF87a") || input_.skip_text("GIF89a")) || !read_screen())
            return {};
        const auto animation = tool::make_handle<animated_image>(screen_);
        // Ends without an error at whatever is not an image, so the images gathered so far are
        // kept.
        while (read_to_next_image()) {
            const auto frame = read_image();
            if (!frame)
                return {};
            animation->add_frame(*frame);
        }
        // A lone image is returned as a plain bitmap in its own size, without its position on the
        // screen, its delay or the loop count.
        if (animation->frames().size() == 1)
            return animation->frames().front().picture;
        animation->set_loop_count(loop_count_);
        // The screen's size is tested only here, since a lone image does not use it.
        return animation->valid() && is_bitmap_size(screen_) ? animation.get() : nullptr;
    }

private:
    int read_word() { return static_cast<int>(input_.little_endian(2)); }

    bool read_screen() {
        if (!input_.has(screen_descriptor_size))
            return false;
        // Braces evaluate from left to right, so the width is read before the height; ordinary
        // function arguments would not promise that order.
        screen_ = {read_word(), read_word()};
        const int packed = input_.byte();
        const int background_index = input_.byte();
        input_.byte(); // The pixels' aspect.
        if (!(packed & has_color_map_bit)) {
            screen_map_ = default_color_map(color_count_of(packed));
            return true;
        }
        // Kept only when the file has a map of its own; otherwise the index stays unset, and
        // transparent pixels become transparent white.
        background_index_ = background_index;
        return read_color_map(color_count_of(packed), screen_map_);
    }

    bool read_color_map(int count, color_map& map) {
        const byte_view triples = input_.take(3 * count);
        // take() shortens its run at the end of the file, so the length shows whether the map is
        // complete. On failure `map` is left as it was.
        if (std::ssize(triples) < 3 * count) {
            report("bad colormap\n");
            return false;
        }
        map = {.count = count};
        for (int index = 0; index < count; ++index)
            map.colors[index] = css::rgb(triples[3 * index], triples[3 * index + 1], triples[3 * index + 2]);
        return true;
    }

    /// The whole sub-blocks up to their terminator, or up to the end of the file.
    std::vector<byte_view> read_sub_blocks() {
        // The blocks are views into the file's bytes, not copies, and are valid as long as those
        // bytes.
        std::vector<byte_view> blocks;
        while (!input_.at_end()) {
            const std::size_t length = input_.byte();
            if (length == 0)
                return blocks;
            const byte_view block = input_.take(length);
            // A block that is cut short is dropped whole. The caller gets the blocks before it and
            // is not told of the damage other than through the message.
            if (block.size() < length) {
                report("error in reading DataBlock\n");
                return blocks;
            }
            blocks.push_back(block);
        }
        report("error in getting DataBlock size\n");
        return blocks;
    }

    /// Reads the extensions before an image. Anything else, be it the trailer or not, ends the file.
    bool read_to_next_image() {
        // Clears what the previous image used, so that its delay, disposal and transparency do not
        // carry over.
        control_ = {};
        // At the end of the file byte() gives 0, which is neither introducer, so reading stops.
        int introducer = input_.byte();
        for (; introducer == extension_block && !input_.at_end(); introducer = input_.byte()) {
            const int label = input_.byte();
            // Read before the label is judged, because every extension has the same sub-block
            // framing and the cursor must get past it.
            const std::vector<byte_view> blocks = read_sub_blocks();
            switch (label) {
            case application_label: take_loop_count(blocks); break;
            case graphic_control_label: take_graphic_control(blocks); break;
            // A graphic control applies to the next thing drawn. The text takes it, although it is
            // not drawn here, so the image after it must not.
            case plain_text_label: control_ = {}; break;
            case comment_label: break;
            default: return false;
            }
        }
        return introducer == image_block;
    }

    // Expects the name in the first block and three bytes in the second: the id 1, then the count,
    // low byte first. The bytes 1, 5, 0 give a count of 5. Other application extensions leave the
    // count alone.
    void take_loop_count(std::span<const byte_view> blocks) {
        constexpr int loop_count_id = 1;
        if (blocks.size() < 2 || blocks[1].size() != 3)
            return;
        byte_reader application(blocks[0]);
        byte_reader values(blocks[1]);
        if (application.skip_text("NETSCAPE2.0") && application.at_end() && values.byte() == loop_count_id)
            loop_count_ = static_cast<int>(values.little_endian(2));
    }

    void take_graphic_control(std::span<const byte_view> blocks) {
        if (blocks.empty() || blocks[0].size() < graphic_control_size)
            return;
        byte_reader values(blocks[0]);
        const int packed = values.byte();
        // Bits 2 to 4 hold the disposal: a packed byte of 0x09 gives 2, and its lowest bit
        // announces a transparent index.
        const auto disposal = static_cast<frame_disposal>(packed >> 2 & 7);
        // Three bits can hold values beyond `previous`; those count as unspecified.
        control_.disposal = disposal <= frame_disposal::previous ? disposal : frame_disposal::unspecified;
        const unsigned hundredths = values.little_endian(2);
        // The file counts in hundredths of a second, so 5 becomes 50 ms.
        control_.delay_ms = hundredths != 0 ? 10 * hundredths : default_delay_ms;
        if (packed & has_transparent_index_bit)
            control_.transparent_index = values.byte();
    }

    std::optional<byte_buffer> read_indexes(std::size_t count, int color_count) {
        // A file that ends right after the descriptor or map gives an image filled with index 0.
        // Data that starts and then breaks off too early fails instead.
        if (input_.at_end())
            return byte_buffer(count);
        const int minimum_code_size = input_.byte();
        byte_buffer data;
        // Codes may straddle sub-blocks, so the blocks are joined before they are expanded.
        for (const byte_view block : read_sub_blocks())
            data.insert(data.end(), block.begin(), block.end());
        return expand_gif_indexes(data, minimum_code_size, color_count, count);
    }

    /// What overhangs the screen is decoded, and then left out.
    std::optional<animation_frame> read_image() {
        if (!input_.has(image_descriptor_size))
            return {};
        const point position{read_word(), read_word()};
        const size extent{read_word(), read_word()};
        const int packed = input_.byte();
        // Positions are unsigned words, so an image can overhang only on the right and at the
        // bottom. The result is empty when it lies wholly outside the screen or has a side of 0.
        const rect shown = rect(position, extent) & rect(screen_);
        // Widened first, because 65535 * 65535 = 4294836225 does not fit an int.
        const std::int64_t pixel_count = std::int64_t{extent.width} * extent.height;
        // Charged before the indexes are allocated, so an extent that is too large costs no
        // memory.
        pixels_left_ -= pixel_count;
        if (shown.empty() || pixels_left_ < 0)
            return {};

        // A copy, since a local map or the transparent entry below must not change the screen's
        // map for later images.
        color_map map = screen_map_;
        if ((packed & has_color_map_bit) && !read_color_map(color_count_of(packed), map))
            return {};
        // Asks for the full extent, including what overhangs; paint_indexes drops that part.
        const auto indexes = read_indexes(pixel_count, map.count);
        if (!indexes)
            return {};
        if (control_.transparent_index) {
            // The entry keeps the background's colour under full transparency. The lookup uses
            // this image's map, which may be its local one.
            map.colors[*control_.transparent_index] =
                background_index_ ? map.colors[*background_index_] | transparent_black : transparent_white;
        }

        // Only an image with a transparent index needs the fourth byte per pixel.
        const auto picture = make_bitmap(shown.size(), control_.transparent_index ? argb_pixel_bytes : rgb_pixel_bytes);
        if (!picture)
            return {};
        paint_indexes(*picture, *indexes, extent, packed & interlaced_bit, map);
        return animation_frame{picture, position, control_.delay_ms, control_.disposal, frame_blend::over};
    }

    byte_reader input_;
    size screen_;
    color_map screen_map_;
    std::optional<int> background_index_;
    graphic_control control_;
    int loop_count_ = animated_image::no_loop_count;
    std::int64_t pixels_left_ = max_bitmap_pixels; ///< The limit of one bitmap holds for all frames together.
};

} // namespace

tool::handle<image> decode_gif(byte_view file) {
    return gif_reader(file).read();
}

} // namespace gfx
