// The image table. Hosts call its entries directly, so no exception leaves one.

#include "api/function_tables.h"

#include "gfx/codecs/codecs.h"
#include "gfx/graphics.h"
#include "gfx/image/bitmap.h"
#include "tool/mm_file.h"

#include <climits>
#include <optional>

namespace api {
namespace {

using pelorid::ImageHandle;
using pelorid::ImageResult;
using table = pelorid::ImageFunctions::Self;

/// Runs `body(image)`, which answers whether it could use the image.
template <typename Body>
ImageResult with_image(ImageHandle handle, Body body) noexcept {
    auto* const image = reinterpret_cast<gfx::image*>(handle);
    try {
        return image && image->valid() && body(*image) ? ImageResult::ok : ImageResult::invalid_image;
    } catch (...) {
        return ImageResult::invalid_image;
    }
}

/// Runs `body(bitmap)`. Vector pictures, icons and animations have no pixels of their own, and are refused.
template <typename Body>
ImageResult with_bitmap(ImageHandle handle, Body body) {
    return with_image(handle, [&](gfx::image& image) {
        gfx::bitmap* const bitmap = image.as_bitmap();
        if (bitmap)
            body(*bitmap);
        return bitmap != nullptr;
    });
}

/// The rectangle of `size` pixels from `corner` on; nothing when its far edges lie beyond what a coordinate can name.
std::optional<gfx::rect> destination_of(gfx::point corner, gfx::size size) {
    const auto fits = [](int start, int length) {
        const std::int64_t last = std::int64_t{start} + length - 1;
        return last >= INT_MIN && last <= INT_MAX;
    };
    if (!fits(corner.x, size.width) || !fits(corner.y, size.height))
        return std::nullopt;
    return gfx::rect(corner, size);
}

/// Runs `draw(image, surface, destination)` unless there is nowhere to draw.
template <typename Draw>
ImageResult draw_on(HDC dc, gfx::point corner, gfx::size size, ImageHandle handle, Draw draw) {
    return with_image(handle, [&](gfx::image& image) {
        const std::optional<gfx::rect> destination = destination_of(corner, size);
        if (!dc || size.width == 0 || size.height == 0 || !destination)
            return false;
        gfx::graphics surface(dc);
        draw(image, surface, *destination);
        return true;
    });
}

/// The part of `length` pixels from `start` on that lies within `limit`.
gfx::span clamped_span(int start, int length, int limit) {
    const std::int64_t end = std::clamp<std::int64_t>(std::int64_t{start} + length, 0, limit);
    return {std::max(start, 0), static_cast<int>(end) - 1};
}

/// Without a `source_size`, the part is as large as the image.
ImageResult draw_part(HDC dc, gfx::point corner, gfx::size size, gfx::point source,
                      std::optional<gfx::size> source_size, ImageHandle handle) {
    return draw_on(
        dc, corner, size, handle, [&](gfx::image& image, gfx::graphics& surface, const gfx::rect& destination) {
            const gfx::size whole = image.size(), wanted = source_size.value_or(whole);
            const gfx::rect part = gfx::rect::from_spans(clamped_span(source.x, wanted.width, whole.width),
                                                         clamped_span(source.y, wanted.height, whole.height));
            if (!part.empty())
                image.draw(surface, destination, part);
        });
}

ImageResult decode(tool::byte_range bytes, const char* url, ImageHandle* out) try {
    const tool::handle<gfx::image> image = gfx::decode_image(bytes, url);
    if (!image || !image->valid())
        return ImageResult::undecodable;
    image->add_ref();
    image->hand_out();
    *out = reinterpret_cast<ImageHandle>(image.get());
    return ImageResult::ok;
} catch (...) {
    return ImageResult::undecodable;
}

ImageResult image_load_file(table, const char* path, ImageHandle* out) {
    if (!out)
        return ImageResult::invalid_parameter;
    tool::mm_file file;
    return path && file.open(path) ? decode(file.bytes(), path, out) : ImageResult::file_not_found;
}

ImageResult image_load_bytes(table, const BYTE* bytes, UINT size, ImageHandle* out) {
    return bytes && size != 0 && out ? decode({bytes, size}, "", out) : ImageResult::invalid_parameter;
}

ImageResult image_set_expand_margins(table, ImageHandle handle, int left, int top, int right, int bottom, UINT mode) {
    return with_bitmap(handle, [&](gfx::bitmap& bitmap) {
        bitmap.set_expand_margins({left, top, right, bottom}, mode);
    });
}

ImageResult image_release(table, ImageHandle handle) {
    return with_image(handle, [](gfx::image& image) {
        image.release();
        return true;
    });
}

ImageResult image_get_bitmap_info(table, ImageHandle handle, BITMAPINFO* out) {
    return out ? with_bitmap(handle, [&](gfx::bitmap& bitmap) { *out = bitmap.info(); }) : ImageResult::invalid_image;
}

ImageResult image_get_bits(table, ImageHandle handle, const BYTE** bits, UINT* size) {
    if (!bits || !size)
        return ImageResult::invalid_image;
    return with_bitmap(handle, [&](gfx::bitmap& bitmap) {
        *bits = bitmap.display_pixels();
        *size = static_cast<UINT>(bitmap.pixel_bytes());
    });
}

ImageResult image_draw_ex(table, HDC dc, int x, int y, int width, int height, int source_x, int source_y,
                          int source_width, int source_height, ImageHandle handle) {
    return draw_part(dc, {x, y}, {width, height}, {source_x, source_y}, gfx::size{source_width, source_height}, handle);
}

ImageResult image_draw_scaled(table, HDC dc, int x, int y, int width, int height, int source_x, int source_y,
                              ImageHandle handle) {
    return draw_part(dc, {x, y}, {width, height}, {source_x, source_y}, std::nullopt, handle);
}

ImageResult image_draw(table, HDC dc, int x, int y, int width, int height, ImageHandle handle) {
    return draw_on(dc, {x, y}, {width, height}, handle,
                   [](gfx::image& image, gfx::graphics& surface, const gfx::rect& destination) {
                       if (image.has_nine_part())
                           image.draw_expanded(surface, destination);
                       else
                           image.draw_whole(surface, destination);
                   });
}

ImageResult image_is_valid(table, ImageHandle handle) {
    return with_image(handle, [](gfx::image&) { return true; });
}

} // namespace

const pelorid::ImageFunctions* image_functions() {
    static constexpr pelorid::ImageFunctions functions{
        .load_file = image_load_file,
        .load_bytes = image_load_bytes,
        .set_expand_margins = image_set_expand_margins,
        .release = image_release,
        .get_bitmap_info = image_get_bitmap_info,
        .get_bits = image_get_bits,
        .draw_ex = image_draw_ex,
        .draw_scaled = image_draw_scaled,
        .draw = image_draw,
        .is_valid = image_is_valid,
    };
    return &functions;
}

} // namespace api
