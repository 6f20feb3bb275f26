/*
 * Turns colour text and parsed style terms into `color` values, and writes them back as text. The
 * three-argument notations share one path, whether they arrive as raw text or as a parsed call:
 * the arguments become three `component` numbers, which are clamped, put into a model where one is
 * needed, and converted to RGB. The text readers always store a result and use `color_unset` for
 * failure, while the term readers return false and store nothing. System colours stay markers
 * until a step needs real channel values.
 */
#include "css/values/color.h"

#include <algorithm>
#include <array>

#include "css/values/terms.h"
#include "gfx/color.h"
#include "tool/numbers.h"
#include "tool/token_splitter.h"
#include "tool/wildcard.h"

namespace css {

namespace {

/// The digits after a '#'. What cannot be read stays 0, so this never fails.
color parse_hex_color(std::string_view digits) {
    // The length is taken before any space is skipped. Exactly three characters mean one digit per
    // channel; every other length is read in pairs, so "12345" gives 0x12, 0x34 and 0x05.
    const bool is_short = digits.size() == 3;
    std::array<int, 3> channels{};
    for (int& channel : channels) {
        digits = digits.substr(std::ranges::find_if_not(digits, tool::is_space) - digits.begin());
        const auto number = tool::read_uint(digits.substr(0, is_short ? 1 : 2), 16);
        if (!number)
            break;
        // Multiplying by 0x11 repeats a single digit: 'a' is 10, and 10 * 17 = 170, which is 0xaa.
        channel = static_cast<int>(number.value) * (is_short ? 0x11 : 1);
        digits.remove_prefix(number.length);
    }
    return rgb(channels[0], channels[1], channels[2]);
}

struct component {
    int number = 0;
    bool is_percentage = false;
};
using components = std::array<component, 3>;

/// The first three arguments of a text such as "rgb(1,2,3)". They have no sign.
std::optional<components> read_components(std::string_view text) {
    // Relies on the caller having matched a pattern from `notations`: the text then has an opening
    // bracket, and its last character is the closing one that is dropped next.
    text.remove_prefix(text.find('(') + 1);
    text.remove_suffix(1);
    tool::token_splitter pieces(text, ',');
    components result;
    for (component& read : result) {
        std::string_view piece;
        if (!pieces.next(piece))
            return std::nullopt;
        const auto number = tool::read_uint(piece);
        read = {static_cast<int>(number.value), piece.substr(number.length).starts_with('%')};
    }
    return result;
}

// A percentage is a share of 255, rounded down: 50% gives 50 * 255 / 100 = 127. The product is
// formed in 64 bits because a large number times 255 would not fit an int before the clamp.
color from_rgb(const components& source) {
    const auto channel = [](component c) {
        const std::int64_t number = c.is_percentage ? std::int64_t{c.number} * 255 / 100 : c.number;
        return static_cast<int>(std::clamp<std::int64_t>(number, 0, 255));
    };
    return rgb(channel(source[0]), channel(source[1]), channel(source[2]));
}

/// A hue in degrees and two percentages.
template <class Model>
Model to_model(const components& source) {
    // The percent sign is not looked at here, so 50 and 50% both give 0.5.
    const auto fraction = [](component c) { return std::clamp(c.number, 0, 100) / 100.0; };
    return {static_cast<double>(std::clamp(source[0].number, 0, 360)), fraction(source[1]), fraction(source[2])};
}

color from_hsl(const components& source) {
    return hsl_to_rgb(to_model<hsl>(source));
}

color from_hsv(const components& source) {
    return hsv_to_rgb(to_model<hsv>(source));
}

// Each maker receives the arguments in written order. A new notation needs a row here and a
// function that takes three components.
constexpr struct {
    std::string_view pattern;
    color (*make)(const components&);
} notations[] = {{"rgb(*,*,*)", from_rgb}, {"hsl(*,*,*)", from_hsl}, {"hsv(*,*,*)", from_hsv}};

/// Moves a fraction towards 1 for a positive change and towards 0 for a negative one.
double shifted(double fraction, double change) {
    // With a fraction of 0.4, a change of 0.5 gives 0.4 + 0.6 * 0.5 = 0.7, and -0.5 gives 0.4 -
    // 0.4 * 0.5 = 0.2. Limiting the change to -1..1 keeps the result between 0 and 1.
    change = std::clamp(change, -1.0, 1.0);
    return fraction + (change > 0 ? 1 - fraction : fraction) * change;
}

/// tint(colour, change of lightness [, change of saturation])
bool tint(const tool::value_map& arguments, color& out) {
    const bool has_saturation = arguments.size() > 2;
    // The count is tested first, so that no item is read that is not there. Changes must be
    // floats; an integer is refused.
    if (arguments.size() < 2 || !is_color_term(arguments.item(0)) || !arguments.item(1).is_float() ||
        (has_saturation && !arguments.item(2).is_float()))
        return false;

    // A system colour has to be resolved first, because the conversion reads only the colour
    // bytes, and in a marker these hold an index.
    hsl tinted = rgb_to_hsl(gfx::resolve_color(static_cast<color>(arguments.item(0).as_int())));
    tinted.lightness = shifted(tinted.lightness, arguments.item(1).as_float());
    if (has_saturation)
        tinted.saturation = shifted(tinted.saturation, arguments.item(2).as_float());
    out = hsl_to_rgb(tinted);
    return true;
}

} // namespace

color parse_color(std::string_view text) {
    if (text.starts_with('#'))
        return parse_hex_color(text.substr(1));
    for (const auto& [pattern, make] : notations) {
        if (tool::wildcard_match(text, pattern) >= 0) {
            const auto arguments = read_components(text);
            // Once a notation matches, a failed read ends in unset; the text is not tried as a
            // name afterwards.
            return arguments ? make(*arguments) : color_unset;
        }
    }
    return find_named_color(text).value_or(color_unset);
}

void parse_color_text(color& out, std::string_view text) {
    out = text == "inherit" ? color_inherit : parse_color(tool::string(text).to_lower());
}

void parse_color_wtext(color& out, std::wstring_view text) {
    parse_color_text(out, tool::string::from_wide(text));
}

tool::ustring color_to_text(color c) {
    // The markers must be handled before the test for system colours, which `color_invert` would
    // pass as well.
    switch (c) {
    case color_unset: return {};
    case color_transparent: return L"transparent";
    case color_inherit: return L"inherit";
    case color_invert: return L"invert";
    }
    const color shown = is_system_color(c) ? gfx::resolve_color(c) : c;
    return tool::ustring::format(L"#%02x%02x%02x", red_of(shown), green_of(shown), blue_of(shown));
}

tool::value make_color_value(color c) {
    return {c, tool::value_unit::color};
}

bool parse_color_value(color& out, const tool::value& term) {
    if (!is_color_term(term))
        return color_function_value(term, out);
    out = static_cast<color>(term.as_int());
    return true;
}

bool color_function_value(const tool::value& function, color& out) {
    if (!function.is_named_map())
        return false;
    const tool::ustring& name = function.as_map()->name;
    const tool::value_map& arguments = function.as_map()->items;
    // tint() checks its own arguments, since their number varies. The other two functions need
    // exactly three.
    if (name == L"tint")
        return tint(arguments, out);
    if ((name != L"hsl" && name != L"hsv") || arguments.size() != 3)
        return false;

    const components numbers = {
        {{arguments.item(0).to_int()}, {arguments.item(1).to_int()}, {arguments.item(2).to_int()}}};
    out = name == L"hsl" ? from_hsl(numbers) : from_hsv(numbers);
    return true;
}

} // namespace css
