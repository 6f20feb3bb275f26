#pragma once

// The module's count of live objects, which `GetObjectCount` answers: a host may unload the module once it is 0, so
// every object that a caller outside the module can hold counts in it until its last code has run.

#include <atomic>
#include <optional>

namespace api {

/// Counts once among the module's live objects while it lives. Objects that a caller can hold take it as their first
/// base, so that the count falls only after their other bases and members are gone; a copy is an object of its own.
class live_object {
public:
    live_object() noexcept { ++count_; }
    live_object(const live_object&) noexcept { ++count_; }
    live_object& operator=(const live_object&) noexcept { return *this; }
    ~live_object() { --count_; }

    static long count() noexcept { return count_; }

private:
    static inline constinit std::atomic<long> count_ = 0;
};

/// Counts once among the module's live objects from `hand_out` on, until it is destroyed: for a kind of engine object
/// of which only some are handed to a caller outside the module.
class live_once_handed_out {
public:
    live_once_handed_out() noexcept = default;
    live_once_handed_out(const live_once_handed_out&) = delete;
    live_once_handed_out& operator=(const live_once_handed_out&) = delete;

    void hand_out() noexcept {
        if (!counted_)
            counted_.emplace();
    }

private:
    std::optional<live_object> counted_;
};

} // namespace api
