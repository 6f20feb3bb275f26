#pragma once

#include <string>

/// Reports the time from a typed character to its paint, with the document at `path` in the rich-text editor and the
/// caret in its middle.
void measure_keystroke(const std::wstring& path, const std::string& name);
