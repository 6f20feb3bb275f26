#pragma once

#include "product_behaviors/element.h"

#include <cstdint>
#include <string_view>

namespace product {

struct rgba {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;

    COLORREF colorref() const { return RGB(red, green, blue); }
    friend bool operator==(const rgba&, const rgba&) = default;
};

/// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or "rgb(r, g, b[, a])" with numbers or percentages; anything else gives
/// `fallback`.
rgba color_from_text(std::wstring_view text, rgba fallback);

/// The colour of the attribute named as the style attribute `name` without its '-', else of the style attribute.
rgba color_attribute(const element& target, const char* name, rgba fallback);

} // namespace product
