#pragma once

#include <array>

#include "css/values/length.h"

namespace css {

/// What a heading starts from, in the engine's documents and in the editor's alike.
struct heading_default {
    length margin; ///< Above and below.
    length font_size;
};

inline constexpr std::size_t heading_levels = 6;

/// Of the headings h1 to h6, in that order. A default length leaves the font size inherited.
inline const std::array<heading_default, heading_levels>& heading_defaults() {
    static const std::array<heading_default, heading_levels> headings{{
        {length::em(670), length::em(2000)},
        {length::em(830), length::em(1500)},
        {length::em(1000), length::em(1170)},
        {length::px(10), {}},
        {length::em(1670), length::em(830)},
        {length::em(2330), length::em(670)},
    }};
    return headings;
}

} // namespace css
