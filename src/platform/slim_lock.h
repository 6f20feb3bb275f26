#pragma once

#include "platform/win32.h"

namespace tool {

/// A lock that its holder may not take again, and that holds no memory of its own: the run-time's mutex keeps a block
/// from its first use which its trivial destructor never frees, so that each lock that goes leaves that block behind.
/// Take it through a standard lock.
class slim_lock {
public:
    constexpr slim_lock() noexcept = default;
    slim_lock(const slim_lock&) = delete;
    slim_lock& operator=(const slim_lock&) = delete;

    void lock() noexcept { AcquireSRWLockExclusive(&lock_); }
    bool try_lock() noexcept { return TryAcquireSRWLockExclusive(&lock_) != FALSE; }
    void unlock() noexcept { ReleaseSRWLockExclusive(&lock_); }

    SRWLOCK& native() noexcept { return lock_; }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
};

} // namespace tool
