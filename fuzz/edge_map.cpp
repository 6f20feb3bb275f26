#include "fuzz/edge_map.h"

#include <windows.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

constexpr int map_bits = 18;
constexpr std::size_t map_size = std::size_t{1} << map_bits;
constexpr std::uint32_t golden = 0x9E3779B1u;

// The engine's own threads count in the same map, and a count that two threads raise at once may lose one: the map
// guides the mutations, and a lost count costs no more than a kept input less.

/// How often each pair was taken by the input that runs, to 255.
alignas(8) std::array<std::uint8_t, map_size> taken{};
/// For each pair, the powers of two of the counts that inputs have reached.
std::array<std::uint8_t, map_size> reached_counts{};
/// The caller before, hashed and halved so that an edge and its reverse fall apart.
std::uint32_t previous = 0;

} // namespace

// The engine's libraries call this at each edge in the fuzzer's build. Addresses count from the program's base, so
// that a run is repeated wherever the program loads.
extern "C" void __sanitizer_cov_trace_pc() {
    const auto offset = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)) -
                                                   reinterpret_cast<std::uintptr_t>(&__ImageBase));
    const std::uint32_t here = (offset * golden) >> (32 - map_bits);
    std::uint8_t& cell = taken[here ^ previous];
    cell += cell != UINT8_MAX;
    previous = here >> 1;
}

namespace fuzz {

void edge_record::start() {
    taken.fill(0);
    previous = 0;
}

bool edge_record::reached_more() {
    constexpr std::size_t word = sizeof(std::uint64_t);
    bool more = false;
    // Most cells stay 0, so the map is passed over a word at a time.
    for (std::size_t start = 0; start < map_size; start += word) {
        std::uint64_t cells;
        std::memcpy(&cells, taken.data() + start, word);
        if (cells == 0)
            continue;
        for (std::size_t at = start; at < start + word; ++at) {
            const std::uint8_t count = taken[at];
            if (count == 0)
                continue;
            const auto bucket = static_cast<std::uint8_t>(std::bit_floor(count));
            if (reached_counts[at] & bucket)
                continue;
            if (reached_counts[at] == 0)
                ++reached_;
            reached_counts[at] |= bucket;
            more = true;
        }
    }
    return more;
}

} // namespace fuzz
