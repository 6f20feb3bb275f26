// The bilinear scaler, in 16.16 fixed point.

#include "gfx/image/pixel.h"

namespace gfx {

namespace {

constexpr int fraction_bits = 16;
constexpr int fixed_one = 1 << fraction_bits;

/// The two source columns, or rows, between which a destination one lies, and how far it is from the first.
struct sample {
    int first;
    int second;
    int weight;

    int between(int a, int b) const { return a + ((b - a) * weight >> fraction_bits); }
};

/// The samples of the `wanted` positions among `length` that cover `source`.
std::vector<sample> samples_of(span source, int length, span wanted) {
    const auto step = static_cast<std::int64_t>(static_cast<double>(source.length()) * fixed_one / length);
    std::vector<sample> samples;
    samples.reserve(wanted.length());
    for (int index = wanted.first; index <= wanted.last; ++index) {
        const std::int64_t position = index * step;
        const int first = source.first + static_cast<int>(position >> fraction_bits);
        samples.push_back({first, std::min(first + 1, source.last), static_cast<int>(position % fixed_one)});
    }
    return samples;
}

template <int Bytes>
void scale_row(std::uint8_t* to, const bitmap& source, const sample& row, std::span<const sample> columns) {
    const std::uint8_t* upper = source.display_row(row.first);
    const std::uint8_t* lower = source.display_row(row.second);
    for (const sample& column : columns) {
        for (int channel = 0; channel < Bytes; ++channel) {
            const int left = column.first * Bytes + channel;
            const int right = column.second * Bytes + channel;
            *to++ = static_cast<std::uint8_t>(
                row.between(column.between(upper[left], upper[right]), column.between(lower[left], lower[right])));
        }
    }
}

} // namespace

tool::handle<bitmap> scale_bitmap_window(size extent, const bitmap& source, const rect& part, const rect& window) {
    const rect readable = part & source.bounds();
    if (!source.valid() || readable.empty() || window.empty())
        return {};
    const tool::handle<bitmap> scaled = make_bitmap(window.size(), source.bytes_per_pixel());
    if (!scaled)
        return {};

    GdiFlush();
    const auto columns = samples_of(readable.columns(), extent.width, window.columns());
    const auto scale = source.has_alpha() ? scale_row<argb_pixel_bytes> : scale_row<rgb_pixel_bytes>;
    int y = 0;
    for (const sample& row : samples_of(readable.rows(), extent.height, window.rows()))
        scale(scaled->row(y++), source, row, columns);
    return scaled;
}

tool::handle<bitmap> scale_bitmap(size extent, const bitmap& source, const rect& part) {
    return scale_bitmap_window(extent, source, part, rect(extent));
}

} // namespace gfx
