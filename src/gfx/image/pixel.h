#pragma once

#include "gfx/image/bitmap.h"

namespace gfx {

/// Where the bytes of a pixel lie in memory.
enum pixel_byte { blue_byte, green_byte, red_byte, alpha_byte };

inline constexpr int color_channels = 3;
inline constexpr int rgb_pixel_bytes = 3;
inline constexpr int argb_pixel_bytes = 4;

/// The four bytes of a colour value in memory order.
constexpr std::array<std::uint8_t, argb_pixel_bytes> to_pixel(color_value value) {
    const auto byte = [value](int shift) { return static_cast<std::uint8_t>(value >> shift); };
    return {byte(16), byte(8), byte(0), byte(24)};
}

/// The colour of a pixel, without its alpha.
constexpr COLORREF color_of(const std::uint8_t* pixel) {
    return RGB(pixel[red_byte], pixel[green_byte], pixel[blue_byte]);
}

/// `from`, moved towards `to` by `weight` 256ths and rounded down.
constexpr std::uint8_t move_towards(int from, int to, int weight) {
    return static_cast<std::uint8_t>(from + ((to - from) * weight >> 8));
}

/// A new bitmap of 3 or 4 bytes per pixel, or null when it cannot be made.
tool::handle<bitmap> make_bitmap(size extent, int bytes_per_pixel);

/// The `window` part of what `scale_bitmap` would give; the rest is never computed.
tool::handle<bitmap> scale_bitmap_window(size extent, const bitmap& source, const rect& part, const rect& window);

} // namespace gfx
