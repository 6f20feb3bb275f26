/*
 * Parses colour text into four 8-bit channels. The first character picks the path: text after "#"
 * is matched against a table of digit counts, and "rgb(...)" is split at its commas. The fallback
 * is returned only when the text has no recognised shape, not for a bad component inside a known
 * one.
 */
#include "product_behaviors/color_text.h"

#include "product_behaviors/attribute_or_style.h"
#include "tool/numbers.h"
#include "tool/token_splitter.h"
#include "tool/wildcard.h"

#include <algorithm>
#include <array>

namespace product {
namespace {

constexpr std::uint32_t max_component = 255;

/// Reads `count` components of `digits` hexadecimal digits each. After one that has no digit, all are 0.
std::array<std::uint8_t, 4> read_hex_components(std::wstring_view text, int count, int digits) {
    std::array<std::uint8_t, 4> components{};
    for (int index = 0; index < count; ++index) {
        const auto number = tool::read_uint(text.substr(0, std::min<std::size_t>(text.size(), digits)), 16);
        if (!number)
            break;
        // A single digit is doubled by the factor 17 (0x11), so "8" gives 136, the same as "88",
        // and "f" gives 255.
        components[index] = static_cast<std::uint8_t>(digits == 1 ? number.value * 17 : number.value);
        text.remove_prefix(number.length);
    }
    return components;
}

rgba from_hex(std::wstring_view digits, rgba fallback) {
    // The lengths exclude the "#". Forms with three components leave alpha at 0, so "#ff8800"
    // gives 255, 136, 0, 0.
    const struct {
        std::size_t length;
        int components, digits;
    } forms[] = {{3, 3, 1}, {4, 4, 1}, {6, 3, 2}, {8, 4, 2}};
    const auto form = std::ranges::find_if(forms, [&](const auto& each) { return each.length == digits.size(); });
    if (form == std::end(forms))
        return fallback;
    const auto [red, green, blue, alpha] = read_hex_components(digits, form->components, form->digits);
    return {red, green, blue, alpha};
}

rgba from_function(std::wstring_view arguments) {
    std::array<std::uint8_t, 4> components{};
    tool::wtoken_splitter tokens(arguments, L',');
    std::wstring_view token;
    for (auto& component : components) {
        // Components that the text leaves out keep their 0, alpha included.
        if (!tokens.next(token))
            break;
        const auto number = tool::read_uint(token, 10);
        std::uint32_t value = number.value;
        // A number may end the token, so the length is tested before the next character is read.
        // Percentages round down: 50% gives 50 * 255 / 100 = 127.
        if (static_cast<std::size_t>(number.length) < token.size() && token[number.length] == L'%')
            value = value * max_component / 100;
        // Clamped before it is narrowed, so 300 becomes 255 and does not wrap to 44.
        component = static_cast<std::uint8_t>(std::min(value, max_component));
    }
    return {components[0], components[1], components[2], components[3]};
}

} // namespace

rgba color_from_text(std::wstring_view text, rgba fallback) {
    if (text.empty())
        return fallback;
    if (text.front() == L'#')
        return from_hex(text.substr(1), fallback);
    // The match ensures the five characters cut off below: four of "rgb(" and the closing bracket.
    if (tool::wildcard_match(text, L"rgb(*)") == 0)
        return from_function(text.substr(4, text.size() - 5));
    return fallback;
}

rgba color_attribute(const element& target, const char* name, rgba fallback) {
    return color_from_text(attribute_or_style(target, name), fallback);
}

} // namespace product
