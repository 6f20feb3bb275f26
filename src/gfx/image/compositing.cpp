// Copying, blending and tiling the pixels of one bitmap into another.

#include "gfx/image/pixel.h"

#include <cstring>

namespace gfx {

namespace {

using std::uint8_t;

// The rules for one pixel. `weight` matters only to those that name it.

void mix_colors(uint8_t* to, const uint8_t* from, int weight) {
    // A larger weight brings the colours nearer to `from`. The fourth byte of a 32-bit destination
    // is left as it is, and `over` relies on that.
    for (int channel = 0; channel < color_channels; ++channel)
        to[channel] = move_towards(to[channel], from[channel], weight);
}

void copy_opaque(uint8_t* to, const uint8_t* from, int) {
    // The source pixel has only three bytes; copying four would read into the next pixel or beyond
    // the row.
    std::memcpy(to, from, color_channels);
    to[alpha_byte] = opaque_alpha;
}

void copy_inverted(uint8_t* to, const uint8_t* from, int) {
    std::memcpy(to, from, color_channels);
    // A transparency of 30 becomes an opacity of 225, and the reverse.
    to[alpha_byte] = 255 - from[alpha_byte];
}

/// All four bytes; `weight` is what stays of the destination.
void interpolate(uint8_t* to, const uint8_t* from, int weight) {
    // The arguments are swapped compared with `mix_colors`: the mix starts at the source and moves
    // towards the destination, so the weight counts for what is already there.
    for (int channel = 0; channel < argb_pixel_bytes; ++channel)
        to[channel] = move_towards(from[channel], to[channel], weight);
}

/// A 32-bit pixel over an opaque one.
void composite(uint8_t* to, const uint8_t* from, int) {
    // The two extremes skip the arithmetic. Between them the weight is the opacity, so a fourth
    // byte of 55 mixes with weight 200. The destination may have just three bytes, so only colours
    // are written.
    if (from[alpha_byte] == opaque_alpha)
        std::memcpy(to, from, color_channels);
    else if (from[alpha_byte] != transparent_alpha)
        mix_colors(to, from, 255 - from[alpha_byte]);
}

void composite_with_opacity(uint8_t* to, const uint8_t* from, int opacity) {
    // The pixel's own opacity is scaled by the common one: 200 at opacity 128 gives 25600 >> 8 =
    // 100.
    mix_colors(to, from, (255 - from[alpha_byte]) * opacity >> 8);
}

/// A 32-bit pixel over another.
void over(uint8_t* to, const uint8_t* from, int) {
    const int upper = from[alpha_byte];
    const int lower = to[alpha_byte];
    if (upper == transparent_alpha)
        return;
    // A wholly transparent destination must not let its hidden colours into the result, so it is
    // replaced, fourth byte included.
    if (upper == opaque_alpha || lower == transparent_alpha) {
        std::memcpy(to, from, argb_pixel_bytes);
    } else if (lower == opaque_alpha) {
        // An opaque destination stays opaque, because `mix_colors` does not touch its fourth byte.
        mix_colors(to, from, 255 - upper);
    } else {
        // What shines through both layers is the product of their transparencies: 128 and 128 give
        // 64. The source then weighs 127 and the destination 64, which add up to the divisor 191,
        // so a channel cannot exceed 255. Neither value is 255 here, so `both` is at most 252 and
        // the divisor is not zero.
        const int both = upper * lower >> 8;
        for (int channel = 0; channel < color_channels; ++channel)
            to[channel] =
                static_cast<uint8_t>((from[channel] * (255 - upper) + to[channel] * (upper - both)) / (255 - both));
        to[alpha_byte] = static_cast<uint8_t>(both);
    }
}

/// As `over`, but `weight` 255ths of the destination stay.
void over_then_mix(uint8_t* to, const uint8_t* from, int weight) {
    uint8_t mixed[argb_pixel_bytes];
    if (to[alpha_byte] != opaque_alpha || weight == 0) {
        std::memcpy(mixed, from, color_channels);
        // The source is made more transparent by the weight before it is laid over. With a fourth
        // byte of 55 and weight 127, 200 * 128 / 255 gives an opacity of 100, so 155 is stored.
        // Weight 0 leaves the byte as it was, and weight 255 makes the pixel wholly transparent.
        mixed[alpha_byte] = static_cast<uint8_t>(255 - (255 - from[alpha_byte]) * (255 - weight) / 255);
        over(to, mixed, 0);
    } else {
        // The blend is made on a copy and the destination then moves part of the way to it. Only
        // colours are copied, as neither `composite` nor `mix_colors` reads the fourth byte of its
        // destination.
        std::memcpy(mixed, to, color_channels);
        composite(mixed, from, 0);
        mix_colors(to, mixed, 255 - weight);
    }
}

// The same rules for a run of pixels.

using row_rule = void (*)(uint8_t* to, const uint8_t* from, int count, int weight);

// The rule and both pixel sizes are template arguments, so each combination becomes a function of
// its own with the `row_rule` signature.
template <auto PixelRule, int FromBytes, int ToBytes>
void each_pixel(uint8_t* to, const uint8_t* from, int count, int weight) {
    for (; count > 0; --count, to += ToBytes, from += FromBytes)
        PixelRule(to, from, weight);
}

template <int Bytes>
void copy_row(uint8_t* to, const uint8_t* from, int count, int) {
    // Unlike memcpy, memmove allows the runs to overlap, as when a bitmap is copied within its own
    // row.
    std::memmove(to, from, static_cast<std::size_t>(count) * Bytes);
}

constexpr row_rule over_row = each_pixel<over, 4, 4>;
constexpr row_rule copy_inverted_row = each_pixel<copy_inverted, 4, 4>;

/// Blending, putting and copying differ only between two 32-bit bitmaps.
row_rule rule_for(const bitmap& target, const bitmap& source, row_rule between_argb) {
    // A 24-bit source makes the written pixels opaque whichever operation was asked for.
    if (target.has_alpha())
        return source.has_alpha() ? between_argb : each_pixel<copy_opaque, 3, 4>;
    // A 24-bit target cannot store transparency, so a 32-bit source is composited even when
    // putting or copying.
    return source.has_alpha() ? each_pixel<composite, 4, 3> : copy_row<3>;
}

void combine(bitmap& target, point position, const bitmap& source, const rect& part, row_rule rule, int weight = 0) {
    const rect readable = part & source.bounds();
    if (!target.valid() || !source.valid() || readable.empty())
        return;
    // `position` is where the top left of the readable part goes, after the source's bounds have
    // cut it.
    const rect written = readable.moved_to(position) & target.clip();
    if (written.empty())
        return;
    // Done only once something will be written, so a call that is clipped away keeps the caches.
    target.drop_caches();
    // What the clip cuts off at the left or top is skipped in the source too: with `position.x` at
    // -10 and a part starting at 0, reading starts at column 10.
    const point first = readable.origin() + (written.origin() - position);
    for (int y = 0; y < written.height(); ++y) {
        // Writing goes to the stored rows, while reading takes the displayed ones with the
        // source's transformation applied.
        rule(target.row(written.top + y) + written.left * target.bytes_per_pixel(),
             source.display_row(first.y + y) + first.x * source.bytes_per_pixel(), written.width(), weight);
    }
}

/// The place of `position` within its tile, on a grid of tiles one of which starts at `anchor`.
int tile_phase(std::int64_t position, std::int64_t anchor, int tile_length) {
    // The remainder in C++ takes the sign of the dividend, so a tile length is added to bring it
    // into range: position 3, anchor 5 and length 4 give -2, then 2. The 64-bit parameters keep
    // the difference from overflowing.
    return static_cast<int>(((position - anchor) % tile_length + tile_length) % tile_length);
}

// Each row of the tile is first repeated to the full width, so that even a tile of one pixel is applied row by row.
void tile_with(bitmap& target, const rect& area, const bitmap& source, const rect& part, point offset, row_rule rule) {
    const rect tile = part & source.bounds();
    const rect written = area & target.clip();
    if (!target.valid() || !source.valid() || tile.empty() || written.empty())
        return;
    target.drop_caches();

    const int step = source.bytes_per_pixel();
    // The grid hangs on `area`, not on the clipped rectangle, so the pattern stays in place when
    // only a piece of the area is repainted.
    const int first_column = tile_phase(written.left, std::int64_t{area.left} + offset.x, tile.width());
    const int first_row = tile_phase(written.top, std::int64_t{area.top} + offset.y, tile.height());
    byte_buffer line(static_cast<std::size_t>(written.width()) * step);

    // No more lines are built than there are different rows to show: a tile 10 high in an area 3
    // high needs three.
    for (int y = 0; y < std::min(tile.height(), written.height()); ++y) {
        const uint8_t* tile_row = source.display_row(tile.top + (first_row + y) % tile.height()) + tile.left * step;
        // Only the first piece starts inside the tile. With a tile 4 wide, a phase of 2 and 7
        // pixels to fill, the pieces are 2, 4 and 1 long.
        for (int x = 0, column = first_column; x < written.width(); column = 0) {
            const int count = std::min(tile.width() - column, written.width() - x);
            std::copy_n(tile_row + column * step, count * step, line.data() + x * step);
            x += count;
        }
        // The finished line serves every row that lies a whole number of tile heights further
        // down.
        for (int row = written.top + y; row <= written.bottom; row += tile.height())
            rule(target.row(row) + written.left * target.bytes_per_pixel(), line.data(), written.width(), 0);
    }
}

} // namespace

void bitmap::blend_at(point position, const bitmap& source, const rect& part) {
    combine(*this, position, source, part, rule_for(*this, source, over_row));
}

void bitmap::put_at(point position, const bitmap& source, const rect& part) {
    combine(*this, position, source, part, rule_for(*this, source, copy_inverted_row));
}

void bitmap::copy_at(point position, const bitmap& source, const rect& part) {
    combine(*this, position, source, part, rule_for(*this, source, copy_row<4>));
}

void bitmap::blend_scaled(const rect& destination, const bitmap& source, const rect& part) {
    // Only the piece that the clip lets through is scaled. The window is given relative to the
    // destination: one starting at 100 with a clip from 120 gives a window from 20.
    const rect written = destination & clip();
    if (const auto scaled = scale_bitmap_window(destination.size(), source, part, written - destination.origin()))
        blend_at(written.origin(), *scaled, scaled->bounds());
}

bool bitmap::blend_constant(const bitmap& source, int weight, point position) {
    const bool suits = has_alpha() ? source.has_alpha() : source.size() == size();
    if (!valid() || !source.valid() || !suits)
        return false;
    // The rules store their results in bytes, so the weight has to stay within 0 to 255.
    weight = std::clamp(weight, 0, 255);

    row_rule rule = each_pixel<mix_colors, 3, 3>;
    if (has_alpha())
        rule = each_pixel<interpolate, 4, 4>;
    else if (source.has_alpha())
        rule = each_pixel<composite_with_opacity, 4, 3>;
    else if (weight == 255)
        rule = copy_row<3>;
    combine(*this, position, source, source.bounds(), rule, weight);
    // True says that the source suited, not that pixels changed; the clip may have left nothing to
    // write.
    return true;
}

bool bitmap::blend_over_constant(const bitmap& source, int weight, point position) {
    // For a 24-bit target `blend_constant` already lays a 32-bit source over the pixels, so there
    // is nothing to add. The weight keeps its other meaning there, the source's opacity.
    if (!has_alpha())
        return blend_constant(source, weight, position);
    if (!valid() || !source.valid() || !source.has_alpha())
        return false;
    combine(*this, position, source, source.bounds(), each_pixel<over_then_mix, 4, 4>, std::clamp(weight, 0, 255));
    return true;
}

void bitmap::tile_put(const rect& area, const bitmap& source, const rect& tile, point offset) {
    // Between 32-bit bitmaps this inverts the fourth byte, as `put_at` does.
    tile_with(*this, area, source, tile, offset, rule_for(*this, source, copy_inverted_row));
}

void bitmap::tile_blend(const rect& area, const bitmap& source, const rect& tile, point offset) {
    tile_with(*this, area, source, tile, offset, rule_for(*this, source, over_row));
}

} // namespace gfx
