#pragma once

#include <string>

/// Prints, for the last of several loads of the document at `path` (4, or BENCH_TRACE_RUNS) and a resize after it, each
/// message that the Pelorid window received: when it came after the load or resize began, how deep it was sent inside
/// another, and how long the window took to answer it, in milliseconds; then the messages sent to any window of the
/// thread in one more load, counted by a hook. Not a figure of the benchmark: a way to see where a load goes.
void measure_trace(const std::wstring& path, const std::string& name);

/// Prints what the system takes to show a vertical scroll bar on a plain window of the benchmark's size, whose own
/// procedure does next to nothing, and to draw its frame again with the bar and without it: the floor under the cost
/// of a document's bar. The path is not read.
void measure_plain_bar(const std::wstring& path, const std::string& name);
