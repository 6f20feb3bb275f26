#pragma once

#include <windows.h>

#include <map>
#include <ostream>
#include <string>

namespace test {

/// What a process holds that a module must give back: heap blocks, GDI objects, windows, threads, kernel handles,
/// and the memory committed outside the heaps, which is where a module's own pools lie.
struct process_census {
    long heap_blocks = 0;
    long gdi_objects = 0;
    long windows = 0;
    long threads = 0;
    /// Open kernel handles by the name of their type: "Thread", "Event", "Semaphore", ...
    std::map<std::wstring, long> handles;
    long committed_kb = 0; ///< Private, outside the process's heaps and this program's guarded blocks.

    static process_census take();

    bool operator==(const process_census&) const = default;
};

std::ostream& operator<<(std::ostream& out, const process_census& census);

/// The threads of the process; cheaper than a whole census.
long count_threads();

/// The number of rounds of a test, from an environment variable when it is set.
int rounds_from_environment(const char* name, int otherwise);

} // namespace test
