#include "tool/small_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace tool {
namespace {

bool is_aligned(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

TEST(small_blocks, give_each_size_aligned_blocks_that_do_not_overlap) {
    const small_block_census before = count_small_blocks();
    std::vector<std::pair<std::uint8_t*, std::size_t>> blocks;
    for (const std::size_t size : {0, 1, 15, 16, 17, 100, 448, 511, 512, 513, 576, 1000, 1023, 1024})
        for (int copy = 0; copy < 40; ++copy)
            blocks.emplace_back(static_cast<std::uint8_t*>(allocate_small_block(size)), size);
    for (std::size_t at = 0; at < blocks.size(); ++at) {
        const auto [block, size] = blocks[at];
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(is_aligned(block)) << size;
        EXPECT_TRUE(is_small_block(block)) << size;
        std::memset(block, int(at), std::max<std::size_t>(size, 1));
    }
    EXPECT_EQ(count_small_blocks().live_blocks, before.live_blocks + blocks.size());
    for (std::size_t at = 0; at < blocks.size(); ++at) {
        const auto [block, size] = blocks[at];
        EXPECT_EQ(std::count(block, block + std::max<std::size_t>(size, 1), std::uint8_t(at)),
                  std::ptrdiff_t(std::max<std::size_t>(size, 1)))
            << "block " << at << " of " << size << " bytes was written by another";
    }
    for (const auto& [block, size] : blocks)
        free_small_block(block);
    EXPECT_EQ(count_small_blocks().live_blocks, before.live_blocks);
}

TEST(small_blocks, reuse_what_was_freed_and_leave_large_blocks_to_the_heap) {
    void* first = allocate_small_block(448);
    free_small_block(first);
    const std::size_t committed = count_small_blocks().committed_bytes;
    // A long run of blocks of one size, freed and taken again, commits nothing more.
    std::vector<void*> blocks;
    std::size_t after_first_round = 0;
    for (int round = 0; round < 3; ++round) {
        for (int at = 0; at < 1000; ++at)
            blocks.push_back(allocate_small_block(448));
        if (round == 0) {
            EXPECT_EQ(blocks.front(), first);
            after_first_round = count_small_blocks().committed_bytes;
        } else {
            EXPECT_EQ(count_small_blocks().committed_bytes, after_first_round);
        }
        for (void* block : blocks)
            free_small_block(block);
        blocks.clear();
    }
    EXPECT_GT(count_small_blocks().committed_bytes, committed);

    void* large = allocate_small_block(small_block_limit + 1);
    ASSERT_NE(large, nullptr);
    EXPECT_FALSE(is_small_block(large));
    std::memset(large, 7, small_block_limit + 1);
    free_small_block(large);
    free_small_block(nullptr);
}

TEST(small_blocks, serve_threads_that_free_each_others_blocks) {
    const small_block_census before = count_small_blocks();
    constexpr int threads = 4;
    constexpr int per_thread = 20000;
    std::vector<std::vector<void*>> made(threads);
    std::vector<std::thread> workers;
    for (int thread = 0; thread < threads; ++thread) {
        workers.emplace_back([&, thread] {
            for (int at = 0; at < per_thread; ++at) {
                const std::size_t size = 16 + std::size_t(at * 37 + thread * 11) % 1000;
                auto* block = static_cast<int*>(allocate_small_block(size));
                *block = thread;
                made[thread].push_back(block);
                // Some blocks live for a moment only, while the other threads go on.
                if (at % 2 == 1)
                    free_small_block(allocate_small_block(size));
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    workers.clear();
    std::set<void*> distinct;
    for (int thread = 0; thread < threads; ++thread)
        for (void* block : made[thread]) {
            EXPECT_EQ(*static_cast<int*>(block), thread);
            distinct.insert(block);
        }
    EXPECT_EQ(distinct.size(), std::size_t(threads * per_thread));
    for (int thread = 0; thread < threads; ++thread)
        workers.emplace_back([&, thread] {
            for (void* block : made[(thread + 1) % threads])
                free_small_block(block);
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(count_small_blocks().live_blocks, before.live_blocks);
}

// Last in this program: after the release, the pools are gone for good.
TEST(small_blocks, once_released_ignore_late_frees_and_serve_from_the_heap) {
    void* kept = allocate_small_block(64);
    ASSERT_TRUE(is_small_block(kept));
    release_small_blocks();
    EXPECT_EQ(count_small_blocks().committed_bytes, 0u);
    EXPECT_EQ(count_small_blocks().live_blocks, 0u);
    free_small_block(kept);
    void* late = allocate_small_block(64);
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(is_small_block(late));
    free_small_block(late);
    release_small_blocks();
}

} // namespace
} // namespace tool
