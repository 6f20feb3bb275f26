// The recolourings that style sheets apply to images.

#include "css/values/image_transformation.h"
#include "gfx/image/bitmap_look.h"
#include "gfx/image/pixel.h"

#include <cmath>

namespace gfx {

namespace {

using std::uint8_t;

constexpr std::size_t schema_colors = 5;
constexpr int schema_step = 51; ///< Levels of luminance from one colour of a schema to the next.

/// A copy of the stored pixels, each changed in place by `change`.
template <class Change>
byte_buffer map_pixels(const bitmap& source, Change change) {
    GdiFlush();
    const auto [width, height] = source.size();
    const int step = source.bytes_per_pixel();
    const uint8_t* const block = source.row(height - 1);
    byte_buffer result(block, block + source.pixel_bytes());
    for (std::size_t row = 0; row < result.size(); row += source.stride()) {
        for (int x = 0; x < width; ++x)
            change(result.data() + row + x * step);
    }
    return result;
}

/// Truncated within the bounds; `low` for a NaN.
int truncate_within(double value, int low, int high) {
    return value > low ? static_cast<int>(std::min<double>(value, high)) : low;
}

/// Five shades of one colour, from dark to light.
std::vector<css::color> shades_of(css::color color) {
    const css::hsv base = css::rgb_to_hsv(color);
    std::vector<css::color> shades;
    for (std::size_t index = 1; index <= schema_colors; ++index)
        shades.push_back(css::hsv_to_rgb({base.hue, base.saturation, (base.value + index * schema_step / 256.0) / 2}));
    return shades;
}

/// Greys take the colour of their luminance from a ramp through black and the five `colors`; the more colourful a pixel
/// is, the more it keeps of its own.
byte_buffer apply_color_schema(const bitmap& source, std::span<const css::color> colors) {
    uint8_t palette[256][color_channels]{};
    for (std::size_t segment = 0; segment < schema_colors; ++segment) {
        const auto from = to_pixel(segment > 0 ? colors[segment - 1] : 0);
        const auto to = to_pixel(colors[segment]);
        for (int level = 1; level <= schema_step; ++level) {
            for (int channel = 0; channel < color_channels; ++channel)
                palette[segment * schema_step + level][channel] =
                    static_cast<uint8_t>(from[channel] + (to[channel] - from[channel]) * level / schema_step);
        }
    }
    return map_pixels(source, [&palette](uint8_t* pixel) {
        const int blue = pixel[blue_byte], green = pixel[green_byte], red = pixel[red_byte];
        const auto square = [](int value) { return value * value; };
        const int distance_from_grey = (square(blue - red) + square(green - blue) + square(red - green)) / 768;
        const int own_share = std::min(16 * distance_from_grey, 256);
        const uint8_t* ramp = palette[(28 * blue + 77 * red + 151 * green) >> 8];
        for (int channel = 0; channel < color_channels; ++channel)
            pixel[channel] = move_towards(ramp[channel], pixel[channel], own_share);
    });
}

/// A contrast and a brightness of 0.5 and a gamma of 1 change nothing.
byte_buffer apply_contrast_brightness_gamma(const bitmap& source, double contrast, double brightness, double gamma) {
    constexpr int middle = 128;
    constexpr int limit = 1 << 22; // Far past saturation, and still no overflow below.
    const int slope = truncate_within(contrast * 256, -limit, limit);
    const int shift = truncate_within(brightness * 256, -limit, limit) - middle;

    uint8_t levels[256];
    for (int level = 0; level < 256; ++level) {
        int value = std::clamp((level - middle) * slope / middle + middle + shift, 0, 255);
        if (gamma != 1)
            value = truncate_within(std::pow(value / 256.0, gamma) * 256, 0, 255);
        levels[level] = static_cast<uint8_t>(value);
    }
    return map_pixels(source, [&levels](uint8_t* pixel) {
        for (int channel = 0; channel < color_channels; ++channel)
            pixel[channel] = levels[pixel[channel]];
    });
}

/// Black takes the colour, white stays white.
byte_buffer apply_colorize(const bitmap& source, css::color color) {
    return map_pixels(source, [tint = to_pixel(color)](uint8_t* pixel) {
        const int grey = (pixel[red_byte] + 2 * pixel[green_byte] + pixel[blue_byte]) / 4;
        for (int channel = 0; channel < color_channels; ++channel)
            pixel[channel] = move_towards(grey, 255, tint[channel]);
    });
}

byte_buffer apply_opacity(const bitmap& source, double opacity) {
    const int factor = truncate_within(opacity * 255, 0, 255);
    if (!source.has_alpha() || factor == 255)
        return {};
    return map_pixels(source, [factor](uint8_t* pixel) {
        pixel[alpha_byte] = 255 - move_towards(0, 255 - pixel[alpha_byte], factor);
    });
}

} // namespace

byte_buffer transformed_pixels(const bitmap& source, const css::transformation& record) {
    const auto& colors = record.colors;
    const auto& numbers = record.numbers;
    switch (record.kind) {
    case css::transformation_kind::color_schema:
        if (colors.size() == 1)
            return apply_color_schema(source, shades_of(colors[0]));
        if (colors.size() >= schema_colors)
            return apply_color_schema(source, colors);
        break;
    case css::transformation_kind::contrast_brightness_gamma:
        if (numbers.size() == 3)
            return apply_contrast_brightness_gamma(source, numbers[0], numbers[1], numbers[2]);
        break;
    case css::transformation_kind::colorize:
        if (colors.size() == 1)
            return apply_colorize(source, colors[0]);
        break;
    case css::transformation_kind::opacity:
        if (numbers.size() == 1)
            return apply_opacity(source, numbers[0]);
        break;
    }
    return {};
}

} // namespace gfx
