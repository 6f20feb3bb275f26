#include "tool/utf8.h"

#include <bit>

namespace tool {

namespace {

constexpr char32_t first_supplementary = 0x10000;
constexpr int max_sequence_length = 4;

/// By length of sequence, from 1: the first code point that needs it. The last entry is the first that none can hold.
constexpr char32_t first_of_length[] = {0, 0, 0x80, 0x800, first_supplementary, 0x200000};

constexpr int continuation_bits = 6;
constexpr std::uint8_t continuation_mark = 0x80;
constexpr std::uint8_t continuation_payload = 0x3F;

constexpr range byte_order_mark = "\xEF\xBB\xBF";

} // namespace

void utf16_put(char32_t code_point, ustring& text) {
    if (code_point < first_supplementary) {
        text += static_cast<wchar_t>(code_point);
    } else if (code_point <= max_code_point) {
        const char32_t offset = code_point - first_supplementary;
        text += static_cast<wchar_t>(0xD800 + (offset >> 10));
        text += static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
    }
}

void utf8_put(char32_t code_point, byte_array& bytes) {
    int length = 1;
    while (length <= max_sequence_length && code_point >= first_of_length[length + 1])
        ++length;
    if (length > max_sequence_length)
        return;

    // A lead byte starts with as many ones as its sequence has bytes.
    const unsigned lead_mark = length == 1 ? 0 : 0xFF00u >> length;
    int shift = (length - 1) * continuation_bits;
    bytes.push(static_cast<std::uint8_t>(lead_mark | code_point >> shift));
    while ((shift -= continuation_bits) >= 0)
        bytes.push(static_cast<std::uint8_t>(continuation_mark | (code_point >> shift & continuation_payload)));
}

void utf8_encode(wrange text, byte_array& bytes) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t unit = text[i];
        const bool is_pair = is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1]);
        utf8_put(is_pair ? combine_surrogates(unit, text[++i]) : unit, bytes);
    }
}

utf8_sequence utf8_read(byte_range bytes) noexcept {
    if (bytes.empty())
        return {};
    const int length = std::countl_one(bytes[0]);
    if (length == 0)
        return {bytes[0], 1};
    if (length == 1 || length > max_sequence_length || length > std::ssize(bytes))
        return {};

    char32_t code_point = bytes[0] & (0x7F >> length);
    for (const std::uint8_t byte : bytes.subspan(1, length - 1)) {
        if ((byte & ~continuation_payload) != continuation_mark)
            return {};
        code_point = code_point << continuation_bits | (byte & continuation_payload);
    }
    if (code_point < first_of_length[length] || code_point > max_code_point)
        return {};
    return {code_point, length};
}

bool is_valid_utf8(byte_range bytes) noexcept {
    while (const int length = utf8_read(bytes).length)
        bytes = bytes.subspan(length);
    return bytes.empty();
}

ustring utf8_decode(byte_range bytes) {
    if (as_text(bytes).starts_with(byte_order_mark))
        bytes = bytes.subspan(byte_order_mark.size());
    ustring text;
    text.reserve(static_cast<int>(bytes.size()));
    while (!bytes.empty()) {
        const auto [code_point, length] = utf8_read(bytes);
        if (length > 0)
            utf16_put(code_point, text);
        bytes = bytes.subspan(std::max(length, 1));
    }
    return text;
}

} // namespace tool
