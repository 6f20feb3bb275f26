// The surface's pens, brushes, fills, frames and dashes.

#include "gfx/graphics.h"

#include "platform/system_library.h"

namespace gfx {

namespace {

// With every colour bit clear, black leaves the destination alone under an or and wipes it under
// an and. White has all 24 bits set and leaves it alone under an and. The two-pass fills below
// rest on this.
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);

// Raster operations that Windows has no names for.
constexpr DWORD destination_and_pattern = 0xA000C9;
constexpr DWORD destination_or_pattern = 0xFA0089;

// In the order of `pen_style` and of `hatch_style` after its first entry.
constexpr int gdi_pen_styles[] = {PS_SOLID, PS_DASH, PS_DASHDOT, PS_DOT, PS_SOLID};
constexpr int gdi_hatch_styles[] = {HS_FDIAGONAL, HS_CROSS, HS_DIAGCROSS, HS_BDIAGONAL, HS_HORIZONTAL, HS_VERTICAL};

bool paints_nothing(css::color color) {
    return color == css::color_unset || color == css::color_transparent;
}

void pattern_blit(HDC dc, const rect& area, DWORD operation) {
    PatBlt(dc, area.left, area.top, area.width(), area.height(), operation);
}

/// Enough for the colours of a dialog's backgrounds and borders; past it the oldest brush goes.
constexpr std::size_t kept_brushes = 8;

// Gradient channels are 16 bits wide, so each byte of the COLORREF moves to the upper half:
// RGB(255, 128, 0) gives red 0xFF00, green 0x8000 and blue 0. The fourth byte becomes the alpha in
// the same way.
TRIVERTEX vertex(LONG x, LONG y, COLORREF resolved) {
    const auto channel = [resolved](int shift) { return static_cast<COLOR16>((resolved >> shift & 0xFF) << 8); };
    return {x, y, channel(0), channel(8), channel(16), channel(24)};
}

} // namespace

// Values below css::color_unset, and css::color_invert, go straight to resolve_color. The others
// are kept in system_colors_ after their first lookup, so a later change of such a colour goes
// unnoticed while its pair is there.
COLORREF graphics::resolve(css::color color) const {
    if (color < css::color_unset || color == css::color_invert)
        return resolve_color(color);
    for (const auto& [known, resolved] : system_colors_)
        if (known == color)
            return resolved;
    return system_colors_.emplace_back(color, resolve_color(color)).second;
}

// The returned brush belongs to brushes_, so callers must neither delete it nor hold on to it: the
// eighth new colour after it pushes it out. A hit does not move its entry, so age counts from
// creation, not from last use.
HBRUSH graphics::solid_brush(COLORREF color) {
    for (auto kept = brushes_.rbegin(); kept != brushes_.rend(); ++kept)
        if (kept->first == color)
            return kept->second.get();
    gdi_object<HBRUSH> brush(CreateSolidBrush(color));
    // A failed creation is not kept, so the next call for this colour tries again.
    if (!brush)
        return nullptr;
    if (brushes_.size() == kept_brushes)
        brushes_.erase(brushes_.begin());
    return brushes_.emplace_back(color, std::move(brush)).second.get();
}

void graphics::fill_solid(std::initializer_list<rect> areas, css::color color) {
    const HBRUSH brush = solid_brush(resolve(color));
    for (const rect& area : areas) {
        const RECT bounds = to_win32(area);
        FillRect(dc_, &bounds, brush);
    }
}

void graphics::set_pen(css::color color, int width, pen_style style) {
    pen_color_ = resolve(color);
    null_pen_ = color == css::color_unset;

    gdi_object<HPEN> pen;
    // A negative width in the standard style asks for a pen that stays inside the shape's bounds:
    // -3 becomes PS_INSIDEFRAME with width 3.
    if (null_pen_)
        pen.reset(CreatePen(PS_NULL, width, black));
    else if (style == pen_style::standard && width < 0)
        pen.reset(CreatePen(PS_INSIDEFRAME, -width, pen_color_));
    else
        pen.reset(CreatePen(gdi_pen_styles[static_cast<int>(style)], width, pen_color_));
    // The new pen is selected before the old one is released, because GDI does not delete a pen
    // that a context still has selected. If the selection fails, the old pen stays and the new one
    // is deleted on return.
    if (SelectObject(dc_, pen.get()))
        pen_ = std::move(pen);
}

void graphics::set_brush(css::color color, hatch_style hatch) {
    if (color == css::color_unset) {
        // The stock brush must take over before brush_ is reset, since a selected brush cannot be
        // deleted.
        SelectObject(dc_, GetStockObject(NULL_BRUSH));
        brush_.reset();
        return;
    }
    gdi_object<HBRUSH> brush;
    if (hatch == hatch_style::solid) {
        brush.reset(CreateSolidBrush(resolve(color)));
    } else {
        // `solid` comes first in hatch_style and has no GDI hatch, hence the minus one: style 1
        // picks HS_FDIAGONAL.
        brush.reset(CreateHatchBrush(gdi_hatch_styles[static_cast<int>(hatch) - 1], resolve(color)));
        // GDI gives a new origin to the brush that is selected next, so this precedes
        // SelectObject. The origin is in device units; converting logical (0, 0) ties the hatch
        // lines to the logical origin wherever it lies on the device.
        const point anchor = lp_to_dp({});
        SetBrushOrgEx(dc_, anchor.x, anchor.y, nullptr);
        // In opaque mode GDI would fill the gaps between the hatch lines with the background
        // colour.
        make_transparent();
    }
    if (SelectObject(dc_, brush.get()))
        brush_ = std::move(brush);
}

void graphics::draw_rect(const rect& area) {
    // GDI's bounds are exclusive, and without a pen it fills one pixel less again.
    const int extra = null_pen_ ? 2 : 0;
    Rectangle(dc_, area.left, area.top, area.right + extra, area.bottom + extra);
}

void graphics::fill_rect(const rect& area, css::color color) {
    if (paints_nothing(color))
        return;
    if (color == css::color_invert)
        pattern_blit(dc_, area, DSTINVERT);
    else
        fill_solid({area}, color);
}

void graphics::invert_rect(const rect& area) {
    const RECT bounds = to_win32(area);
    InvertRect(dc_, &bounds);
}

void graphics::invert_pixels(const rect& area) {
    if (area.empty())
        return;
    // A brush's fourth byte is 0, so unlike InvertRect this exclusive or spares the alpha.
    const gdi_object<HBRUSH> brush(CreateSolidBrush(white));
    const scoped_selection selection(dc_, brush.get());
    // Exclusive or with white flips each colour byte, 0x30 to 0xCF, so a second call brings the
    // old pixels back.
    pattern_blit(dc_, area, PATINVERT);
}

void graphics::draw_frame_3d(const rect& area, css::color light, css::color dark, css::color fill) {
    const auto [left, top, right, bottom] = area;
    if (fill != css::color_unset)
        fill_solid({area}, fill);
    // Edges go over the fill, and dark goes over light. The light top edge stops one pixel short
    // of the right, and the dark bottom edge covers the last pixel of the light left edge, so both
    // shared corners end up dark.
    fill_solid({{left, top, right - 1, top}, {left, top, left, bottom}}, light);
    fill_solid({{right, top, right, bottom}, {left, bottom, right, bottom}}, dark);
}

bool graphics::gradient_fill(const rect& area, css::color top_left, css::color top_right, css::color bottom_right,
                             css::color bottom_left) {
    // The function is looked up on the first call only. Without it nothing is painted and the
    // result is false, so the caller has to paint the area some other way.
    static const auto fill = platform::system_function<decltype(GradientFill)>("msimg32.dll", "GradientFill");
    if (!fill)
        return false;

    const auto [left, top, right, bottom] = to_win32(area);
    // Two equal pairs of corners make a plain gradient, for which GDI needs just two opposite
    // vertices. Four equal colours satisfy both tests and count as vertical.
    const bool vertical = top_left == top_right && bottom_right == bottom_left;
    const bool horizontal = top_left == bottom_left && top_right == bottom_right;
    if (vertical || horizontal) {
        TRIVERTEX corners[] = {vertex(left, top, resolve(top_left)), vertex(right, bottom, resolve(bottom_right))};
        GRADIENT_RECT mesh{0, 1};
        return fill(dc_, corners, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
    }
    TRIVERTEX corners[] = {vertex(left, top, resolve(top_left)), vertex(right, top, resolve(top_right)),
                           vertex(right, bottom, resolve(bottom_right)), vertex(left, bottom, resolve(bottom_left))};
    // Four different corners need two triangles, which share the diagonal from top left (0) to
    // bottom right (2).
    GRADIENT_TRIANGLE mesh[] = {{0, 1, 2}, {0, 2, 3}};
    return fill(dc_, corners, 4, mesh, 2, GRADIENT_FILL_TRIANGLE);
}

// A monochrome brush paints zero bits in the text colour and one bits in the background colour. The first pass blackens
// the pixels under zero bits and the second gives them the colour; neither changes those under one bits.
void graphics::fill_pattern_areas(std::span<const rect> areas, css::color color, const pattern& rows,
                                  point brush_origin) {
    // Rows of a monochrome bitmap are padded to 16 bits, so `rows` must supply eight words. The
    // bitmap and the brush are declared before the selection and therefore outlive it.
    const gdi_object<HBITMAP> bits(CreateBitmap(8, 8, 1, 1, rows.data()));
    const gdi_object<HBRUSH> brush(CreatePatternBrush(bits.get()));
    const scoped_selection selection(dc_, brush.get());
    const scoped_brush_origin anchor(dc_, to_win32(brush_origin));

    const auto pass = [&](COLORREF zero_bits, COLORREF one_bits, DWORD operation) {
        const scoped_text_color text(dc_, zero_bits);
        const scoped_background_color background(dc_, one_bits);
        for (const rect& area : areas)
            pattern_blit(dc_, area, operation);
    };
    pass(black, white, destination_and_pattern);
    pass(resolve(color), black, destination_or_pattern);
}

void graphics::fill_pattern(const rect& area, css::color color, const pattern& rows) {
    // The pattern starts at the logical origin, so it moves along when that origin shifts.
    fill_pattern_areas({&area, 1}, color, rows, lp_to_dp({}));
}

void graphics::draw_dotted_frame(const rect& area, css::color color, int thickness, const pattern& rows) {
    const rect outer = area.inflated(thickness, thickness);
    const rect bands[] = {
        {outer.left, outer.top, outer.right, area.top},
        {outer.left, area.bottom, outer.right, outer.bottom},
        {outer.left, area.top, area.left, area.bottom},
        {area.right, area.top, outer.right, area.bottom},
    };
    // Here the pattern keeps to the device's own origin. Bands may share pixels at their ends: a
    // pixel under a zero bit is blackened and then coloured, and doing either twice gives the same
    // result.
    fill_pattern_areas(bands, color, rows, {});
}

// Paints dashes along `band`, one at each end and the rest spread evenly between. It replaces the
// surface's pen and brush and does not put them back. A period of zero or less is refused, as it
// would break the division below.
void graphics::draw_dashes(const rect& band, bool horizontal, css::color color, int dash_length, int period) {
    if (paints_nothing(color) || period <= 0)
        return;
    set_pen(css::color_unset);
    set_brush(color);

    const rect visible_area = clip_box();
    const span visible = horizontal ? visible_area.columns() : visible_area.rows();
    const span whole = horizontal ? band.columns() : band.rows();
    const auto draw_dash = [&](int start) {
        // Spans include both ends, so a dash of 4 at 10 covers 10 to 13. Cutting it to the band
        // keeps a long dash from running past the end.
        const span dash = span{start, start + dash_length - 1} & whole;
        if (!dash.overlaps(visible))
            return;
        const rect area = horizontal ? rect::from_spans(dash, band.rows()) : rect::from_spans(band.columns(), dash);
        if (color == css::color_invert)
            invert_rect(area);
        else
            draw_rect(area);
    };

    draw_dash(whole.first);
    // The first gap is exactly one period; what is left over is spread over the later steps.
    int room = whole.length() - dash_length - period;
    // With a band from 0 to 99, dashes of 4 and a period of 10, `room` is 86 and 8 steps follow.
    // The dashes start at 0, 10, 20, 30, 41, 52, 63, 74 and 85, and the last step leads to 96,
    // where the closing dash goes.
    int position = whole.first + period;
    for (int steps = room / period; steps > 0 && position <= visible.last; --steps) {
        draw_dash(position);
        const int step = room / steps;
        position += step;
        room -= step;
    }
    // Drawn apart from the loop, which ends early beyond the visible part and does not run at all
    // when `room` is below one period.
    draw_dash(whole.last - dash_length + 1);
}

void graphics::draw_dashes_horizontal(const rect& band, css::color color, int dash_length, int period) {
    draw_dashes(band, true, color, dash_length, period);
}

void graphics::draw_dashes_vertical(const rect& band, css::color color, int dash_length, int period) {
    draw_dashes(band, false, color, dash_length, period);
}

// The same two passes as a pattern fill, with the roles of the bits exchanged.
void graphics::draw_mono_bitmap(css::color color, point position, size extent, std::span<const std::uint16_t> bits) {
    // `bits` must hold whole rows padded to 16 bits: an extent of 20 by 10 takes two words a row,
    // 20 in all.
    const gdi_object<HBITMAP> mask(CreateBitmap(extent.width, extent.height, 1, 1, bits.data()));
    const memory_dc from(mask.get());

    const auto pass = [&](COLORREF zero_bits, COLORREF one_bits, DWORD operation) {
        const scoped_text_color text(dc_, zero_bits);
        const scoped_background_color background(dc_, one_bits);
        BitBlt(dc_, position.x, position.y, extent.width, extent.height, from.get(), 0, 0, operation);
    };
    // One bits are blackened here and coloured by the second pass; under zero bits, and with white
    // and or with black change nothing.
    pass(white, black, SRCAND);
    pass(black, resolve(color), SRCPAINT);
}

} // namespace gfx
