#pragma once

#include <cstddef>

namespace tool {

/// Memory for the engine's small objects: elements, styles, strings, the runs and lines of text and the blocks of
/// arrays. Blocks of up to `small_block_limit` bytes come from pools of one size each, carved from one reserved
/// range of address space, so that neither a request nor a free walks a list of blocks of other sizes; larger blocks,
/// and every block once the range is spent, come from the run-time heap. Any thread may allocate and free.
///
/// Freed blocks stay in their pool for the next request of their size. `release_small_blocks`, when the module is
/// unloaded, gives the whole range back at once; what is freed after it is ignored, and what is asked for after it
/// comes from the heap.
inline constexpr std::size_t small_block_limit = 1024;

/// Null when neither the pools nor the heap can supply the block.
void* allocate_small_block(std::size_t size) noexcept;

/// Takes any block that `allocate_small_block` gave, and null.
void free_small_block(void* block) noexcept;

void release_small_blocks() noexcept;

/// The figures of the pools, for tests and measurement.
struct small_block_census {
    std::size_t live_blocks = 0;     ///< Given out from the pools and not yet freed.
    std::size_t committed_bytes = 0; ///< The part of the range that holds memory.
};
small_block_census count_small_blocks() noexcept;

/// Whether the block lies in the pools' range, rather than on the heap.
bool is_small_block(const void* block) noexcept;

} // namespace tool
