#pragma once

#include <windows.h>

#include <map>
#include <ostream>
#include <string>

namespace test {

/// What a process holds that a module must give back: heap blocks, GDI objects, windows and threads.
struct process_census {
    long heap_blocks = 0;
    long gdi_objects = 0;
    long windows = 0;
    long threads = 0;
    /// Open kernel handles by the name of their type: "Thread", "Event", "Semaphore", ...
    std::map<std::wstring, long> handles;

    static process_census take();

    bool operator==(const process_census&) const = default;
};

std::ostream& operator<<(std::ostream& out, const process_census& census);

/// The number of rounds of a test, from an environment variable when it is set.
int rounds_from_environment(const char* name, int otherwise);

} // namespace test
