#pragma once

#include "gfx/gdi.h"
#include "gfx/image.h"
#include "gfx/image/pixel_budget.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

namespace css {
struct transformation;
}

namespace gfx {

class argb_bitmap;
struct bitmap_look;
struct nine_part_piece;

/// 0xAABBGGRR: a COLORREF under a byte of transparency, 0 opaque and 255 transparent.
using color_value = std::uint32_t;

inline constexpr std::uint8_t opaque_alpha = 0;
inline constexpr std::uint8_t transparent_alpha = 255;
inline constexpr color_value transparent_black = 0xFF000000;
inline constexpr color_value transparent_white = 0xFFFFFFFF;

/// No bitmap is made with more pixels than this.
inline constexpr std::int64_t max_bitmap_pixels = std::int64_t{1} << 27;

/// No bitmap is made with a longer side than this. GDI works out the bits of a row, at up to 32 a pixel, in signed
/// 32-bit arithmetic: a pattern brush of a row 2^26 pixels long overflows it and faults. A quarter of that leaves room
/// for its rounding, and keeps every product of a coordinate and a pixel's bytes well within an int.
inline constexpr int max_bitmap_side = 1 << 24;

/// Whether a bitmap of this size may be made: not empty, no side beyond `max_bitmap_side`, and within
/// `max_bitmap_pixels`.
constexpr bool is_bitmap_size(size extent) {
    return !extent.empty() && extent.width <= max_bitmap_side && extent.height <= max_bitmap_side &&
           std::int64_t{extent.width} * extent.height <= max_bitmap_pixels;
}

/// The bits of a nine-part division's mode: a set bit stretches that part, a clear one tiles it.
enum expand_mode : unsigned {
    stretch_top = 0x1,
    stretch_left = 0x2,
    stretch_center = 0x4,
    stretch_right = 0x8,
    stretch_bottom = 0x10,
};

/// The widths of the outer columns and the heights of the outer rows of a nine-part division.
struct nine_part_margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const nine_part_margins&, const nine_part_margins&) = default;
};

/// An image whose pixels are in a GDI bitmap. Rows lie bottom-up, pixels as B, G, R and, at 32 bits, a byte of
/// transparency. What is drawn and read are the displayed pixels, which differ from the stored ones under a
/// transformation; what is written are the stored ones.
class bitmap : public image {
public:
    ~bitmap() override;

    bool valid() const override { return pixels_ && validity_tag_ == live_tag && handle_; }
    bool has_nine_part() const override { return margins_.has_value(); }
    gfx::size size() const override { return {info_.bmiHeader.biWidth, info_.bmiHeader.biHeight}; }
    bitmap* as_bitmap() override { return this; }
    encoded_image encoded_bytes() override;

    /// A new bitmap of this kind, which may turn out not to be valid.
    virtual tool::handle<bitmap> make_same_kind(gfx::size extent) const = 0;

    // Layout

    HBITMAP hbitmap() const { return handle_.get(); }
    /// Gives the GDI bitmap up, to an owner that only lent it.
    HBITMAP release_hbitmap();
    const BITMAPINFO& info() const { return info_; }

    bool has_alpha() const { return bytes_per_pixel() == 4; }
    int bytes_per_pixel() const { return info_.bmiHeader.biBitCount / 8; }
    int stride() const { return (info_.bmiHeader.biWidth * bytes_per_pixel() + 3) & ~3; }
    /// From a row to the one below it.
    int row_step() const { return -stride(); }
    std::size_t pixel_bytes() const { return static_cast<std::size_t>(stride()) * info_.bmiHeader.biHeight; }

    /// Row 0 is the top one. Whoever writes rows of a bitmap that has been drawn calls `drop_caches` first.
    std::uint8_t* row(int index) { return pixels_ + row_offset(index); }
    const std::uint8_t* row(int index) const { return pixels_ + row_offset(index); }
    const std::uint8_t* display_row(int index) const { return display_pixels() + row_offset(index); }
    /// The block of `pixel_bytes` bytes, which begins with the bottom row.
    std::uint8_t* pixels() { return pixels_; }
    std::uint8_t* display_pixels() const;

    /// A BITMAPINFOHEADER followed by the displayed pixels.
    byte_buffer export_packed_dib() const;

    /// Announces a change of the stored pixels: GDI's pending drawing lands, and what was derived from them is dropped.
    void drop_caches();
    /// The whole bitmap at another size, or null. It is borrowed for one drawing step.
    bitmap* scaled_copy(gfx::size extent);

    // Writing pixels

    /// The clip limits the operations that take a source; fills ignore it.
    const rect& clip() const { return clip_; }
    void set_clip(const rect& area) { clip_ = area & bounds(); }
    void reset_clip() { clip_ = bounds(); }

    void fill(const rect& area, color_value value);
    void fill_all(color_value value) { fill(bounds(), value); }
    /// Turns opacity into transparency, or back.
    void invert_alpha();

    /// Lays `part` of `source` over the pixels, its top left at `position`.
    void blend_at(point position, const bitmap& source, const rect& part);
    /// As `blend_at`, but between 32-bit bitmaps it copies, inverting the alpha.
    void put_at(point position, const bitmap& source, const rect& part);
    /// As `blend_at`, but between 32-bit bitmaps it copies.
    void copy_at(point position, const bitmap& source, const rect& part);
    void blend_scaled(const rect& destination, const bitmap& source, const rect& part);

    /// Mixes the whole of `source` in; false when it does not suit. A 24-bit bitmap takes a source of its own size, and
    /// `weight` is its opacity. A 32-bit bitmap takes a 32-bit source and mixes all four bytes, and `weight` is what
    /// stays of itself.
    bool blend_constant(const bitmap& source, int weight, point position = {});
    /// As `blend_constant`, but a 32-bit bitmap mixes in the source laid over itself.
    bool blend_over_constant(const bitmap& source, int weight, point position = {});

    /// Covers `area` with the `tile` part of `source`; one tile starts `offset` from the area's top left.
    void tile_put(const rect& area, const bitmap& source, const rect& tile, point offset = {});
    void tile_blend(const rect& area, const bitmap& source, const rect& tile, point offset = {});

    // Transformation

    /// Displays the pixels as `record` changes them, or as they are for null. Transformations do not stack.
    void set_transformation(const css::transformation* record);

    // Drawing

    /// Divides the bitmap into nine parts for `draw_expanded`; margins that do not fit undo the division. `mode` holds
    /// `expand_mode` bits.
    void set_expand_margins(const nine_part_margins& margins, unsigned mode);
    /// The expanded draw into the pixels of `target`.
    void compose_nine_part(bitmap& target, const rect& destination) const;

    void draw(graphics& surface, const rect& destination, const rect& source) override;
    void draw_tiled(graphics& surface, const rect& destination, point offset) override;
    void draw_expanded(graphics& surface, const rect& destination) override;
    /// `opacity` runs from 0, nothing, to 255.
    virtual void draw_with_opacity(graphics& surface, point position, int opacity);

protected:
    bitmap();

    /// Each leaves the bitmap empty and not valid when it fails.
    void create_section(gfx::size extent, int bit_count);
    void adopt_section(gdi_object<HBITMAP> section, int bit_count);
    void adopt_device_bitmap(gdi_object<HBITMAP> handle);

private:
    static constexpr std::uint32_t live_tag = 0x1A6EB175;

    std::ptrdiff_t row_offset(int index) const {
        return static_cast<std::ptrdiff_t>(stride()) * (info_.bmiHeader.biHeight - 1 - index);
    }

    bitmap_look& look() const;
    nine_part_piece area_content(const rect& area) const;
    void draw_expanded_by_pieces(graphics& surface, const rect& destination);

    /// Lets the entry points that take images from hosts tell a live bitmap from a dead one.
    volatile std::uint32_t validity_tag_ = 0;
    gdi_object<HBITMAP> handle_;
    BITMAPINFO info_{};
    std::uint8_t* pixels_ = nullptr;
    rect clip_;

    std::optional<nine_part_margins> margins_;
    unsigned expand_mode_ = 0;

    /// The current look first, then those of recent transformations. Never empty.
    std::vector<std::unique_ptr<bitmap_look>> looks_;

    /// What the pixels were charged to, if anything, and how many bytes.
    tool::handle<pixel_budget> budget_;
    std::int64_t charged_bytes_ = 0;
};

/// 24 bits per pixel, black when new.
class dib_bitmap final : public bitmap {
public:
    explicit dib_bitmap(gfx::size extent) { create_section(extent, 24); }

    /// Null unless `section` is a DIB section of 24 bits per pixel. Its rows are taken to lie bottom-up.
    static tool::handle<dib_bitmap> from_dib_section(gdi_object<HBITMAP> section);
    /// A copy of what the surface shows in `area`, or null.
    static tool::handle<dib_bitmap> capture(graphics& surface, const rect& area);

    bool has_rows() const override { return true; }
    tool::handle<bitmap> make_same_kind(gfx::size extent) const override;
    void draw(graphics& surface, const rect& destination, const rect& source) override;

private:
    dib_bitmap() = default;
};

/// 32 bits per pixel, opaque black when new. GDI writes 0 into the alpha bytes that it touches, which reads as opaque.
class argb_bitmap final : public bitmap {
public:
    explicit argb_bitmap(gfx::size extent) { create_section(extent, 32); }

    /// Null unless `section` is a DIB section of 32 bits per pixel. Its rows are taken to lie bottom-up.
    static tool::handle<argb_bitmap> from_dib_section(gdi_object<HBITMAP> section);

    bool has_rows() const override { return true; }
    bool is_transparent() const override { return true; }
    bool nothing_to_draw() const override;
    tool::handle<bitmap> make_same_kind(gfx::size extent) const override;
    void draw(graphics& surface, const rect& destination, const rect& source) override;
    void draw_with_opacity(graphics& surface, point position, int opacity) override;

    void set_alpha_rect(const rect& area, std::uint8_t alpha);
    /// Converts to what AlphaBlend and UpdateLayeredWindow expect: opacity, and colours multiplied by it.
    void to_premultiplied();
    /// As `to_premultiplied`, rounded to the nearest: opaque pixels keep their colours, so that what a device blends
    /// from them is what the screen shows.
    void to_premultiplied_rounded();
    /// Divides the colours by the fourth byte, read as opacity.
    void unpremultiply();

    /// A blur in `color` of this bitmap's fourth bytes, read as coverage, reaching `radius` pixels around them; or
    /// null. `interior`, which may be empty, is known to be covered.
    tool::handle<argb_bitmap> make_glow(gfx::size radius, color_value color, double strength,
                                        const rect& interior = {}) const;

private:
    argb_bitmap() = default;
};

/// A device-dependent bitmap. It has no pixel rows and so is never `valid`; it can be painted into and drawn.
class ddb_bitmap final : public bitmap {
public:
    explicit ddb_bitmap(gdi_object<HBITMAP> handle) { adopt_device_bitmap(std::move(handle)); }

    /// Compatible with the screen; its `hbitmap` is null when it could not be made.
    static tool::handle<ddb_bitmap> create_compatible(gfx::size extent);
    /// A copy with pixel rows of a borrowed GDI bitmap, such as the clipboard's; or null.
    static tool::handle<bitmap> to_dib(HBITMAP borrowed);

    tool::handle<bitmap> make_same_kind(gfx::size extent) const override;
    void draw(graphics& surface, const rect& destination, const rect& source) override;
    void blit(graphics& surface, point position, const rect& source) {
        draw(surface, source.moved_to(position), source);
    }
};

/// A copy of an uncompressed packed DIB of 24 or 32 bits per pixel, as the clipboard holds it; null for any other.
tool::handle<bitmap> bitmap_from_packed_dib(byte_view dib);

/// A new bitmap of the kind of `source` that holds its `part`, scaled bilinearly to `extent`; or null.
tool::handle<bitmap> scale_bitmap(size extent, const bitmap& source, const rect& part);

/// Limits compositing into a surface's target bitmap to the surface's clip box for a scope.
class scoped_target_clip : pinned {
public:
    scoped_target_clip(bitmap& target, const graphics& surface);
    ~scoped_target_clip() { target_.reset_clip(); }

private:
    bitmap& target_;
};

} // namespace gfx
