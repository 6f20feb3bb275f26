#pragma once

#include <cstddef>

// The test programs' `operator new`. A small block ends at an unmapped page and is unmapped when it is freed, so that
// an overrun or a use after free faults on the spot. Large blocks, and all blocks once the allowance is used up, come
// from the ordinary heap with a checked tail, and are poisoned and held back for a while when they are freed.

namespace test {

/// The number of blocks that have been allocated and not freed.
std::size_t live_heap_blocks();

/// The blocks of the ordinary heap that `operator new` holds, live or held back after they were freed. A count of the
/// process's heap blocks less these is what the rest of the program holds.
std::size_t ordinary_heap_blocks();

/// Gives the next test its allowance of guarded blocks. Each costs two system calls, so a test that has used up its
/// allowance goes on with the ordinary heap.
void renew_guard_allowance();

} // namespace test
