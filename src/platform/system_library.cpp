#include "platform/system_library.h"

#include <string_view>

namespace platform {

HMODULE system_library(const char* name) noexcept {
    const std::string_view file = name;
    wchar_t path[MAX_PATH];
    std::size_t length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + 1 + file.size() >= MAX_PATH)
        return nullptr;
    path[length++] = '\\';
    for (const char c : file)
        path[length++] = static_cast<unsigned char>(c);
    path[length] = 0;
    // The flag has the library's own imports looked for beside it, too.
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace platform
