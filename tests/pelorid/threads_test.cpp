/*
 * Checks two ways for work to cross threads: CCallQueue brings calls to the thread that owns a
 * window, and CWorkerThread runs posted work on a thread of its own. Executor puts a queue behind
 * IAsyncThreadCallback, so that RunOnWindowThread on another thread pushes a job and waits for its
 * result. The test's thread owns the window and has to run, cancel or close the queue before it
 * reads the future, or both threads would wait for each other.
 */
#include "pelorid/layer.h"
#include "pelorid/window/window_object.h"

#include <future>

namespace pelorid {
namespace {

/// A call queue on a plain window of this thread.
class Executor final : public CObject<IAsyncThreadCallback> {
public:
    Executor() { queue.Open(window); }
    ~Executor() override { DestroyWindow(window); }

    HRESULT ExecuteAsync(IAsyncJob* job) override { return queue.Push(job); }
    HRESULT PreTranslateMessage(const MSG*) override { return S_FALSE; }
    HRESULT QueryCookie(UINT* out) override { return *out = queue.Cookie(), S_OK; }

    /// Has another thread make a call, and returns when that is queued.
    std::future<HRESULT> Call(std::function<HRESULT()> action) {
        auto result = std::async(std::launch::async, RunOnWindowThread, this, action);
        MSG message;
        // Blocks until the push has posted its wake message. This fixes the order: two Calls in a
        // row are queued in that order, although each starts on a thread of its own.
        GetMessageW(&message, window, CCallQueue::wake_message, CCallQueue::wake_message);
        return result;
    }

    const HWND window = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    CCallQueue queue;
};

using calls = test::layer;

TEST_F(calls, run_in_order_on_the_windows_thread) {
    const Ref<Executor> executor(new Executor);
    const DWORD thread = GetCurrentThreadId();
    HRESULT serial = 0;
    // The results 1 and 2 prove both the order and the thread; a call run elsewhere would give
    // E_FAIL.
    const auto number = [&] { return GetCurrentThreadId() == thread ? ++serial : E_FAIL; };
    auto first = executor->Call(number), second = executor->Call(number);
    executor->queue.RunQueuedCalls();
    EXPECT_EQ(first.get(), 1);
    EXPECT_EQ(second.get(), 2);
}

TEST_F(calls, that_cannot_run_still_return) {
    const Ref<Executor> executor(new Executor);
    const auto never = [] { return ADD_FAILURE(), S_OK; };

    auto stale = executor->Call(never);
    // A new document makes the calls queued before it stale: the run below finishes them with
    // E_FAIL without running their action.
    executor->queue.BeginDocument();
    executor->queue.RunQueuedCalls();
    EXPECT_EQ(stale.get(), E_FAIL);

    auto cancelled = executor->Call(never);
    // Cancel releases the waiting caller by itself; no run of the queue is needed.
    executor->queue.Cancel();
    EXPECT_EQ(cancelled.get(), E_UNEXPECTED);

    // The queue is closed from inside one of its own calls. That call still delivers its result,
    // while the one behind it is turned away.
    auto closing = executor->Call([&] { return executor->queue.Close(), S_OK; });
    auto behind_it = executor->Call(never);
    executor->queue.RunQueuedCalls();
    EXPECT_EQ(closing.get(), S_OK);
    EXPECT_EQ(behind_it.get(), E_UNEXPECTED);
    EXPECT_EQ(RunOnWindowThread(executor.Get(), never), E_UNEXPECTED);

    executor->queue.Open(executor->window);
    // The queue is open again but its window is gone, so the call must fail at once instead of
    // waiting for a run that cannot come.
    DestroyWindow(executor->window);
    EXPECT_EQ(RunOnWindowThread(executor.Get(), never), HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE));
}

using worker = test::layer;

struct ThreadLog final : Counted<IThreadCallback> {
    HRESULT QueryInterface(const GUID&, void**) override { return object_result::no_interface; }
    HRESULT OnThreadStart() override { return text += "start ", S_OK; }
    HRESULT OnThreadStop() override { return text += "stop", S_OK; }

    std::string text;
};

TEST_F(worker, drops_waiting_work_at_a_stop_and_never_waits_for_itself) {
    const Ref<ThreadLog> log(new ThreadLog);
    const Ref<IWindow> window(new CPeloridWindowImpl);
    window->SetAsyncCallback(log.Get());
    CWorkerThread thread(*window);
    thread.SetContext(log.Get());

    // The two promises fix the order: running tells that the first job has begun, and stopped
    // holds it there until the stop and the refused calls are over.
    std::promise<void> running, stopped;
    thread.Post([&](void* context) {
        running.set_value();
        stopped.get_future().wait();
        // Wait on the worker itself must return false at once, since a thread that waited for its
        // own end would never finish.
        static_cast<ThreadLog*>(context)->text += thread.IsCurrentThread() && !thread.Wait() ? "work " : "? ";
    });
    thread.Post([&](void*) { log->text += "dropped "; });
    running.get_future().wait();
    thread.Stop();
    EXPECT_FALSE(thread.Post([&](void*) { log->text += "refused "; }));
    // The context cannot change while the thread may still use it; after Wait it can.
    EXPECT_FALSE(thread.SetContext(nullptr));
    stopped.set_value();

    EXPECT_TRUE(thread.Wait());
    // The log is written on the worker, so it is read only after Wait has seen that thread end.
    EXPECT_EQ(log->text, "start work stop");
    EXPECT_TRUE(thread.SetContext(nullptr));
}

} // namespace
} // namespace pelorid
