#pragma once

#include <windows.h>

#include <functional>

namespace test {

/// Dispatches the thread's messages until `done`; false when ten seconds pass first.
inline bool pump_until(const std::function<bool()>& done) {
    const ULONGLONG deadline = GetTickCount64() + 10'000;
    while (!done()) {
        if (GetTickCount64() > deadline)
            return false;
        if (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
    return true;
}

/// Dispatches the thread's messages for `milliseconds`.
inline void pump_for(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    pump_until([&] { return GetTickCount64() > end; });
}

} // namespace test
