#pragma once

#include "gfx/color.h"
#include "gfx/font.h"
#include "gfx/gdi.h"
#include "gfx/geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace gfx {

class bitmap;
class image;

/// `standard` is solid and, given a negative width, stays inside the shape that it outlines.
enum class pen_style { standard, dash, dash_dot, dot, solid };

enum class hatch_style { solid, forward_diagonal, cross, diagonal_cross, backward_diagonal, horizontal, vertical };

/// Eight rows of eight pixels, each row in the low byte with its leftmost pixel in the top bit. Zero bits are painted.
using pattern = std::array<std::uint16_t, 8>;

inline constexpr pattern dotted_pattern = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};

/// Where an x falls in a run of text.
struct text_hit {
    int index = 0;         ///< The nearest caret position.
    bool trailing = false; ///< The x lies in the second half of the character before `index`.
};

/// The screen's vertical resolution in dots per inch, read once unless `refresh` asks again.
int screen_dpi(bool refresh = false);

/// The engine's drawing surface: a device context, borrowed for one painting or measuring pass and given back as it was
/// found. Positions are in the context's logical coordinates. Within the pass the surface remembers what it put into
/// the context and the system colours it resolved, so it must not outlive the pass, and whatever else changes the
/// context's state must get the context through `dc()`.
class graphics {
public:
    /// Without a device context the surface measures on a memory context compatible with the screen.
    explicit graphics(HDC dc = nullptr);
    graphics(const graphics&) = delete;
    graphics& operator=(const graphics&) = delete;
    virtual ~graphics();

    /// Gives the device context back before the surface dies.
    void detach();
    /// With the selected font in it. Whoever takes the context may change its state, so the surface forgets what it
    /// knew of it (text colour, background mode, font, clip) and asks or sets it again when it next needs it.
    HDC dc() const {
        realize_font();
        kept_ = {};
        return dc_;
    }

    /// The bitmap into whose pixels images may be composited directly, if any.
    virtual bitmap* target_bitmap() const { return nullptr; }
    virtual bool is_layered() const { return false; }
    virtual bool is_printer() const { return false; }
    /// On a printer, the part of the page that is being printed, in logical coordinates before the origin; empty on
    /// any other surface.
    virtual rect page_rect() const { return {}; }
    virtual bool is_scrolling() const { return false; }

    /// Tells a printing host that `area` links to `url`.
    virtual void host_hook(const rect& /*area*/, std::string_view /*url*/) {}

    // Coordinates and clipping

    /// Puts the logical point `position` at the device's top left.
    virtual void set_origin(point position);
    point origin() const;
    /// Moves what is drawn next by `delta`.
    void offset_origin(point delta);

    point dp_to_lp(point position) const;
    rect dp_to_lp_rect(const rect& area) const;
    point lp_to_dp(point position) const;
    rect lp_to_dp_rect(const rect& area) const;
    size lp_to_dp_size(size extent) const;

    bool rect_visible(const rect& area) const;
    rect clip_box() const;

    /// Narrows the clip, even to nothing, and answers true. Pen and brush must be set again after a push or a pop; a
    /// pop also brings back the origin, font and text colour of the device context.
    bool push_clip(const rect& area);
    /// False when nothing was pushed.
    bool pop_clip();

    // Shapes and fills

    /// The unset colour selects no pen.
    void set_pen(css::color color, int width = 0, pen_style style = pen_style::standard);
    /// The unset colour selects no brush.
    void set_brush(css::color color, hatch_style hatch = hatch_style::solid);
    COLORREF pen_color() const { return pen_color_; }

    /// With the current pen and brush. A pen's outline leaves out the last column and row; without a pen they are
    /// filled.
    void draw_rect(const rect& area);
    /// Only printer surfaces draw it.
    virtual void draw_round_rect(const rect& /*area*/) {}

    /// Nothing for the unset and transparent colours; the inverting colour inverts.
    void fill_rect(const rect& area, css::color color);
    virtual void invert_rect(const rect& area);
    /// Inverts red, green and blue, and keeps the fourth byte of each pixel.
    void invert_pixels(const rect& area);

    /// `dark` owns the whole right column and bottom row. The unset colour as `fill` leaves the inside alone.
    void draw_frame_3d(const rect& area, css::color light, css::color dark, css::color fill);
    bool gradient_fill(const rect& area, css::color top_left, css::color top_right, css::color bottom_right,
                       css::color bottom_left);

    void fill_pattern(const rect& area, css::color color, const pattern& rows);
    void fill_dotted(const rect& area, css::color color) { fill_pattern(area, color, dotted_pattern); }
    /// Covers the edge pixels of `area` and `thickness` more around it.
    void draw_dotted_frame(const rect& area, css::color color, int thickness, const pattern& rows = dotted_pattern);

    /// The first and last dashes are flush with the ends of the band. Changes the pen and the brush.
    void draw_dashes_horizontal(const rect& band, css::color color, int dash_length, int period);
    void draw_dashes_vertical(const rect& band, css::color color, int dash_length, int period);

    /// Paints the one bits of a monochrome bitmap whose rows are padded to 16 bits.
    void draw_mono_bitmap(css::color color, point position, size extent, std::span<const std::uint16_t> bits);

    // Text. Narrow text is in the ANSI code page.

    /// Nothing for null. The font must outlive its use on this surface. On a surface that measures as the screen does,
    /// the font goes into the device context only when something needs it there, which measuring a text that the font
    /// already knows does not.
    void select_font(font* font);
    font* selected_font() const { return text_.font; }
    font_metrics text_metrics();

    void set_text_color(css::color color);
    COLORREF text_color() const { return text_color_; }

    /// A lone line feed measures as a space.
    size text_extent(std::wstring_view text);
    size text_extent_narrow(std::string_view text);
    int text_width(std::wstring_view text) { return text_extent(text).width; }

    text_hit char_at_x(std::wstring_view text, int x, bool right_to_left = false);
    /// The columns of one character; past the end, the last column of the run.
    span char_x_range(std::wstring_view text, int index, bool right_to_left = false);

    /// `format` holds DrawText's flags. The text is not clipped, and an ampersand is a character.
    void draw_text(const rect& area, UINT format, std::wstring_view text);
    void draw_text_narrow(const rect& area, UINT format, std::string_view text);

    /// Nothing is drawn of a text that begins with a space or a control character.
    void text_out(point baseline, std::wstring_view text);
    void text_out_narrow(point baseline, std::string_view text);

    /// False when the line is off a printer's page.
    virtual bool draw_text_run(point baseline, std::wstring_view text, bool right_to_left = false);
    /// Highlights the characters from `start` up to but not including `end`.
    void draw_text_selected(point top_left, std::wstring_view text, int start, int end, bool right_to_left = false);

    // Images. A null image draws nothing.

    /// The whole image, stretched to `area`.
    virtual void draw_image(const rect& area, image* picture);
    /// In nine parts when the image has margins, else tiled.
    virtual void draw_image_expanded(const rect& area, image* picture);
    /// One tile starts `offset` from the top left of `area`.
    void draw_image_tiled(const rect& area, point offset, image* picture);
    /// `opacity` runs from 0, nothing, to 255.
    void draw_image_at(point position, bitmap* picture, int opacity);

    /// Leaves the blending to GDI, for devices whose pixels cannot be read back. Where the device blends nothing, the
    /// picture is laid on white, as on paper. False when nothing could be drawn.
    bool alpha_blend_image(const rect& destination, bitmap& picture, const rect& source);
    bool alpha_blend_whole(const rect& destination, bitmap& picture);

private:
    struct text_state {
        gfx::font* font = nullptr;
        font_metrics metrics; ///< Height 0 until measured.
    };

    /// What the device context is known to hold, from the surface's own calls; unset or null where it is not known.
    struct kept_state {
        std::optional<COLORREF> text_color;
        bool transparent = false;
        HGDIOBJ font = nullptr;
        std::optional<rect> clip;
    };

    struct clip_level {
        int saved_state;
        text_state text;
        kept_state kept; ///< What the context holds again once it is restored.
    };

    void select_stock_pen_and_brush();
    void fill_pattern_areas(std::span<const rect> areas, css::color color, const pattern& rows, point brush_origin);
    void draw_dashes(const rect& band, bool horizontal, css::color color, int dash_length, int period);
    bool measures_like_screen();
    device_font* shared_measurements();
    /// Puts the selected font into the device context if it is not there yet.
    void realize_font() const;
    /// The device context with the selected font in it, for the surface's own calls.
    HDC own_dc() const {
        realize_font();
        return dc_;
    }
    HGDIOBJ current_font() const;
    void select_font_handle(HFONT handle) const;
    void make_transparent();
    /// A system colour is asked of Windows once in the surface's life.
    COLORREF resolve(css::color color) const;
    HBRUSH solid_brush(COLORREF color);
    void fill_solid(std::initializer_list<rect> areas, css::color color);

    std::optional<screen_compatible_dc> screen_;
    HDC dc_;

    struct {
        point origin;
        UINT text_align = 0;
        HGDIOBJ pen = nullptr;
        HGDIOBJ brush = nullptr;
        HGDIOBJ font = nullptr;
    } found_;

    std::vector<clip_level> clips_;
    gdi_object<HPEN> pen_;
    gdi_object<HBRUSH> brush_;
    bool null_pen_ = false;
    COLORREF pen_color_ = 0;
    COLORREF text_color_ = 0;
    text_state text_;
    /// The handle of the selected font while the device context may still hold another.
    mutable HFONT pending_font_ = nullptr;
    std::optional<bool> measures_like_screen_;
    mutable kept_state kept_;
    mutable std::vector<std::pair<css::color, COLORREF>> system_colors_;
    /// The solid brushes of the pass's fills, the latest last; never selected into the context.
    std::vector<std::pair<COLORREF, gdi_object<HBRUSH>>> brushes_;
};

/// Narrows a surface's clip for a scope.
class scoped_clip : pinned {
public:
    scoped_clip(graphics& surface, const rect& area) : surface_(surface) { surface.push_clip(area); }
    ~scoped_clip() { surface_.pop_clip(); }

private:
    graphics& surface_;
};

} // namespace gfx
