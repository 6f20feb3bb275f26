#pragma once

// Calls from other threads: the caller queues one on the window and waits until the window's thread has run it.

#include "pelorid/failures.h"
#include "pelorid/object_base.h"
#include "pelorid/shared_runtime.h"

#include <functional>
#include <vector>

namespace pelorid {

/// The answers of `NeedsMarshaling`, beside its failures.
inline constexpr HRESULT on_window_thread = 0;
inline constexpr HRESULT on_other_thread = 1;

/// One call. Its action refers to the caller's stack, so it runs only while the caller is waiting.
class CAsyncCall final : public CObject<IAsyncJob> {
public:
    CAsyncCall(IAsyncThreadCallback& executor, std::function<HRESULT()> action)
        : executor_(executor), action_(std::move(action)) {}

    HRESULT Execute() override;
    HRESULT Complete() override;
    HRESULT Run() override;
    HRESULT SetCookie(UINT cookie) override;

private:
    IAsyncThreadCallback& executor_; ///< Held by the waiting caller.
    const std::function<HRESULT()> action_;
    CEvent completion_;
    CLock lock_; ///< Guards the rest; held while the action runs.
    UINT cookie_ = 0;
    HRESULT result_ = E_UNEXPECTED;
    bool finished_ = false;
};

/// Sends `action` to the thread of `window` and answers its result.
HRESULT RunOnWindowThread(IObject* window, std::function<HRESULT()> action);

/// Runs `action` where `marshaling`, an answer of `NeedsMarshaling`, says that it must run.
template <class Action>
HRESULT RunWhereNeeded(HRESULT marshaling, IObject* window, Action&& action, SourcePoint point) {
    if (FAILED(marshaling))
        return marshaling;
    const auto guarded = [&] { return Guarded(action, point); };
    return marshaling == on_window_thread ? guarded() : RunOnWindowThread(window, std::ref(guarded));
}

/// The calls that wait for one window, and the stamp of the document for which they were made.
class CCallQueue {
public:
    /// Posted to the window for each queued call.
    static constexpr UINT wake_message = 0x674;

    /// Calls are accepted from `Open` to `Close`, which cancels those that wait.
    void Open(HWND window);
    void Close();

    HRESULT Push(IAsyncJob* job);
    /// Executes the waiting calls, oldest first.
    void RunQueuedCalls();
    /// Completes the waiting calls without executing them.
    void Cancel();

    UINT Cookie() const { return cookie_; }
    /// Calls that were queued for the previous document will be refused.
    void BeginDocument() { ++cookie_; }

private:
    std::vector<Ref<IAsyncJob>> TakeAll();

    CLock lock_;
    std::vector<Ref<IAsyncJob>> jobs_;
    std::atomic<HWND> window_ = nullptr; ///< Changed under the lock.
    std::atomic<UINT> cookie_ = 0;
};

} // namespace pelorid
