#pragma once

#include "platform/win32.h"

#include <atomic>

namespace tool {

/// For data held a few instructions at a time and rarely contended: waiting spins, and then yields. The system's slim
/// locks cost several times as much here, with a wake call on every release. Take it through a standard lock.
class spin_lock {
public:
    constexpr spin_lock() noexcept = default;
    spin_lock(const spin_lock&) = delete;
    spin_lock& operator=(const spin_lock&) = delete;

    void lock() noexcept {
        while (held_.exchange(true, std::memory_order_acquire)) {
            for (int spins = 0; held_.load(std::memory_order_relaxed); ++spins) {
                if (spins < spins_before_yield) {
                    YieldProcessor();
                } else {
                    SwitchToThread();
                    spins = 0;
                }
            }
        }
    }
    bool try_lock() noexcept {
        return !held_.load(std::memory_order_relaxed) && !held_.exchange(true, std::memory_order_acquire);
    }
    void unlock() noexcept { held_.store(false, std::memory_order_release); }

private:
    static constexpr int spins_before_yield = 64;

    std::atomic<bool> held_{false};
};

} // namespace tool
