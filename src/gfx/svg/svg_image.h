#pragma once

#include "gfx/image/pixel_budget.h"

#include "gfx/image/bitmap.h"

#include <vector>

namespace gfx {

/// An SVG document. It keeps its text and renders it anew for each size of destination.
class svg_image final : public image {
public:
    explicit svg_image(byte_view text);

    bool valid() const override { return true; }
    /// The same for every document, whatever it says of itself.
    gfx::size size() const override { return {300, 150}; }

    /// All three draw the whole document once, with `destination` as its canvas.
    void draw(graphics& surface, const rect& destination, const rect&) override { render(surface, destination); }
    void draw_tiled(graphics& surface, const rect& destination, point) override { render(surface, destination); }
    void draw_expanded(graphics& surface, const rect& destination) override { render(surface, destination); }

    /// The document on a transparent canvas of this size, as far as it can be read; null when there is no such bitmap.
    tool::handle<argb_bitmap> rendering(gfx::size extent);

private:
    void render(graphics& surface, const rect& destination);

    /// The most recently used first.
    std::vector<tool::handle<argb_bitmap>> renderings_;
    /// What renderings are charged to: the budget that the image was decoded under.
    tool::handle<pixel_budget> budget_;
};

/// An SVG image when "<svg" stands within the first 512 bytes, and null otherwise. Nothing is parsed yet.
tool::handle<image> sniff_svg(byte_view bytes);

} // namespace gfx
