#pragma once

#include "gfx/graphics.h"

namespace gfx {

/// Paints one page on a printer's device context, and leaves the context exactly as it was given. Lines of text and
/// images that cross the page's edge are left to the page that holds them whole.
class print_graphics : private saved_dc_state, public graphics {
public:
    explicit print_graphics(HDC printer) : saved_dc_state(printer), graphics(printer) {}

    /// The printable area in logical coordinates; empty until it is set.
    rect page_rect() const override { return page_; }
    void set_page_rect(const rect& page) { page_ = page; }

    bool is_printer() const override { return true; }
    /// Also replaces the clip by the page's area at the new origin.
    void set_origin(point position) override;
    void draw_round_rect(const rect& area) override;
    bool draw_text_run(point baseline, std::wstring_view text, bool right_to_left = false) override;
    void draw_image(const rect& area, image* picture) override;

private:
    rect page_;
};

} // namespace gfx
