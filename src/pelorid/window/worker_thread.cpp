#include "pelorid/window/worker_thread.h"

#include "pelorid/failures.h"

#include "pelorid/helpers.h"

namespace pelorid {
namespace {

class CWorkItem final : public runtime::WorkItem {
public:
    explicit CWorkItem(std::function<void(void*)> work) : work_(std::move(work)) {}

    void Run(void* context) override {
        Guarded([&] {
            work_(context);
            return S_OK;
        });
    }
    void Destroy() override { delete this; }

private:
    const std::function<void(void*)> work_;
};

class CThreadItem final : public runtime::ThreadItem {
public:
    static ThreadItem* Make(void* window) {
        const auto make = [&] { return new CThreadItem(static_cast<IWindow*>(window)); };
        return GuardedOr<ThreadItem*>(nullptr, make, known_point::thread_item);
    }

    void OnStart() override { Tell(&IThreadCallback::OnThreadStart); }
    void OnStop() override { Tell(&IThreadCallback::OnThreadStop); }
    void Destroy() override { delete this; }

private:
    explicit CThreadItem(IWindow* window) : window_(window) {}

    void Tell(HRESULT (IThreadCallback::*notice)()) {
        Ref<IThreadCallback> callback;
        if (SUCCEEDED(window_->GetAsyncThreadCallback(callback.Put())))
            Guarded([&] { return std::invoke(notice, *callback); });
    }

    const Ref<IWindow> window_;
};

} // namespace

CWorkerThread::CWorkerThread(IWindow& window)
    : owner_(NotNull(shared_runtime.tmOwnerCreate(CThreadItem::Make, &window))) {
    SetFlag(TRUE);
}

bool CWorkerThread::Post(std::function<void(void*)> work) {
    return shared_runtime.tmOwnerPost(owner_.get(), new CWorkItem(std::move(work)));
}

} // namespace pelorid
