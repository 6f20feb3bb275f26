#include "tool/mm_file.h"

#include "platform/kernel_handle.h"

#include <string>

namespace tool {

namespace {

/// The full name of the file that `path` names from the current folder, or `path` itself when it names none.
template <class Char, class Resolver>
std::basic_string<Char> full_path(Resolver resolve, const Char* path) {
    std::basic_string<Char> full(MAX_PATH, Char{});
    for (;;) {
        const DWORD length = resolve(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return path;
        const bool fits = length < full.size();
        full.resize(length);
        if (fits)
            return full;
    }
}

/// A file is opened by its full name, which the system reads no further than its end. (A relative name of one
/// character has been read past its terminator.)
template <class Char, class Resolver, class Opener>
HANDLE open_for_reading(Resolver resolve, Opener create_file, const Char* path) {
    return create_file(full_path(resolve, path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

const std::uint8_t* mm_file::open(const char* path) {
    close();
    return map(open_for_reading(GetFullPathNameA, CreateFileA, path));
}

const std::uint8_t* mm_file::open(const wchar_t* path) {
    close();
    return map(open_for_reading(GetFullPathNameW, CreateFileW, path));
}

const std::uint8_t* mm_file::map(void* opened) {
    if (opened == INVALID_HANDLE_VALUE)
        return nullptr;
    kernel_handle file(opened);

    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size))
        return nullptr;
    if (size.HighPart != 0) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        return nullptr;
    }

    // A view keeps its mapping alive.
    const kernel_handle mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    const void* view = mapping ? MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (!view)
        return nullptr;
    file_ = file.release();
    bytes_ = {static_cast<const std::uint8_t*>(view), size.LowPart};
    return bytes_.data();
}

void mm_file::close() noexcept {
    if (const kernel_handle file{std::exchange(file_, nullptr)})
        UnmapViewOfFile(std::exchange(bytes_, {}).data());
}

} // namespace tool
