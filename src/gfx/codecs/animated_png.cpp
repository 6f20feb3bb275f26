// Animated PNG. libpng knows nothing of its chunks, so each frame is wrapped as a still PNG of its own and decoded so.

#include "gfx/codecs/byte_reader.h"
#include "gfx/codecs/formats.h"
#include "gfx/image/animated_image.h"
#include "tool/bytes.h"

#include <climits>

namespace gfx {

namespace {

constexpr std::string_view png_signature = "\x89PNG\r\n\x1A\n";
constexpr std::size_t header_size = 13;
constexpr std::size_t frame_control_size = 26;
constexpr std::size_t largest_color_chunk = 3 * 256;

enum dispose_operation { dispose_background = 1, dispose_previous = 2 };
constexpr int blend_over_operation = 1;

struct chunk {
    std::string_view type;
    byte_view data;

    /// The chunks before the pixels that decide what their samples mean.
    bool describes_colors() const { return type == "PLTE" || type == "tRNS" || type == "gAMA" || type == "sRGB"; }
};

/// Nothing at the end of the file, and for a chunk that is cut short or fails its check.
std::optional<chunk> read_chunk(byte_reader& reader) {
    const std::size_t length = reader.big_endian(4);
    if (!reader.has(4 + length + 4))
        return {};
    const byte_view checked = reader.take(4 + length);
    if (reader.big_endian(4) != tool::crc32(checked))
        return {};
    return chunk{{reinterpret_cast<const char*>(checked.data()), 4}, checked.subspan(4)};
}

void append_big_endian(byte_buffer& bytes, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0})
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void append_chunk(byte_buffer& file, const chunk& added) {
    append_big_endian(file, static_cast<std::uint32_t>(added.data.size()));
    const std::size_t start = file.size();
    file.insert(file.end(), added.type.begin(), added.type.end());
    file.insert(file.end(), added.data.begin(), added.data.end());
    append_big_endian(file, tool::crc32(byte_view(file).subspan(start)));
}

/// A width, height or offset; one that is out of range stays so, and still safe to add to another.
int read_dimension(byte_reader& reader) {
    return static_cast<int>(std::min<std::uint32_t>(reader.big_endian(4), INT_MAX / 2));
}

unsigned delay_in_ms(unsigned numerator, unsigned denominator) {
    return std::max(numerator * 1000 / (denominator != 0 ? denominator : 100), 1u);
}

class animation_reader {
public:
    explicit animation_reader(byte_view chunks) : input_(chunks) {}

    /// The frames up to the first error; null when the file is not animated.
    tool::handle<animated_image> read() {
        const auto header = read_chunk(input_);
        if (!header || header->type != "IHDR" || header->data.size() != header_size)
            return {};
        header_ = header->data;
        std::optional<chunk> next;
        while ((next = read_chunk(input_)) && take_chunk(*next)) {
        }
        finish_frame();
        return animation_;
    }

private:
    /// A frame whose control chunk has been read, and the compressed pixels found since.
    struct pending_frame {
        animation_frame frame;
        size extent;
        byte_buffer pixel_data;
    };

    /// False ends the reading.
    bool take_chunk(const chunk& next) {
        if (next.type == "acTL" && !animation_)
            return start_animation(byte_reader(next.data));
        if (next.type == "fcTL" && animation_)
            return finish_frame() && next.data.size() == frame_control_size && start_frame(byte_reader(next.data));
        if (next.type == "IDAT") {
            add_pixel_data(next.data);
            return animation_ != nullptr;
        }
        if (next.type == "fdAT" && next.data.size() >= 4)
            add_pixel_data(next.data.subspan(4)); // After a sequence number.
        else if (next.describes_colors() && color_chunks_.size() < 4 && next.data.size() <= largest_color_chunk)
            color_chunks_.push_back(next);
        return next.type != "IEND";
    }

    bool start_animation(byte_reader control) {
        byte_reader header(header_);
        const size canvas{read_dimension(header), read_dimension(header)};
        if (!is_bitmap_size(canvas))
            return false;
        animation_ = new animated_image(canvas);
        frames_left_ = control.big_endian(4);
        // The file counts plays, the image only the repeats.
        const int plays = static_cast<int>(std::min<std::uint32_t>(control.big_endian(4), INT_MAX));
        if (plays != 1)
            animation_->set_loop_count(plays == 0 ? animated_image::loop_forever : plays - 1);
        return true;
    }

    bool start_frame(byte_reader control) {
        if (frames_left_ == 0)
            return false;
        --frames_left_;
        control.big_endian(4); // The sequence number.
        const size extent{read_dimension(control), read_dimension(control)};
        if (extent.empty())
            return true;

        animation_frame frame;
        frame.position = {read_dimension(control), read_dimension(control)};
        const unsigned numerator = control.big_endian(2);
        frame.delay_ms = delay_in_ms(numerator, control.big_endian(2));
        switch (control.byte()) {
        case dispose_background: frame.disposal = frame_disposal::background; break;
        case dispose_previous: frame.disposal = frame_disposal::previous; break;
        default: frame.disposal = frame_disposal::keep;
        }
        frame.blend = control.byte() == blend_over_operation ? frame_blend::over : frame_blend::replace;

        pixels_left_ -= std::int64_t{extent.width} * extent.height;
        if (!animation_->bounds().contains(rect(frame.position, extent)) || pixels_left_ < 0)
            return false;
        pending_ = {frame, extent, {}};
        return true;
    }

    /// Pixels that no control chunk announced are those of a default picture outside the animation.
    void add_pixel_data(byte_view data) {
        if (pending_)
            pending_->pixel_data.insert(pending_->pixel_data.end(), data.begin(), data.end());
    }

    bool finish_frame() {
        auto pending = std::exchange(pending_, std::nullopt);
        if (!pending)
            return true;
        bool complete = false;
        pending->frame.picture = decode_still_png(wrap_as_still(*pending), &complete);
        if (complete)
            animation_->add_frame(pending->frame);
        return complete;
    }

    byte_buffer wrap_as_still(const pending_frame& pending) const {
        byte_buffer header;
        append_big_endian(header, pending.extent.width);
        append_big_endian(header, pending.extent.height);
        header.insert(header.end(), header_.begin() + header.size(), header_.end());

        byte_buffer file(png_signature.begin(), png_signature.end());
        append_chunk(file, {"IHDR", header});
        for (const chunk& colors : color_chunks_)
            append_chunk(file, colors);
        append_chunk(file, {"IDAT", pending.pixel_data});
        append_chunk(file, {"IEND", {}});
        return file;
    }

    byte_reader input_;
    byte_view header_;
    std::vector<chunk> color_chunks_;
    tool::handle<animated_image> animation_;
    std::uint32_t frames_left_ = 0;
    std::int64_t pixels_left_ = max_bitmap_pixels; ///< The limit of one bitmap holds for all frames together.
    std::optional<pending_frame> pending_;
};

/// The only frame of an animation, in its place on the canvas.
tool::handle<image> still_of(const animated_image& animation) {
    const animation_frame& frame = animation.frames().front();
    if (frame.area() == animation.bounds())
        return frame.picture;
    const auto canvas = tool::make_handle<argb_bitmap>(animation.size());
    canvas->fill_all(transparent_black);
    canvas->copy_at(frame.position, *frame.picture, frame.picture->bounds());
    return canvas->valid() ? canvas.get() : nullptr;
}

} // namespace

tool::handle<image> decode_png(byte_view file) {
    if (!byte_reader(file).skip_text(png_signature))
        return {};
    const tool::handle<animated_image> animation = animation_reader(file.subspan(png_signature.size())).read();
    if (!animation || animation->frames().empty())
        return decode_still_png(file);
    if (animation->frames().size() == 1)
        return still_of(*animation);
    return animation;
}

} // namespace gfx
