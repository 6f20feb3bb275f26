#pragma once

// Character classes and text ranges. The classes are those of the "C" locale, whatever locale the host has chosen, and
// take any narrow or 16-bit character.

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tool {

/// Text that somebody else owns. Both strings convert to their range.
using range = std::string_view;
using wrange = std::wstring_view;

constexpr bool is_space(int c) noexcept {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool is_digit(int c) noexcept {
    return c >= '0' && c <= '9';
}
constexpr bool is_upper(int c) noexcept {
    return c >= 'A' && c <= 'Z';
}
constexpr bool is_lower(int c) noexcept {
    return c >= 'a' && c <= 'z';
}
constexpr bool is_alpha(int c) noexcept {
    return is_upper(c) || is_lower(c);
}
constexpr bool is_alnum(int c) noexcept {
    return is_alpha(c) || is_digit(c);
}

template <class Char>
constexpr Char ascii_lower(Char c) noexcept {
    return is_upper(c) ? static_cast<Char>(c - 'A' + 'a') : c;
}
template <class Char>
constexpr Char ascii_upper(Char c) noexcept {
    return is_lower(c) ? static_cast<Char>(c - 'a' + 'A') : c;
}

constexpr int max_radix = 36;

/// 0 to 35 for a digit or letter; otherwise `max_radix`, which is a digit in no radix.
constexpr int digit_value(int c) noexcept {
    if (is_digit(c))
        return c - '0';
    return is_alpha(c) ? ascii_lower(c) - 'a' + 10 : max_radix;
}
constexpr bool is_hex_digit(int c) noexcept {
    return digit_value(c) < 16;
}

constexpr bool is_high_surrogate(char32_t unit) noexcept {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool is_low_surrogate(char32_t unit) noexcept {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// `text` without the characters at both ends for which `is_blank` holds.
template <class Char, class Predicate>
constexpr std::basic_string_view<Char> trim_if(std::basic_string_view<Char> text, Predicate is_blank) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}
constexpr range trim(range text) noexcept {
    return trim_if(text, is_space);
}
constexpr wrange trim(wrange text) noexcept {
    return trim_if(text, is_space);
}

namespace detail {
inline constexpr auto same_letter = [](int a, int b) { return ascii_lower(a) == ascii_lower(b); };
} // namespace detail

/// Equality that ignores the case of ASCII letters.
constexpr bool equals_ignore_case(range a, range b) noexcept {
    return std::ranges::equal(a, b, detail::same_letter);
}
constexpr bool equals_ignore_case(wrange a, wrange b) noexcept {
    return std::ranges::equal(a, b, detail::same_letter);
}
constexpr bool equals_ignore_case(wrange text, range ascii) noexcept {
    return std::ranges::equal(text, ascii, detail::same_letter);
}
constexpr bool starts_with_ignore_case(range text, range start) noexcept {
    return equals_ignore_case(text.substr(0, start.size()), start);
}
constexpr bool starts_with_ignore_case(wrange text, wrange start) noexcept {
    return equals_ignore_case(text.substr(0, start.size()), start);
}

/// One step of the ELF hash. Bytes count as signed numbers.
constexpr std::uint32_t elf_hash_step(std::uint32_t hash, int c) noexcept {
    hash = (hash << 4) + static_cast<std::uint32_t>(c);
    const std::uint32_t top = hash & 0xF0000000;
    return (hash ^ (top >> 24)) & ~top;
}

/// The ELF hash of the characters before the first zero, each passed through `fold`.
template <class Char, class Fold>
constexpr std::uint32_t elf_hash(std::basic_string_view<Char> text, Fold fold) noexcept {
    std::uint32_t hash = 0;
    for (const Char c : text) {
        if (c == 0)
            break;
        hash = elf_hash_step(hash, fold(c));
    }
    return hash;
}
constexpr std::uint32_t elf_hash(range text) noexcept {
    return elf_hash(text, [](char c) { return c; });
}
constexpr std::uint32_t elf_hash(wrange text) noexcept {
    return elf_hash(text, [](wchar_t c) { return c; });
}

} // namespace tool
