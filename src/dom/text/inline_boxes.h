#pragma once

#include "dom/text_block.h"

namespace dom {

/// Paints the boxes of the inline elements in one layer of a flow, with a fragment for each line that they lie in.
class inline_box_painter {
public:
    /// `origin` is where the flow's runs count from on the surface.
    inline_box_painter(gfx::graphics& surface, view::view& view, text_block& flow, gfx::point origin);

    /// These take `scope`, which is the flow or an inline element, and what it holds of the same layer.
    void draw_backgrounds(text_block& scope);
    void draw_outlines(text_block& scope);

private:
    struct fragment {
        gfx::rect box;
        bool is_first, is_last;
    };

    std::vector<fragment> fragments_of(text_block& owner) const;
    gfx::rect text_box(const text_run& run, const line_box& line) const;
    void draw_background(text_block& owner, const fragment& part);
    void draw_outline(text_block& owner, const fragment& part);
    void draw_band(const fragment& part, const gfx::rect& frame, side which, int width, css::border_style line,
                   css::color color);

    gfx::graphics& surface_;
    view::view& view_;
    text_block& flow_;
    gfx::point origin_;
};

} // namespace dom
