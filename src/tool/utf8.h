#pragma once

#include "tool/array.h"
#include "tool/string.h"

namespace tool {

constexpr char32_t max_code_point = 0x10FFFF;

constexpr char32_t combine_surrogates(wchar_t high, wchar_t low) noexcept {
    return 0x10000 + (static_cast<char32_t>(high - 0xD800) << 10) + static_cast<char32_t>(low - 0xDC00);
}

/// Appends one unit, or a surrogate pair for a code point above U+FFFF; nothing above `max_code_point`.
void utf16_put(char32_t code_point, ustring& text);

/// Appends the one to four bytes of a code point; nothing above 0x1FFFFF.
void utf8_put(char32_t code_point, byte_array& bytes);

/// Appends `text`. A surrogate pair becomes one sequence of four bytes, a lone surrogate one of three.
void utf8_encode(wrange text, byte_array& bytes);

/// One sequence. `length` is 0 when it is malformed, overlong, cut short or above `max_code_point`.
struct utf8_sequence {
    char32_t code_point = 0;
    int length = 0;
};
/// The sequence that `bytes` begin with. Encoded surrogates are accepted.
utf8_sequence utf8_read(byte_range bytes) noexcept;

/// Whether `bytes` are nothing but well-formed sequences.
bool is_valid_utf8(byte_range bytes) noexcept;

/// Drops a leading byte-order mark, and skips every byte that starts no well-formed sequence.
ustring utf8_decode(byte_range bytes);

} // namespace tool
