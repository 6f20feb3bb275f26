// The module's own `operator new` and `operator delete`: every C++ allocation of the engine takes its small blocks
// from the pools of one size, which the heap of the system cannot match for the many records of a long document.

#include "tool/small_blocks.h"

#include <cstdlib>
#include <new>

namespace {

void release_pools() {
    tool::release_small_blocks();
}

/// Runs before every other static constructor of the module, so that the pools are given back after the last static
/// destructor, which may still read what they hold; and, like those destructors, only when the module is unloaded while
/// the process goes on.
__attribute__((constructor(101))) void release_pools_last() {
    std::atexit(release_pools);
}

void* allocate(std::size_t size) {
    for (;;) {
        if (void* block = tool::allocate_small_block(size))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept {
    tool::free_small_block(block);
}
void operator delete[](void* block) noexcept {
    tool::free_small_block(block);
}
void operator delete(void* block, std::size_t) noexcept {
    tool::free_small_block(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    tool::free_small_block(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    tool::free_small_block(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    tool::free_small_block(block);
}
