#pragma once

#include "gfx/image.h"

namespace gfx {

/// A cursor over the bytes of a file. Reading past the end gives zeros or a shorter run, never a fault.
class byte_reader {
public:
    explicit byte_reader(byte_view bytes) : rest_(bytes) {}

    bool has(std::size_t count) const { return rest_.size() >= count; }
    bool at_end() const { return rest_.empty(); }

    byte_view take(std::size_t count) {
        const byte_view taken = rest_.first(std::min(count, rest_.size()));
        rest_ = rest_.subspan(taken.size());
        return taken;
    }

    /// Moves past `text` if it comes next.
    bool skip_text(std::string_view text) {
        const auto same = [](char letter, std::uint8_t byte) { return static_cast<std::uint8_t>(letter) == byte; };
        if (!has(text.size()) || !std::equal(text.begin(), text.end(), rest_.begin(), same))
            return false;
        take(text.size());
        return true;
    }

    std::uint8_t byte() { return at_end() ? 0 : take(1)[0]; }

    std::uint32_t little_endian(int width) {
        std::uint32_t value = 0;
        for (int index = 0; index < width; ++index)
            value |= std::uint32_t{byte()} << 8 * index;
        return value;
    }

    std::uint32_t big_endian(int width) {
        std::uint32_t value = 0;
        for (int index = 0; index < width; ++index)
            value = value << 8 | byte();
        return value;
    }

private:
    byte_view rest_;
};

} // namespace gfx
