// The glow around text and boxes: their coverage, blurred with a tent-shaped kernel.

#include "gfx/image/pixel.h"

#include <cmath>

namespace gfx {

namespace {

/// Keeps the weighted sums, which grow with the fourth power of the radius, within 64 bits.
constexpr int largest_radius = 8000;

/// Replaces each value of a line by the sum of those less than `reach` away, each weighted by `reach` less its
/// distance. A tent is the second difference of the twice-accumulated line, so the cost does not depend on the reach.
class tent_filter {
public:
    tent_filter(int length, int reach) : length_(length), reach_(reach), ramp_(length + reach) {}

    void apply(std::uint64_t* line, std::size_t step) {
        std::uint64_t sum = 0;
        for (int index = 1; index < length_ + reach_; ++index) {
            if (index <= length_)
                sum += line[(index - 1) * step];
            ramp_[index] = ramp_[index - 1] + sum;
        }
        for (int index = 0; index < length_; ++index)
            line[index * step] = ramp_[index + reach_] - 2 * ramp_[index] + ramp_[std::max(index - reach_, 0)];
    }

private:
    int length_;
    int reach_;
    std::vector<std::uint64_t> ramp_;
};

/// What a weighted sum is divided by to give an opacity. No strength gives no glow.
std::uint64_t glow_norm(size reach, double strength) {
    constexpr double beyond_any_sum = 0x1p63;
    const double kernel_area = static_cast<double>(reach.width) * reach.height;
    const double norm = strength > 0 ? static_cast<float>(kernel_area * kernel_area) / strength : beyond_any_sum;
    return static_cast<std::uint64_t>(std::clamp(norm, 1.0, beyond_any_sum));
}

} // namespace

tool::handle<argb_bitmap> argb_bitmap::make_glow(gfx::size radius, color_value color, double strength,
                                                 const rect& interior) const {
    const tool::handle<argb_bitmap> glow(new argb_bitmap(size()));
    if (!valid() || !glow->valid())
        return {};
    const auto [width, height] = size();
    const gfx::size reach{std::clamp(radius.width, 0, largest_radius) + 1,
                          std::clamp(radius.height, 0, largest_radius) + 1};

    GdiFlush();
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(width) * height);
    tent_filter across(width, reach.width);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* coverage = row(y) + alpha_byte;
        for (int x = 0; x < width; ++x)
            sums[y * width + x] = coverage[x * argb_pixel_bytes];
        across.apply(&sums[y * width], 1);
    }
    tent_filter down(height, reach.height);
    for (int x = 0; x < width; ++x)
        down.apply(&sums[x], width);

    glow->fill_all(color);
    const std::uint64_t norm = glow_norm(reach, strength);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* alpha = glow->row(y) + alpha_byte;
        for (int x = 0; x < width; ++x)
            alpha[x * argb_pixel_bytes] = 255 - std::min<std::uint64_t>(sums[y * width + x] / norm, 255);
    }
    glow->set_alpha_rect(interior.inflated(-reach.width - 1, -reach.height - 1), opaque_alpha);
    return glow;
}

} // namespace gfx
