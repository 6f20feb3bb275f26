#pragma once

#include "gfx/graphics.h"
#include "gfx/image/bitmap.h"

namespace gfx {

/// Paints into a bitmap, which must outlive the surface. Images with pixel rows are composited straight into its
/// pixels, so that its transparency survives.
class bitmap_graphics : private memory_dc, public graphics {
public:
    explicit bitmap_graphics(bitmap& target);
    ~bitmap_graphics() override;

    rect bounds() const { return target_.bounds(); }

    bitmap* target_bitmap() const override { return &target_; }
    void draw_image(const rect& area, image* picture) override;
    void draw_image_expanded(const rect& area, image* picture) override;
    void invert_rect(const rect& area) override { invert_pixels(area); }

private:
    bitmap& target_;
};

/// Paints the 32-bit bitmap of a layered window.
class layered_graphics final : public bitmap_graphics {
public:
    using bitmap_graphics::bitmap_graphics;

    bool is_layered() const override { return true; }
};

/// Paints the off-screen picture of a smooth scroll, whose bitmap has no pixel rows: everything goes through GDI.
class scroll_graphics final : public bitmap_graphics {
public:
    using bitmap_graphics::bitmap_graphics;

    bitmap* target_bitmap() const override { return nullptr; }
    bool is_scrolling() const override { return true; }
    void draw_image(const rect& area, image* picture) override { graphics::draw_image(area, picture); }
    void draw_image_expanded(const rect& area, image* picture) override {
        graphics::draw_image_expanded(area, picture);
    }
    void invert_rect(const rect& area) override { graphics::invert_rect(area); }
};

} // namespace gfx
