/*
 * Searches for a byte pattern, computes a CRC-32 and converts to and from base64. Both lookup
 * tables are built while compiling, so the functions share only constant data and keep nothing
 * between calls. The decoder's table is derived from the encoder's alphabet.
 */
#include "tool/bytes.h"

#include <array>

namespace tool {

namespace {

constexpr std::size_t byte_values = 256;

constexpr auto crc_table = [] {
    constexpr std::uint32_t reflected_polynomial = 0xEDB88320;
    std::array<std::uint32_t, byte_values> table{};
    for (std::uint32_t byte = 0; byte < byte_values; ++byte) {
        std::uint32_t remainder = byte;
        // For 0x80, seven shifts bring the set bit to the bottom; the eighth drops it and leaves
        // the polynomial itself.
        for (int bit = 0; bit < 8; ++bit)
            remainder = remainder >> 1 ^ (remainder & 1 ? reflected_polynomial : 0);
        table[byte] = remainder;
    }
    return table;
}();

constexpr range base64_alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int base64_digit_bits = 6;
// Must stay a multiple of 3, the encoder's step: 48 bytes make 16 groups of 4 characters.
constexpr std::size_t base64_bytes_per_line = 48;

/// -1 for a byte outside the alphabet.
constexpr auto base64_values = [] {
    std::array<std::int8_t, byte_values> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < base64_alphabet.size(); ++i)
        values[base64_alphabet[i]] = static_cast<std::int8_t>(i);
    return values;
}();

} // namespace

const std::uint8_t* find_bytes(byte_range bytes, byte_range pattern) noexcept {
    if (pattern.empty())
        return nullptr;
    // Horspool's rule: the last byte of a window that does not match tells how far the next one can be.
    std::array<std::size_t, byte_values> skip;
    skip.fill(pattern.size());
    const std::size_t last = pattern.size() - 1;
    // The pattern's last byte is left out, or its skip could be 0 and the search would stand
    // still. For "abca" the skips are a 3, b 2, c 1 and 4 for the rest.
    for (std::size_t i = 0; i < last; ++i)
        skip[pattern[i]] = last - i;

    for (; bytes.size() > last; bytes = bytes.subspan(skip[bytes[last]])) {
        if (bytes[last] == pattern[last] && std::ranges::equal(bytes.first(last), pattern.first(last)))
            return bytes.data();
    }
    return nullptr;
}

std::uint32_t crc32(byte_range bytes) noexcept {
    std::uint32_t crc = ~0u;
    for (const std::uint8_t byte : bytes)
        crc = crc >> 8 ^ crc_table[(crc ^ byte) & 0xFF];
    return ~crc;
}

void base64_encode(byte_range bytes, text_sink& out) {
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        if (at > 0 && at % base64_bytes_per_line == 0)
            out.write_bytes("\r\n");
        const std::size_t count = std::min<std::size_t>(bytes.size() - at, 3);
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 3; ++i)
            bits = bits << 8 | (i < count ? bytes[at + i] : 0);
        char group[] = "====";
        // `count` bytes need `count` + 1 digits; the rest stays '='. The single byte 0x4D gives
        // digits 19 and 16, so "TQ==".
        for (std::size_t i = 0; i <= count; ++i)
            group[i] = base64_alphabet[(bits >> (3 - i) * base64_digit_bits) % base64_alphabet.size()];
        out.write_bytes(group);
    }
}

byte_array base64_decode(range text) {
    byte_array bytes;
    std::uint32_t bits = 0;
    int bit_count = 0;
    for (const std::uint8_t c : as_bytes(text)) {
        if (base64_values[c] < 0)
            continue;
        bits = bits << base64_digit_bits | base64_values[c];
        bit_count += base64_digit_bits;
        // After "TQ" 12 bits are held: 0x4D goes out, and the 4 left over are dropped when the
        // text ends.
        if (bit_count >= 8) {
            bit_count -= 8;
            bytes.push(static_cast<std::uint8_t>(bits >> bit_count));
        }
    }
    return bytes;
}

} // namespace tool
