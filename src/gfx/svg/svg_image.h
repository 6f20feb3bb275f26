#pragma once

#include "gfx/image/pixel_budget.h"

#include "gfx/image/bitmap.h"
#include "gfx/svg/root_element.h"

#include <vector>

namespace gfx {

/// An SVG document. It keeps its text and renders it anew for each size of destination, which the drawing fills.
class svg_image final : public image {
public:
    /// The size is the width and height in pixels that the document's svg element gives, each of them 300 by 150
    /// where it gives none.
    explicit svg_image(byte_view text);

    /// Where a document gives no size of its own.
    static constexpr gfx::size default_size = agg_svg::default_drawing_size;

    bool valid() const override { return true; }
    gfx::size size() const override { return size_; }

    /// Both draw the whole document once, scaled from its own size to fill `destination`.
    void draw(graphics& surface, const rect& destination, const rect&) override { render(surface, destination); }
    void draw_expanded(graphics& surface, const rect& destination) override { render(surface, destination); }

    /// Covers `destination` with the document at its own size, as any picture repeats.
    void draw_tiled(graphics& surface, const rect& destination, point offset) override;

    /// The document scaled to fill a transparent canvas of this size, as far as it can be read; null when there is no
    /// such bitmap.
    tool::handle<argb_bitmap> rendering(gfx::size extent);

private:
    void render(graphics& surface, const rect& destination);

    /// The most recently used first.
    std::vector<tool::handle<argb_bitmap>> renderings_;
    /// What renderings are charged to: the budget that the image was decoded under.
    tool::handle<pixel_budget> budget_;
    std::optional<agg_svg::root_element> root_;
    gfx::size size_ = default_size;
};

/// An SVG image when "<svg" stands within the first 512 bytes, or the document's first element is an svg element
/// after a prolog of any length; null otherwise. Nothing is drawn yet.
tool::handle<image> sniff_svg(byte_view bytes);

} // namespace gfx
