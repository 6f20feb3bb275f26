#pragma once

#include <string>

/// A document whose scripts keep the window busy, left to run for a while: how much the process grows meanwhile, how
/// often the page's timer ticks, and how long a click on the page waits to be heard.
void measure_busy(const std::wstring& path, const std::string& name);
