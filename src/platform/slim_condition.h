#pragma once

#include "platform/slim_lock.h"

#include <chrono>
#include <mutex>

namespace tool {

/// What threads wait for under a `slim_lock`: the system's condition variable, which holds no memory of its own.
class slim_condition {
public:
    constexpr slim_condition() noexcept = default;
    slim_condition(const slim_condition&) = delete;
    slim_condition& operator=(const slim_condition&) = delete;

    void notify_one() noexcept { WakeConditionVariable(&condition_); }
    void notify_all() noexcept { WakeAllConditionVariable(&condition_); }

    template <class Predicate>
    void wait(std::unique_lock<slim_lock>& locked, Predicate done) {
        while (!done())
            sleep(locked, INFINITE);
    }

    /// False when `done` still fails at the deadline.
    template <class Clock, class Duration, class Predicate>
    bool wait_until(std::unique_lock<slim_lock>& locked, const std::chrono::time_point<Clock, Duration>& deadline,
                    Predicate done) {
        while (!done()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return done();
            sleep(locked, static_cast<DWORD>(std::min<long long>(left, INFINITE - 1)));
        }
        return true;
    }

    template <class Rep, class Period, class Predicate>
    bool wait_for(std::unique_lock<slim_lock>& locked, const std::chrono::duration<Rep, Period>& patience,
                  Predicate done) {
        return wait_until(locked, std::chrono::steady_clock::now() + patience, std::move(done));
    }

private:
    void sleep(std::unique_lock<slim_lock>& locked, DWORD milliseconds) noexcept {
        SleepConditionVariableSRW(&condition_, &locked.mutex()->native(), milliseconds, 0);
    }

    CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
};

} // namespace tool
