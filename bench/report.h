#pragma once

#include <cstdio>
#include <string>

/// Prints one line of results: "document<TAB>metric<TAB>value".
inline void report(const std::string& document, const char* metric, double value) {
    std::printf("%s\t%s\t%.2f\n", document.c_str(), metric, value);
    std::fflush(stdout);
}
