#pragma once

#include "tool/array.h"
#include "tool/text_sink.h"

#include <cstdint>

namespace tool {

/// The first occurrence of `pattern` in `bytes`, or null. An empty pattern is never found.
const std::uint8_t* find_bytes(byte_range bytes, byte_range pattern) noexcept;

/// The CRC-32 of ISO-HDLC, as PNG has it.
std::uint32_t crc32(byte_range bytes) noexcept;

/// Writes padded base64 in lines of 64 characters, with "\r\n" between the lines.
void base64_encode(byte_range bytes, text_sink& out);

/// Characters outside the alphabet are skipped wherever they stand, so decoding never fails.
byte_array base64_decode(range text);

} // namespace tool
