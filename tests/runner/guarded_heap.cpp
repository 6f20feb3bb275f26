/*
 * Replaces the program's operator new and delete with a heap that catches misuse. A small block
 * ends where its own page ends, before an unmapped one, so that running far enough past it faults
 * at once. Other blocks come from malloc, and damage to them shows in their fill bytes, when they
 * are freed or when they leave the quarantine. Both kinds carry a header in front, which release()
 * checks along with the tail.
 */
#include "runner/guarded_heap.h"

#include "platform/win32.h"
#include "runner/crash_report.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace test {
namespace {

constexpr std::size_t page_size = 4096;
constexpr std::size_t alignment = 16;
constexpr std::size_t slot_size = 2 * page_size; // A page for the block and the unmapped one after it.
constexpr std::size_t slot_count = 1 << 16;
constexpr std::size_t most_mapped_slots = 16'000; // The kernel limits a process's mappings.
constexpr long allowance_per_test = 10'000;
constexpr std::size_t quarantine_length = 1 << 14;
constexpr std::size_t largest_quarantined = 1 << 14;

constexpr unsigned char fresh_byte = 0xCD, tail_byte = 0xFD, freed_byte = 0xDD;
constexpr std::uint64_t live_mark = 0x4B434F4C42564C21;

/// Stands right before each block.
struct alignas(alignment) header {
    std::size_t size;
    // Is live_mark until release() sets it to 0.
    std::uint64_t mark;
};

std::atomic<std::size_t> live_blocks;
/// The blocks of the ordinary heap that this program holds, live or held back.
std::atomic<std::size_t> ordinary_blocks;
// Falls with each guarded block, and freeing gives nothing back. It starts at zero, so all blocks
// are ordinary until the first renewal.
std::atomic<long> allowance;

// Needs no constructor, so it works for static objects that allocate before main(). It is not
// recursive: nothing may use new or delete while holding it.
SRWLOCK heap_lock = SRWLOCK_INIT;

struct heap_guard {
    heap_guard() { AcquireSRWLockExclusive(&heap_lock); }
    ~heap_guard() { ReleaseSRWLockExclusive(&heap_lock); }
};

// Slots are handed out round-robin, so that a freed one stays unmapped for as long as possible.
std::atomic<char*> arena;
bool slot_in_use[slot_count];
std::size_t next_slot, mapped_slots;

header* quarantine[quarantine_length];
std::size_t next_in_quarantine;

std::size_t padded(std::size_t size) {
    // Rounds up: 20 gives 32, 32 stays 32 and 0 stays 0.
    return (size + alignment - 1) / alignment * alignment;
}

bool all_bytes_are(const void* start, std::size_t count, unsigned char byte) {
    const auto* bytes = static_cast<const unsigned char*>(start);
    // Compares the bytes with themselves moved by one: if the first is right and each equals the
    // next, all are.
    return count == 0 || (bytes[0] == byte && std::memcmp(bytes, bytes + 1, count - 1) == 0);
}

bool is_guarded(const void* block) {
    const auto start = reinterpret_cast<std::uintptr_t>(arena.load());
    // For a block below the arena the unsigned difference wraps to a huge number, so one
    // comparison covers both ends.
    return start != 0 && reinterpret_cast<std::uintptr_t>(block) - start < slot_count * slot_size;
}

std::size_t tail_size(const header* block) {
    // A guarded block of 20 bytes has 12 tail bytes, up to the page's end; an ordinary one has 28,
    // since allocate() asks malloc for 16 more.
    return padded(block->size) - block->size + (is_guarded(block) ? 0 : alignment);
}

void* map_guarded(std::size_t size) {
    // The size includes header and padding. Null sends the caller to malloc.
    if (size > page_size || allowance <= 0)
        return nullptr;
    const heap_guard guard;
    if (!arena)
        arena = static_cast<char*>(VirtualAlloc(nullptr, slot_count * slot_size, MEM_RESERVE, PAGE_NOACCESS));
    if (!arena || mapped_slots == most_mapped_slots)
        return nullptr;
    // Ends because the check above leaves far more slots than can be in use.
    do
        next_slot = (next_slot + 1) % slot_count;
    while (slot_in_use[next_slot]);
    char* page = arena + next_slot * slot_size;
    if (!VirtualAlloc(page, page_size, MEM_COMMIT, PAGE_READWRITE))
        return nullptr;
    slot_in_use[next_slot] = true;
    ++mapped_slots;
    --allowance;
    // 48 bytes start at offset 4048 and end with the page.
    return page + page_size - size;
}

void unmap_guarded(header* block) {
    const heap_guard guard;
    const std::size_t slot = (reinterpret_cast<char*>(block) - arena) / slot_size;
    // The addresses stay reserved, so a late access faults until the slot is handed out again.
    VirtualFree(arena + slot * slot_size, page_size, MEM_DECOMMIT);
    slot_in_use[slot] = false;
    --mapped_slots;
}

void hold_back(header* block) {
    std::memset(block + 1, freed_byte, block->size);
    if (block->size <= largest_quarantined) {
        const heap_guard guard;
        // Gives back the block freed 16384 places earlier, or null while the ring is first
        // filling. Blocks too large for the ring go straight on to free().
        std::swap(block, quarantine[next_in_quarantine++ % quarantine_length]);
    }
    if (block && !all_bytes_are(block + 1, block->size, freed_byte))
        crash("a heap block was written after it was freed");
    if (block)
        --ordinary_blocks;
    std::free(block);
}

void* allocate(std::size_t size) {
    // Keeps the sums below from wrapping.
    if (size > PTRDIFF_MAX)
        return nullptr;
    const std::size_t whole = sizeof(header) + padded(size);
    void* memory = map_guarded(whole);
    if (!memory) {
        if (!(memory = std::malloc(whole + alignment)))
            return nullptr;
        ++ordinary_blocks;
    }
    auto* block = new (memory) header{size, live_mark};
    auto* bytes = reinterpret_cast<char*>(block + 1);
    std::memset(bytes, fresh_byte, std::min(size, largest_quarantined));
    std::memset(bytes + size, tail_byte, tail_size(block));
    ++live_blocks;
    return bytes;
}

void release(void* bytes) {
    if (!bytes)
        return;
    header* block = static_cast<header*>(bytes) - 1;
    // The mark is cleared at once, so a second delete finds 0 while the block is in quarantine.
    // For a guarded block whose page is gone, the read itself faults.
    if (std::exchange(block->mark, 0) != live_mark)
        crash("a heap block was freed twice, or never allocated");
    if (!all_bytes_are(static_cast<char*>(bytes) + block->size, tail_size(block), tail_byte))
        crash("a heap block was written past its end");
    --live_blocks;
    if (is_guarded(block))
        unmap_guarded(block);
    else
        hold_back(block);
}

} // namespace

std::size_t live_heap_blocks() {
    return live_blocks;
}

std::size_t ordinary_heap_blocks() {
    return ordinary_blocks;
}

void renew_guard_allowance() {
    allowance = allowance_per_test;
}

} // namespace test

// The library's array and non-throwing forms call these.

void* operator new(std::size_t size) {
    if (void* bytes = test::allocate(size))
        return bytes;
    throw std::bad_alloc();
}

void operator delete(void* bytes) noexcept {
    test::release(bytes);
}

void operator delete(void* bytes, std::size_t) noexcept {
    test::release(bytes);
}
