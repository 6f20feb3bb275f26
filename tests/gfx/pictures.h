#pragma once

// Making small pictures and reading their pixels back.

#include "gfx/bitmap_graphics.h"
#include "gfx/image/pixel.h"

#include <gmock/gmock.h>

namespace gfx::testing {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr color_value black = css::rgb(0, 0, 0);
constexpr color_value white = css::rgb(255, 255, 255);
constexpr color_value red = css::rgb(255, 0, 0);
constexpr color_value green = css::rgb(0, 255, 0);
constexpr color_value blue = css::rgb(0, 0, 255);

constexpr color_value with_alpha(color_value color, int transparency) {
    return color | static_cast<color_value>(transparency) << 24;
}

inline color_value pixel_at(const bitmap& picture, point position) {
    GdiFlush();
    const std::uint8_t* pixel = picture.display_row(position.y) + position.x * picture.bytes_per_pixel();
    return with_alpha(color_of(pixel), picture.has_alpha() ? pixel[alpha_byte] : 0);
}

/// Row by row from the top.
inline std::vector<color_value> pixels_of(const bitmap& picture) {
    std::vector<color_value> values;
    for (int y = 0; y < picture.size().height; ++y) {
        for (int x = 0; x < picture.size().width; ++x)
            values.push_back(pixel_at(picture, {x, y}));
    }
    return values;
}

/// A picture of `values`, row by row, repeated until it is full.
template <class Bitmap>
tool::handle<Bitmap> picture_of(size extent, const std::vector<color_value>& values) {
    const auto picture = tool::make_handle<Bitmap>(extent);
    for (int index = 0; index < extent.width * extent.height; ++index)
        picture->fill({{index % extent.width, index / extent.width}, size{1, 1}}, values[index % values.size()]);
    return picture;
}

/// The smallest rectangle around the pixels of one value.
inline rect bounds_of(const bitmap& picture, color_value value) {
    rect found;
    for (int y = 0; y < picture.size().height; ++y) {
        for (int x = 0; x < picture.size().width; ++x) {
            if (pixel_at(picture, {x, y}) == value)
                found |= {x, y, x, y};
        }
    }
    return found;
}

/// One row as text: '#' where it has `value`, '.' elsewhere.
inline std::string row_text(const bitmap& picture, int y, color_value value) {
    std::string text;
    for (int x = 0; x < picture.size().width; ++x)
        text += pixel_at(picture, {x, y}) == value ? '#' : '.';
    return text;
}

/// The ways in which a surface can end in a bitmap's pixels, each with a compositing path of its own.
enum class surface_kind { device_context, rgb_target, argb_target };

constexpr surface_kind surface_kinds[] = {surface_kind::device_context, surface_kind::rgb_target,
                                          surface_kind::argb_target};

/// What `paint` makes of an opaque `background`.
template <class Paint>
tool::handle<bitmap> painted(surface_kind kind, size extent, color_value background, Paint paint) {
    const auto target = make_bitmap(extent, kind == surface_kind::argb_target ? argb_pixel_bytes : rgb_pixel_bytes);
    target->fill_all(background);
    if (kind == surface_kind::device_context) {
        const memory_dc dc(target->hbitmap());
        graphics surface(dc.get());
        paint(surface);
    } else {
        bitmap_graphics surface(*target);
        paint(surface);
    }
    return target;
}

template <class Paint>
tool::handle<bitmap> painted_on_white(size extent, Paint paint) {
    return painted(surface_kind::device_context, extent, white, paint);
}

/// GetGuiResources is not available everywhere, so every handle is tried.
inline int gdi_object_count() {
    int count = 0;
    for (std::uintptr_t handle = 32; handle <= 0xFFFF; ++handle)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(handle)) != 0;
    return count;
}

} // namespace gfx::testing
