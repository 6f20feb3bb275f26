#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

/// Runs the tests of this program that `test` names, disabled ones among them, in a process of their own that writes
/// where this one does, with the environment variables given set for it; answers its exit code, or nothing when it
/// could not start or did not end within `patience`, when it is ended.
std::optional<DWORD> run_test_alone(const std::string& test,
                                    const std::vector<std::pair<std::string, std::string>>& environment,
                                    DWORD patience);

/// The number of rounds of a test, from an environment variable when it is set.
int rounds_from_environment(const char* name, int otherwise);

} // namespace test
