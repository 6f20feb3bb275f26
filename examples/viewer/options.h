#pragma once

#include <string>
#include <vector>

struct Options {
    std::wstring document; ///< A path or a URL.
    int width = 800;
    int height = 600;
    std::wstring screenshot; ///< Where to write a PNG, if anywhere.
    std::wstring boxes;      ///< The selector whose boxes to print, if any.

    /// The program writes something and exits, in place of showing a window.
    bool IsBatch() const { return !screenshot.empty() || !boxes.empty(); }
};

/// `arguments` are those after the program's name. Throws `Failure`.
Options ParseOptions(const std::vector<std::wstring>& arguments);
