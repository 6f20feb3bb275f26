#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

/// Milliseconds from the performance counter.
inline double now_milliseconds() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

/// The milliseconds that `work` takes.
template <class Work>
double time_of(Work&& work) {
    const double start = now_milliseconds();
    work();
    return now_milliseconds() - start;
}

/// The median of `runs` timings of `work`, after one that is not counted. `prepare` runs untimed before each.
template <class Prepare, class Work>
double median_time(int runs, Prepare&& prepare, Work&& work) {
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        prepare();
        const double time = time_of(work);
        if (run > 0)
            times.push_back(time);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
