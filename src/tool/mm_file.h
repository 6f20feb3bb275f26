#pragma once

#include "tool/array.h"

#include <cstdint>

namespace tool {

/// A whole file, mapped into memory for reading.
class mm_file {
public:
    mm_file() = default;
    mm_file(const mm_file&) = delete;
    mm_file& operator=(const mm_file&) = delete;
    ~mm_file() { close(); }

    /// Answers the first byte. Null, with the reason in `GetLastError`, for a file that cannot be opened, is empty, or
    /// has 4 GiB or more.
    const std::uint8_t* open(const char* path);
    const std::uint8_t* open(const wchar_t* path);
    void close() noexcept;

    /// Empty unless the file is open.
    byte_range bytes() const noexcept { return bytes_; }

private:
    const std::uint8_t* map(void* file);

    /// Stays open, so that nobody can write to the file meanwhile.
    void* file_ = nullptr;
    byte_range bytes_;
};

} // namespace tool
