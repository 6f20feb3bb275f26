#pragma once

#include "platform/win32.h"

namespace tool {

/// A lock that its holder may take again. Take it through a `critical_section_guard` or a standard lock.
class critical_section {
public:
    critical_section() noexcept { InitializeCriticalSection(&section_); }
    critical_section(const critical_section&) = delete;
    critical_section& operator=(const critical_section&) = delete;
    ~critical_section() { DeleteCriticalSection(&section_); }

    void lock() noexcept { EnterCriticalSection(&section_); }
    bool try_lock() noexcept { return TryEnterCriticalSection(&section_) != FALSE; }
    void unlock() noexcept { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

class [[nodiscard]] critical_section_guard {
public:
    explicit critical_section_guard(critical_section& section) noexcept : section_(section) { section_.lock(); }
    critical_section_guard(const critical_section_guard&) = delete;
    critical_section_guard& operator=(const critical_section_guard&) = delete;
    ~critical_section_guard() { section_.unlock(); }

private:
    critical_section& section_;
};

} // namespace tool
