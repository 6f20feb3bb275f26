#include "fuzz/edge_map.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

constexpr int map_bits = 16;
constexpr std::size_t map_size = std::size_t{1} << map_bits;
constexpr std::uint32_t golden = 0x9E3779B1u;

/// How often each pair was taken by the input that runs, to 255.
std::array<std::atomic<std::uint8_t>, map_size> taken{};
/// For each pair, the powers of two of the counts that inputs have reached.
std::array<std::uint8_t, map_size> reached_counts{};
/// The caller before, hashed and halved so that an edge and its reverse fall apart.
std::atomic<std::uint32_t> previous{0};

} // namespace

// The engine's libraries call this at each edge in the fuzzer's build. Addresses count from the program's base, so
// that a run is repeated wherever the program loads.
extern "C" void __sanitizer_cov_trace_pc() {
    const auto offset = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)) -
                                                   reinterpret_cast<std::uintptr_t>(&__ImageBase));
    const std::uint32_t here = (offset * golden) >> (32 - map_bits);
    std::atomic<std::uint8_t>& cell = taken[here ^ previous.load(std::memory_order_relaxed)];
    const std::uint8_t count = cell.load(std::memory_order_relaxed);
    if (count != UINT8_MAX)
        cell.store(count + 1, std::memory_order_relaxed);
    previous.store(here >> 1, std::memory_order_relaxed);
}

namespace fuzz {

void edge_record::start() {
    for (auto& cell : taken)
        cell.store(0, std::memory_order_relaxed);
    previous.store(0, std::memory_order_relaxed);
}

bool edge_record::reached_more() {
    bool more = false;
    for (std::size_t at = 0; at < map_size; ++at) {
        const std::uint8_t count = taken[at].load(std::memory_order_relaxed);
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
    return more;
}

} // namespace fuzz
