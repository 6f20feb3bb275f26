#include "tool/text_sink.h"

#include "tool/utf8.h"

namespace tool {

void ustring_sink::write_bytes(range bytes) {
    for (const std::uint8_t byte : as_bytes(bytes))
        text_ += static_cast<wchar_t>(byte);
}

void utf8_sink::write_units(wrange units) {
    if (units.empty())
        return;
    const wchar_t previous = std::exchange(last_unit_, units.back());
    if (is_high_surrogate(previous) && is_low_surrogate(units.front()) && bytes_.size() == last_end_) {
        // The first half went out as a lone surrogate; take it back now that its partner has come.
        constexpr int lone_surrogate_length = 3;
        bytes_.truncate(last_end_ - lone_surrogate_length);
        utf8_put(combine_surrogates(previous, units.front()), bytes_);
        units.remove_prefix(1);
    }
    utf8_encode(units, bytes_);
    last_end_ = bytes_.size();
}

} // namespace tool
