/*
 * Offers the bytes to each decoder in a fixed order until one returns an image, then attaches the
 * URL and, where needed, the source bytes. Encoding goes from a bitmap to PNG or JPEG alone. Both
 * entry points turn std::bad_alloc into an empty result.
 */
#include "gfx/codecs/codecs.h"

#include "gfx/codecs/formats.h"
#include "gfx/image/icon_image.h"
#include "gfx/svg/svg_image.h"

#include <new>

namespace gfx {

namespace {

constexpr std::size_t shortest_file = 5;

struct decoder {
    image_type type;
    tool::handle<image> (*decode)(byte_view);
};

constexpr decoder decoders[] = {
    {image_type::gif, decode_gif},
    {image_type::bmp, decode_bmp},
    {image_type::png, decode_png},
    {image_type::jpeg, decode_jpeg},
    {image_type::svg, [](byte_view file) -> tool::handle<image> { return sniff_svg(file); }},
    {image_type::ico, [](byte_view file) -> tool::handle<image> { return icon_image::from_ico(file); }},
};

} // namespace

tool::handle<image> decode_image(byte_view bytes, const tool::string& url, keep_source keep, pixel_budget* budget) try {
    if (bytes.size() < shortest_file)
        return {};
    // Spans the whole loop, so what any decoder allocates falls within its lifetime.
    const pixel_budget::charging charged(budget);
    for (const auto& [type, decode] : decoders) {
        const tool::handle<image> decoded = decode(bytes);
        if (!decoded)
            continue;
        // A bitmap can encode itself again when it is saved; an animation cannot.
        if (keep == keep_source::always || decoded->is_animated())
            decoded->set_source_bytes(type, {bytes.begin(), bytes.end()});
        // Set on the decoded image itself, whichever format it had.
        decoded->set_url(url);
        return decoded;
    }
    return {};
} catch (const std::bad_alloc&) {
    return {};
}

byte_buffer encode_image(const bitmap& picture, image_type type, int jpeg_quality) try {
    if (!picture.valid())
        return {};
    // GDI batches drawing calls; without the flush, the encoders could read pixels that still lack
    // the latest drawing.
    GdiFlush();
    switch (type) {
    case image_type::png: return encode_png(picture);
    case image_type::jpeg: return encode_jpeg(picture, jpeg_quality);
    default: return {};
    }
} catch (const std::bad_alloc&) {
    return {};
}

} // namespace gfx
