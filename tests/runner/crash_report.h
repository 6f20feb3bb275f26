#pragma once

#include <chrono>

namespace test {

/// From now on a crash, an abort or a missed deadline prints a backtrace and ends the program. The deadline applies
/// to the calling thread.
void install_crash_report();

/// The program counts as hung when this much time passes without another call.
void set_deadline(std::chrono::seconds from_now);

/// Ends the program with `reason` and the calling thread's backtrace.
[[noreturn]] void crash(const char* reason);

} // namespace test
