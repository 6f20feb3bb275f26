/*
 * Converts between RGB and the two hue models, one pair of functions for each. The hue is a
 * position on a circle of six sectors of 60 degrees, and every conversion finds out where in a
 * sector a colour lies. Greys have no hue and leave early in all four functions, which also keeps
 * the divisions by the channel spread away from zero.
 */
#include "css/values/color.h"

#include <algorithm>
#include <cmath>

namespace css {

namespace {

constexpr int full_channel = 255;
constexpr int full_circle = 360;
constexpr int sector = 60; ///< Degrees of hue from a primary colour to the next secondary one.

// Cuts the fraction off rather than rounding: 0.5 * 255 = 127.5 gives 127. The parameter is `auto`
// so that a float is multiplied in single precision.
int to_channel(auto fraction) {
    return std::clamp(static_cast<int>(fraction * full_channel), 0, full_channel);
}

color grey(double level) {
    return rgb(to_channel(level), to_channel(level), to_channel(level));
}

/// In single precision, on whose rounding the exact shades depend.
int hue_to_channel(float low, float high, float hue) {
    // One correction is enough, as a hue of 0 to 360 shifted by a third of a circle lies between
    // -120 and 480.
    if (hue > full_circle)
        hue -= full_circle;
    else if (hue < 0)
        hue += full_circle;

    // Going round the circle, a channel climbs from low to high in the first sector, stays high
    // for two, falls in the fourth and stays low for the last two.
    if (hue < sector)
        return to_channel(low + (high - low) * hue / sector);
    if (hue < 3 * sector)
        return to_channel(high);
    if (hue < 4 * sector)
        return to_channel(low + (high - low) * (4 * sector - hue) / sector);
    return to_channel(low);
}

struct channels {
    explicit channels(color source)
        : red(red_of(source)), green(green_of(source)), blue(blue_of(source)), max(std::max({red, green, blue})),
          min(std::min({red, green, blue})) {}

    /// Not for greys.
    double hue() const {
        // When red is the largest and blue exceeds green, the result is negative and wraps round:
        // for (255, 0, 128) it is -128 / 255 * 60, about -30, so 330 degrees.
        const double spread = max - min;
        const double sectors = red == max     ? (green - blue) / spread
                               : green == max ? (blue - red) / spread + 2
                                              : (red - green) / spread + 4;
        return sectors * sector + (sectors < 0 ? full_circle : 0);
    }

    // Members are initialised in the order of declaration, so `max` and `min` must stay behind the
    // three channels they are computed from.
    int red, green, blue, max, min;
};

} // namespace

color hsl_to_rgb(const hsl& source) {
    const double saturation = source.saturation, lightness = source.lightness;
    if (lightness == 0 || saturation == 0)
        return grey(lightness);

    // For hue 120, saturation 1 and lightness 0.5, `high` is 1 and `low` is 0. Red is then looked
    // up at 240, green at 120 and blue at 0, which gives (0, 255, 0).
    const auto high = static_cast<float>(lightness <= 0.5 ? lightness * saturation + lightness
                                                          : lightness + saturation - lightness * saturation);
    const auto low = static_cast<float>(2 * lightness - high);
    const auto channel = [&](int turn) { return hue_to_channel(low, high, static_cast<float>(source.hue + turn)); };
    return rgb(channel(2 * sector), channel(0), channel(-2 * sector));
}

color hsv_to_rgb(const hsv& source) {
    const auto [hue, saturation, value] = source;
    if (saturation == 0 || hue == hsv::no_hue)
        return grey(value);

    // Hue 90 lies in sector 1, halfway through. At full saturation and value, `falling` is 127, so
    // the result is (127, 255, 0).
    const double sectors = std::floor(hue / sector);
    const double within = hue / sector - sectors;
    const int high = to_channel(value);
    const int low = to_channel((1 - saturation) * value);
    const int falling = to_channel((1 - saturation * within) * value);
    const int rising = to_channel((1 - saturation * (1 - within)) * value);
    switch (static_cast<int>(sectors)) {
    case 1: return rgb(falling, high, low);
    case 2: return rgb(low, high, rising);
    case 3: return rgb(low, falling, high);
    case 4: return rgb(rising, low, high);
    case 5: return rgb(high, low, falling);
    // Takes sector 0 and also a hue of exactly 360, which gives sector 6. There `within` is 0, so
    // `rising` equals `low` and the colour is the same as at hue 0.
    default: return rgb(high, rising, low);
    }
}

// The two conversions below scale by 256 in places, not by 255. The shades of tinted colours and colourised images in
// existing documents depend on it.

hsl rgb_to_hsl(color source) {
    const channels c(source);
    const int sum = c.max + c.min;
    const int middle = sum / 2;
    const double lightness = static_cast<double>(middle) / full_channel;
    if (c.max == c.min)
        return {0, 0, lightness};
    // Neither divisor can be 0 here: with different channels the sum is at least 1 and at most
    // 509.
    return {c.hue(), static_cast<double>(c.max - c.min) / (middle < 128 ? sum : 2 * 256 - sum), lightness};
}

hsv rgb_to_hsv(color source) {
    const channels c(source);
    const double value = c.max / 256.0;
    // Black gets hue 0 and other greys get `no_hue`, which `hsv_to_rgb` answers with a grey of the
    // same value.
    if (c.max == c.min)
        return {c.max == 0 ? 0 : hsv::no_hue, 0, value};
    return {c.hue(), static_cast<double>(c.max - c.min) / c.max, value};
}

} // namespace css
