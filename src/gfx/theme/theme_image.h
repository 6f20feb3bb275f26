#pragma once

#include "gfx/image.h"
#include "gfx/theme/theme_row.h"

#include <string_view>

namespace gfx {

/// The image of a "theme:" URL. It asks the current renderer at every call, and so follows a change of theme.
class theme_image final : public image {
public:
    /// The one image of that name, which lives as long as the process; or null.
    static theme_image* by_name(std::string_view name);

    bool valid() const override { return true; }
    bool is_transparent() const override;
    gfx::size size() const override;
    void draw(graphics& surface, const rect& destination, const rect& source) override;
    void draw_expanded(graphics& surface, const rect& destination) override { draw(surface, destination, destination); }

private:
    explicit theme_image(const theme_row& row) : row_(row) {}

    theme_row row_;
};

/// The image of a "stock:" URL: a small arrow in the surface's text colour, never scaled.
class stock_image final : public image {
public:
    /// The one image of "arrow-left", "arrow-right", "arrow-down" or "arrow-up", which lives as long as the process;
    /// null for any other name.
    static stock_image* get(std::string_view name);

    bool valid() const override { return true; }
    gfx::size size() const override { return {9, 9}; }
    void draw(graphics& surface, const rect& destination, const rect& source) override;
    void draw_expanded(graphics& surface, const rect& destination) override { draw(surface, destination, destination); }

private:
    struct arrow;

    explicit stock_image(const arrow& shape) : arrow_(shape) {}

    const arrow& arrow_;
};

} // namespace gfx
