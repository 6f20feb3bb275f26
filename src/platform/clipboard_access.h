#pragma once

// Scoped access to the clipboard and its blocks.

#include "platform/win32.h"
#include "tool/string.h"

#include <algorithm>
#include <span>

namespace platform {

class open_clipboard {
public:
    open_clipboard() : is_open_(OpenClipboard(nullptr)) {}
    open_clipboard(const open_clipboard&) = delete;
    open_clipboard& operator=(const open_clipboard&) = delete;
    ~open_clipboard() {
        if (is_open_)
            CloseClipboard();
    }

    explicit operator bool() const { return is_open_; }

private:
    bool is_open_;
};

/// The bytes of a global block; none for a null one. Another program wrote them, so nothing in them is trusted.
class locked_block {
public:
    explicit locked_block(HGLOBAL block) : block_(block) {
        if (void* start = block ? GlobalLock(block) : nullptr)
            bytes_ = {static_cast<std::uint8_t*>(start), GlobalSize(block)};
    }
    locked_block(const locked_block&) = delete;
    locked_block& operator=(const locked_block&) = delete;
    ~locked_block() {
        if (bytes_.data())
            GlobalUnlock(block_);
    }

    explicit operator bool() const { return bytes_.data() != nullptr; }
    std::span<std::uint8_t> bytes() const { return bytes_; }

    /// The text from `offset` up to its terminator or the end of the block.
    template <class Char>
    std::basic_string_view<Char> text(std::size_t offset = 0) const {
        const auto rest = bytes_.subspan(std::min(offset, bytes_.size()));
        const std::basic_string_view<Char> all(reinterpret_cast<const Char*>(rest.data()), rest.size() / sizeof(Char));
        return all.substr(0, all.find(Char{}));
    }

private:
    HGLOBAL block_;
    std::span<std::uint8_t> bytes_;
};

/// The clipboard must be open. False when nothing was placed.
inline bool put_on_clipboard(UINT format, tool::byte_range bytes) {
    const HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, bytes.size());
    bool is_filled = false;
    if (const locked_block target{block}) {
        std::ranges::copy(bytes, target.bytes().begin());
        is_filled = true;
    }
    const bool is_placed = is_filled && SetClipboardData(format, block);
    if (block && !is_placed)
        GlobalFree(block);
    return is_placed;
}

template <class Char>
tool::byte_range with_terminator(const tool::basic_string<Char>& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.c_str()), (text.length() + 1) * sizeof(Char)};
}

} // namespace platform
