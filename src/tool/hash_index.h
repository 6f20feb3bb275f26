#pragma once

#include "tool/array.h"

#include <cstdint>

namespace tool {

/// Finds the index of an item by its hash. The owner keeps the items, in an array of its own, and decides equality.
/// The table grows with its contents, so a lookup takes constant time on average.
class hash_index {
public:
    /// An index that was added under `hash` and that `matches`, or -1.
    template <class Predicate>
    int find(std::uint32_t hash, Predicate&& matches) const {
        if (slots_.empty())
            return -1;
        for (int at = home_of(hash); slots_[at].index >= 0; at = next_after(at)) {
            if (slots_[at].hash == hash && matches(slots_[at].index))
                return slots_[at].index;
        }
        return -1;
    }

    void add(std::uint32_t hash, int index) {
        if (used_ >= slots_.size() / 2)
            grow();
        place({hash, index});
        ++used_;
    }

    void clear() noexcept {
        slots_.clear();
        used_ = 0;
    }

private:
    struct slot {
        std::uint32_t hash = 0;
        int index = -1;
    };
    static constexpr int first_size = 8;

    /// Multiplying by 2^32 / golden ratio spreads hashes that differ only in a few bits over the whole table.
    int home_of(std::uint32_t hash) const noexcept {
        const std::uint32_t spread = hash * 0x9E3779B9u;
        return static_cast<int>((std::uint64_t{spread} * static_cast<std::uint64_t>(slots_.size())) >> 32);
    }
    int next_after(int at) const noexcept { return at + 1 < slots_.size() ? at + 1 : 0; }

    void place(slot entry) noexcept {
        int at = home_of(entry.hash);
        while (slots_[at].index >= 0)
            at = next_after(at);
        slots_[at] = entry;
    }

    void grow() {
        const array<slot> old = std::exchange(slots_, array<slot>(std::max(first_size, slots_.size() * 2)));
        for (const slot& entry : old) {
            if (entry.index >= 0)
                place(entry);
        }
    }

    array<slot> slots_;
    int used_ = 0;
};

} // namespace tool
