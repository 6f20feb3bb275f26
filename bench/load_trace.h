#pragma once

#include <string>

/// Prints, for the last of several loads and a resize after it, of the document at `path` (4, or BENCH_TRACE_RUNS),
/// each message that the Pelorid window received during it: when it came after the load began, how deep it was sent
/// inside another, and how long the window took to answer it, in milliseconds. Not a figure of the benchmark: a way to
/// see where a load goes.
void measure_trace(const std::wstring& path, const std::string& name);
