#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "tool/string.h"
#include "tool/value.h"

namespace css {

/// An RGB colour, 0x00BBGGRR, or one of the markers below. The drawing layer turns markers into real colours.
using color = std::uint32_t;

inline constexpr color color_unset = 0xFF000000; ///< No colour; also what every failed read answers.
inline constexpr color color_invert = 0xFF0000FD;
inline constexpr color color_scrollbar = 0xFF0000FE;
inline constexpr color color_threed_light_shadow = 0xFF0000FF;
inline constexpr color color_transparent = 0xFFFFFFFF;
inline constexpr color color_inherit = 0xFFFDFDFD;

constexpr color rgb(int red, int green, int blue) {
    return static_cast<color>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}
constexpr std::uint8_t red_of(color c) {
    return c & 0xFF;
}
constexpr std::uint8_t green_of(color c) {
    return c >> 8 & 0xFF;
}
constexpr std::uint8_t blue_of(color c) {
    return c >> 16 & 0xFF;
}

/// The marker of the Windows system colour with this `GetSysColor` index.
constexpr color system_color(int index) {
    return color_unset | static_cast<color>(index & 0xFF);
}

/// Whether `c` is a marker 0xFF0000nn other than unset: a system colour, one of the two averaged colours, or invert.
constexpr bool is_system_color(color c) {
    return (c & 0xFFFFFF00) == color_unset && c != color_unset;
}

/// Hue in degrees; saturation and lightness from 0 to 1.
struct hsl {
    double hue = 0, saturation = 0, lightness = 0;
};

/// Hue in degrees, or `no_hue` for a grey; saturation and value from 0 to 1.
struct hsv {
    static constexpr double no_hue = -1;
    double hue = 0, saturation = 0, value = 0;
};

/// Conversions between colour models. Those from RGB read only the three colour bytes.
color hsl_to_rgb(const hsl& source);
color hsv_to_rgb(const hsv& source);
hsl rgb_to_hsl(color source);
hsv rgb_to_hsv(color source);

/// The colour of a lower-case name.
std::optional<color> find_named_color(std::string_view name);

/// Reads "#rgb", "#rrggbb", "rgb(...)", "hsl(...)", "hsv(...)" or a name, all in lower case; else `color_unset`.
color parse_color(std::string_view text);

/// As `parse_color`, in any case and with "inherit". `out` is unset when the text is no colour.
void parse_color_text(color& out, std::string_view text);
void parse_color_wtext(color& out, std::wstring_view text);

/// "#rrggbb" (a system colour as it shows now), or the name of another marker; empty when unset.
tool::ustring color_to_text(color c);

tool::value make_color_value(color c);

/// Reads a colour term or a call of hsl(), hsv() or tint(). A refused term leaves `out` alone.
bool parse_color_value(color& out, const tool::value& term);
bool color_function_value(const tool::value& function, color& out);

} // namespace css
