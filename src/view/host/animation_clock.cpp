/*
 * Delivers one animation tick to a window, by a multimedia timer that fires on its own thread or
 * by a window timer that runs through the message queue. Both end in the same posted message. Each
 * schedule begins with a stop, so at most one timer is pending. A stop does not withdraw a tick
 * message that is already in the queue.
 */
#include "view/host/animation_clock.h"

#include "view/host/window_messages.h"

#include <mmsystem.h>

#include <algorithm>
#include <utility>

namespace view {
namespace {

void CALLBACK post_tick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    // A full queue takes no posted message, but still a sent one.
    const auto window = reinterpret_cast<HWND>(user);
    if (!PostMessageA(window, animation_tick_message, 0, 0))
        SendNotifyMessageA(window, animation_tick_message, 0, 0);
}

/// Above the element timers' ids, below those of the mouse.
constexpr UINT_PTR queue_turn_timer = 0xFFFFFFAC;

// A window timer repeats until it is killed, so this makes it a one-shot. The clock's record of
// the window stays set until stop.
void CALLBACK post_tick_after_queue(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    PostMessageA(window, animation_tick_message, 0, 0);
}

} // namespace

unsigned animation_clock::now() {
    return timeGetTime();
}

bool animation_clock::schedule(HWND window, unsigned milliseconds, bool after_queue) {
    stop();
    if (after_queue) {
        if (SetTimer(window, queue_turn_timer, std::max<unsigned>(milliseconds, USER_TIMER_MINIMUM),
                     post_tick_after_queue))
            queued_for_ = window;
        return is_running();
    }
    TIMECAPS limits{};
    if (timeGetDevCaps(&limits, sizeof limits) != MMSYSERR_NOERROR)
        return false;
    const UINT resolution = std::max(limits.wPeriodMin, 1u);
    // The lower bound is applied last: with a wPeriodMin of 1, a request of 0 ms becomes 1.
    const UINT delay = std::max(std::min(milliseconds, limits.wPeriodMax), resolution);
    // TIME_KILL_SYNCHRONOUS keeps the callback from running once timeKillEvent has returned.
    timer_ = timeSetEvent(delay, resolution, post_tick, reinterpret_cast<DWORD_PTR>(window),
                          TIME_ONESHOT | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS);
    return is_running();
}

void animation_clock::stop() {
    if (const UINT timer = std::exchange(timer_, 0))
        timeKillEvent(timer);
    if (const HWND window = std::exchange(queued_for_, nullptr))
        KillTimer(window, queue_turn_timer);
}

} // namespace view
