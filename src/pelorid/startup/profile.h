#pragma once

#include <string>
#include <string_view>

namespace pelorid {

/// The value of `key` in `section` of an initialisation file; `fallback` when there is none or it is empty. The file
/// is UTF-16 with a byte-order mark, or 8-bit text, and its lines end with CR LF. Names compare without case.
std::wstring ReadProfileString(std::wstring_view section, std::wstring_view key, std::wstring_view fallback,
                               const wchar_t* path);

} // namespace pelorid
