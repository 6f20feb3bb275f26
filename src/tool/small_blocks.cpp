#include "tool/small_blocks.h"

#include "platform/spin_lock.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace tool {
namespace {

/// The pools take the range a span at a time; a span serves one size alone.
constexpr std::size_t span_bytes = 64 * 1024;

/// Address space only: memory is committed a span at a time. A smaller range is tried when the first cannot be had.
constexpr std::size_t range_sizes[] = {std::size_t{16} << 30, std::size_t{1} << 30, std::size_t{128} << 20};
constexpr std::size_t most_spans = range_sizes[0] / span_bytes;

/// Sizes step by 16 bytes up to 512 and by 64 from there to the limit. Every size is a multiple of 16, so that each
/// block is aligned as `operator new` promises.
constexpr int fine_classes = 32;
constexpr std::size_t fine_step = 16;
constexpr std::size_t coarse_step = 64;
constexpr std::size_t fine_limit = fine_classes * fine_step;
constexpr int class_count = fine_classes + int((small_block_limit - fine_limit) / coarse_step);

constexpr std::size_t block_size(int size_class) {
    return size_class < fine_classes ? fine_step * std::size_t(size_class + 1)
                                     : fine_limit + coarse_step * std::size_t(size_class - fine_classes + 1);
}

constexpr int size_class_of(std::size_t size) {
    if (size <= fine_step)
        return 0;
    if (size <= fine_limit)
        return int((size + fine_step - 1) / fine_step) - 1;
    return fine_classes + int((size - fine_limit + coarse_step - 1) / coarse_step) - 1;
}

static_assert(block_size(class_count - 1) == small_block_limit);
static_assert(size_class_of(small_block_limit) == class_count - 1);
static_assert(size_class_of(fine_limit + 1) == fine_classes && size_class_of(fine_limit) == fine_classes - 1);

struct free_block {
    free_block* next;
};

/// The blocks of one size: those freed, then the untouched rest of the newest span.
struct size_pool {
    spin_lock lock;
    free_block* freed = nullptr;
    char* fresh = nullptr;
    char* fresh_end = nullptr;
    std::size_t live = 0;
};

constinit size_pool pools[class_count];

/// The range is reserved on the first request. Its base and size are written once, before any block of it is given
/// out, and stay known after it is released, so that late frees of its blocks can be told apart and ignored.
constinit spin_lock range_lock;
constinit std::atomic<char*> range_base{nullptr};
constinit std::atomic<std::size_t> range_bytes{0};
constinit std::atomic<bool> range_released{false};
constinit bool range_tried = false;
constinit char* next_span = nullptr;
constinit std::size_t committed = 0;

/// The size class of each span plus one; 0 for a span not yet taken.
constinit std::uint8_t span_classes[most_spans] = {};

/// Commits one more span for `size_class`; null when the range is spent or the memory cannot be had.
char* take_span(int size_class) {
    range_lock.lock();
    char* span = nullptr;
    if (!range_tried) {
        range_tried = true;
        for (const std::size_t bytes : range_sizes) {
            if (void* base = VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS)) {
                next_span = static_cast<char*>(base);
                range_bytes.store(bytes, std::memory_order_relaxed);
                range_base.store(next_span, std::memory_order_release);
                break;
            }
        }
    }
    char* const base = range_base.load(std::memory_order_relaxed);
    if (base && !range_released.load(std::memory_order_relaxed) &&
        next_span < base + range_bytes.load(std::memory_order_relaxed) &&
        VirtualAlloc(next_span, span_bytes, MEM_COMMIT, PAGE_READWRITE)) {
        span = next_span;
        span_classes[std::size_t(span - base) / span_bytes] = std::uint8_t(size_class + 1);
        next_span += span_bytes;
        committed += span_bytes;
    }
    range_lock.unlock();
    return span;
}

void* take_from_pool(int size_class) {
    size_pool& pool = pools[size_class];
    const std::size_t size = block_size(size_class);
    pool.lock.lock();
    void* block = nullptr;
    if (pool.freed) {
        block = pool.freed;
        pool.freed = pool.freed->next;
    } else {
        if (std::size_t(pool.fresh_end - pool.fresh) < size) {
            if (char* span = take_span(size_class)) {
                pool.fresh = span;
                pool.fresh_end = span + span_bytes;
            }
        }
        if (std::size_t(pool.fresh_end - pool.fresh) >= size) {
            block = pool.fresh;
            pool.fresh += size;
        }
    }
    pool.live += block != nullptr;
    pool.lock.unlock();
    return block;
}

/// The block's offset in the range, or -1 when it lies outside.
std::ptrdiff_t offset_in_range(const void* block) {
    const char* const base = range_base.load(std::memory_order_acquire);
    const char* const at = static_cast<const char*>(block);
    if (!base || at < base || at >= base + range_bytes.load(std::memory_order_relaxed))
        return -1;
    return at - base;
}

} // namespace

void* allocate_small_block(std::size_t size) noexcept {
    if (size <= small_block_limit && !range_released.load(std::memory_order_relaxed)) {
        if (void* block = take_from_pool(size_class_of(size)))
            return block;
    }
    return std::malloc(size ? size : 1);
}

void free_small_block(void* block) noexcept {
    if (!block)
        return;
    const std::ptrdiff_t offset = offset_in_range(block);
    if (offset < 0) {
        std::free(block);
        return;
    }
    if (range_released.load(std::memory_order_relaxed))
        return;
    size_pool& pool = pools[span_classes[std::size_t(offset) / span_bytes] - 1];
    pool.lock.lock();
    auto* freed = static_cast<free_block*>(block);
    freed->next = pool.freed;
    pool.freed = freed;
    --pool.live;
    pool.lock.unlock();
}

void release_small_blocks() noexcept {
    range_lock.lock();
    char* const base = range_base.load(std::memory_order_relaxed);
    const bool release = base && !range_released.load(std::memory_order_relaxed);
    if (release) {
        range_released.store(true);
        VirtualFree(base, 0, MEM_RELEASE);
        committed = 0;
    }
    range_lock.unlock();
    // A pool's lock is never taken while the range's is held by the same thread the other way round.
    for (size_pool& pool : release ? std::span(pools) : std::span<size_pool>()) {
        pool.lock.lock();
        pool.freed = nullptr;
        pool.fresh = pool.fresh_end = nullptr;
        pool.live = 0;
        pool.lock.unlock();
    }
}

small_block_census count_small_blocks() noexcept {
    small_block_census census;
    for (size_pool& pool : pools) {
        pool.lock.lock();
        census.live_blocks += pool.live;
        pool.lock.unlock();
    }
    range_lock.lock();
    census.committed_bytes = committed;
    range_lock.unlock();
    return census;
}

bool is_small_block(const void* block) noexcept {
    return offset_in_range(block) >= 0;
}

} // namespace tool
