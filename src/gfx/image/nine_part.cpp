// Expanding a bitmap in nine parts: the corners keep their size, the edges and the centre stretch or repeat.

#include "gfx/image/bitmap_look.h"
#include "gfx/image/drawing.h"
#include "gfx/image/pixel.h"

#include <cstring>

namespace gfx {

namespace {

constexpr std::size_t part_count = 9;

/// The mode bit that stretches each part, row by row. Corners have none.
constexpr unsigned stretch_bits[part_count] = {
    0, stretch_top, 0, stretch_left, stretch_center, stretch_right, 0, stretch_bottom, 0,
};

// Spans include their last position: 0 to 9 with 3 before and 2 after gives 0 to 2, 3 to 7 and 8
// to 9. A margin of 0 gives a span that ends before it starts, which is empty.
std::array<span, 3> divide(span whole, int before, int after) {
    return {{{whole.first, whole.first + before - 1},
             {whole.first + before, whole.last - after},
             {whole.last - after + 1, whole.last}}};
}

/// The nine parts of `area`, row by row; some may be empty.
std::array<rect, part_count> divide(const rect& area, const nine_part_margins& margins) {
    std::array<rect, part_count> parts;
    auto part = parts.begin();
    // The order must match `stretch_bits` and the cached pieces, which are looked up by the same
    // index.
    for (const span rows : divide(area.rows(), margins.top, margins.bottom)) {
        for (const span columns : divide(area.columns(), margins.left, margins.right))
            *part++ = rect::from_spans(columns, rows);
    }
    return parts;
}

/// The margins within a destination that may be too small for them; the right and bottom ones give way first.
nine_part_margins narrowed(const nine_part_margins& margins, size room) {
    // In a width of 10, margins of 8 and 6 become 8 and 2, so the corners do not overlap.
    const int left = std::min(margins.left, room.width);
    const int top = std::min(margins.top, room.height);
    return {left, top, std::min(margins.right, room.width - left), std::min(margins.bottom, room.height - top)};
}

// Compares all bytes of a pixel, and reads the first pixel unconditionally, so `area` must not be
// empty.
bool is_uniform(const bitmap& source, const rect& area) {
    const int step = source.bytes_per_pixel();
    const std::uint8_t* first = source.display_row(area.top) + area.left * step;
    for (int y = area.top; y <= area.bottom; ++y) {
        const std::uint8_t* row = source.display_row(y);
        for (int x = area.left; x <= area.right; ++x) {
            if (std::memcmp(row + x * step, first, step) != 0)
                return false;
        }
    }
    return true;
}

void draw_piece(graphics& surface, const rect& area, const nine_part_piece& piece, bool stretched) {
    if (piece.color)
        return surface.fill_rect(area, *piece.color);
    if (piece.packed_dib.empty())
        return;
    if (!stretched)
        return fill_with_dib(surface, area, piece.packed_dib, area.origin());

    // The pixels are taken to follow the header directly, with no colour table between them.
    const auto* info = reinterpret_cast<const BITMAPINFO*>(piece.packed_dib.data());
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const scoped_stretch_mode mode(surface.dc(), HALFTONE);
    StretchDIBits(surface.dc(), area.left, area.top, area.width(), area.height(), 0, 0, header.biWidth, header.biHeight,
                  piece.packed_dib.data() + sizeof header, info, DIB_RGB_COLORS, SRCCOPY);
}

} // namespace

void bitmap::set_expand_margins(const nine_part_margins& margins, unsigned mode) {
    const nine_part_margins wanted{std::max(margins.left, 0), std::max(margins.top, 0), std::max(margins.right, 0),
                                   std::max(margins.bottom, 0)};
    // Margins fit if narrowing them to the bitmap changes nothing. In a width of 10, 6 and 5 would
    // become 6 and 4, so the bitmap is left without margins and `draw_expanded` tiles it.
    const bool fits = narrowed(wanted, size()) == wanted;
    margins_ = fits ? std::optional(wanted) : std::nullopt;
    expand_mode_ = mode;
}

nine_part_piece bitmap::area_content(const rect& area) const {
    if (area.empty())
        return {};
    if (is_uniform(*this, area))
        return {color_of(display_row(area.top) + area.left * bytes_per_pixel()), {}};
    dib_bitmap cut(area.size());
    cut.copy_at({}, *this, area);
    return {std::nullopt, cut.export_packed_dib()};
}

void bitmap::draw_expanded_by_pieces(graphics& surface, const rect& destination) {
    auto& cut = look().derived.nine_parts;
    // The pieces depend on the margins but not on the mode, which is consulted at each drawing, so
    // a new mode needs no new pieces. Margins must be set before this is called.
    if (!cut || cut->margins != *margins_) {
        // The parts are compared pixel by pixel in memory, so pending GDI output has to reach them
        // first.
        GdiFlush();
        bitmap_look::nine_part_pieces made{*margins_, {}};
        std::ranges::transform(divide(bounds(), *margins_), made.pieces.begin(),
                               [this](const rect& part) { return area_content(part); });
        cut = std::move(made);
    }
    const auto areas = divide(destination, narrowed(*margins_, destination.size()));
    for (std::size_t part = 0; part < part_count; ++part) {
        if (!areas[part].empty())
            draw_piece(surface, areas[part], cut->pieces[part], expand_mode_ & stretch_bits[part]);
    }
}

void bitmap::compose_nine_part(bitmap& target, const rect& destination) const {
    if (destination.empty())
        return;
    if (!margins_)
        return target.tile_blend(destination, *this, bounds());

    // Source and destination share the narrowed margins, so corners are copied at their size, not
    // scaled. For a bitmap 20 wide with margins 8 and 6 in a width of 10, the right corner takes
    // columns 18 and 19 and the centre is empty.
    const nine_part_margins margins = narrowed(*margins_, destination.size());
    const auto sources = divide(bounds(), margins);
    const auto areas = divide(destination, margins);
    for (std::size_t part = 0; part < part_count; ++part) {
        if (expand_mode_ & stretch_bits[part])
            target.blend_scaled(areas[part], *this, sources[part]);
        else
            target.tile_blend(areas[part], *this, sources[part]);
    }
}

void bitmap::draw_expanded(graphics& surface, const rect& destination) {
    if (!valid() || destination.empty())
        return;
    if (!margins_)
        return draw_tiled(surface, destination, {});
    // Drawing by pieces replaces what is underneath, so it suits only bitmaps without alpha; the
    // others are composed over a copy of the background.
    if (!has_alpha())
        return draw_expanded_by_pieces(surface, destination);
    paint_over_background(surface, destination,
                          [this](bitmap& background, const rect& area) { compose_nine_part(background, area); });
}

} // namespace gfx
