#pragma once

#include "platform/win32.h"

namespace view {

/// A one-shot multimedia timer that posts `animation_tick_message` to a window. The timer's thread touches nothing
/// else, and never waits for the window, so no tick is lost to a busy one.
class animation_clock {
public:
    animation_clock() = default;
    animation_clock(const animation_clock&) = delete;
    animation_clock& operator=(const animation_clock&) = delete;
    ~animation_clock() { stop(); }

    /// In milliseconds.
    static unsigned now();

    /// Replaces the pending tick. The delay is kept within what the timer can do. False when there is no timer. With
    /// `after_queue`, the tick comes only once the thread's queue has delivered the input, paints and timer ticks
    /// that wait in it, which a window's timer does, since the system gives a thread its timers' messages last.
    bool schedule(HWND window, unsigned milliseconds, bool after_queue = false);
    void stop();

    /// From `schedule` to `stop`, whether or not the tick has been posted.
    bool is_running() const { return timer_ != 0 || queued_for_; }

private:
    UINT timer_ = 0;
    HWND queued_for_ = nullptr; ///< The window whose timer waits for its queue's turn.
};

} // namespace view
