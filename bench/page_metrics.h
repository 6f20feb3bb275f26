#pragma once

#include <string>

/// The window in which documents are measured.
inline constexpr int bench_width = 800, bench_height = 600, resized_width = 700;

class engine;

/// Loads, paints and lets go a small document, so that what every first document pays once, such as the master style
/// sheet and the first fonts, is paid before anything is measured.
void warm_up(const engine& module);

/// Reports load, resize, repaint, update, memory and idle figures of the document at `path`.
void measure_page(const std::wstring& path, const std::string& name);

/// Reports the time from loading the DLL to the first paint of the document at `path`. Once per process.
void measure_startup(const std::wstring& path, const std::string& name);
