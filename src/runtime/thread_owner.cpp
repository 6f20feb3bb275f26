#include "platform/critical_section.h"
#include "platform/kernel_handle.h"
#include "runtime/exports.h"
#include "runtime/out_of_memory.h"

#include <atomic>
#include <deque>
#include <memory>

namespace runtime {
namespace {

struct ItemDeleter {
    void operator()(auto* item) const { item->Destroy(); }
};
using OwnedWorkItem = std::unique_ptr<WorkItem, ItemDeleter>;
using OwnedThreadItem = std::unique_ptr<ThreadItem, ItemDeleter>;

/// One worker thread and its queue. The thread holds this object, so it may outlive its owner.
/// Items are destroyed outside the lock: they release objects that may call back into the owner.
class Worker {
public:
    /// Null when the thread cannot be started.
    static std::shared_ptr<Worker> Start(OwnedThreadItem companion) {
        auto worker = std::make_shared<Worker>();
        worker->companion_ = std::move(companion);
        worker->wake_.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
        auto reference = std::make_unique<std::shared_ptr<Worker>>(worker);
        if (worker->wake_)
            worker->thread_.reset(CreateThread(nullptr, 0, Main, reference.get(), 0, &worker->thread_id_));
        if (!worker->thread_)
            return nullptr;
        reference.release();
        return worker;
    }

    void Post(OwnedWorkItem& item, void* context) {
        const tool::critical_section_guard guard(lock_);
        Entry& entry = queue_.emplace_back();
        entry = {std::move(item), context};
        SetEvent(wake_.get());
    }

    void Stop() {
        stopping_ = true;
        SetEvent(wake_.get());
    }

    bool IsCurrentThread() const { return thread_id_ == GetCurrentThreadId(); }

    /// The item that is running may be inside SendMessage to a window of the waiting thread.
    bool Wait() const {
        const HANDLE thread = thread_.get();
        for (;;) {
            const DWORD reason = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE);
            if (reason != WAIT_OBJECT_0 + 1)
                return reason == WAIT_OBJECT_0;
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    }

private:
    struct Entry {
        OwnedWorkItem item;
        void* context = nullptr;
    };

    static DWORD WINAPI Main(void* reference) {
        const std::unique_ptr<std::shared_ptr<Worker>> worker(static_cast<std::shared_ptr<Worker>*>(reference));
        (*worker)->Run();
        return 0;
    }

    void Run() {
        const OwnedThreadItem companion = std::move(companion_);
        if (companion)
            companion->OnStart();
        while (!stopping_) {
            if (const Entry entry = TakeNext(); entry.item)
                entry.item->Run(entry.context);
            else
                WaitForSingleObject(wake_.get(), INFINITE);
        }
        while (TakeNext().item) {
        }
        if (companion)
            companion->OnStop();
    }

    Entry TakeNext() {
        const tool::critical_section_guard guard(lock_);
        if (queue_.empty())
            return {};
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        return entry;
    }

    tool::critical_section lock_;
    std::deque<Entry> queue_;
    std::atomic<bool> stopping_ = false;
    OwnedThreadItem companion_;
    tool::kernel_handle wake_;
    tool::kernel_handle thread_;
    DWORD thread_id_ = 0;
};

} // namespace

class ThreadOwner {
public:
    ThreadOwner(ThreadItemMaker maker, void* parameter) : maker_(maker), parameter_(parameter) {}
    ~ThreadOwner() { Stop(); }

    bool Post(OwnedWorkItem item) {
        const tool::critical_section_guard guard(lock_);
        if (!stopping_ && !worker_)
            worker_ = Worker::Start(OwnedThreadItem(maker_ ? maker_(parameter_) : nullptr));
        if (stopping_ || !worker_)
            return false;
        worker_->Post(item, context_);
        return true;
    }

    void Stop() {
        const tool::critical_section_guard guard(lock_);
        stopping_ = true;
        if (worker_)
            worker_->Stop();
    }

    bool Wait() {
        const std::shared_ptr<Worker> worker = CurrentWorker();
        if (worker && (worker->IsCurrentThread() || !worker->Wait()))
            return false;
        const tool::critical_section_guard guard(lock_);
        worker_.reset();
        stopping_ = false;
        return true;
    }

    std::shared_ptr<Worker> CurrentWorker() {
        const tool::critical_section_guard guard(lock_);
        return worker_;
    }

    void* GetContext() const { return context_; }

    bool SetContext(void* context) {
        const tool::critical_section_guard guard(lock_);
        if (!stopping_)
            context_ = context;
        return !stopping_;
    }

    std::atomic<void*> app_context = nullptr;
    std::atomic<UINT> flag = 0;

private:
    const ThreadItemMaker maker_;
    void* const parameter_;
    std::atomic<void*> context_ = nullptr;
    tool::critical_section lock_;
    std::shared_ptr<Worker> worker_;
    bool stopping_ = false;
};

ThreadOwner* tmOwnerCreate(ThreadItemMaker maker, void* parameter) {
    return new (std::nothrow) ThreadOwner(maker, parameter);
}

void tmOwnerDestroy(ThreadOwner* owner) {
    delete owner;
}

BOOL tmOwnerPost(ThreadOwner* owner, WorkItem* item) {
    return UnlessOutOfMemory([&] { return owner->Post(OwnedWorkItem(item)); });
}

void tmOwnerStop(ThreadOwner* owner) {
    owner->Stop();
}

BOOL tmOwnerWait(ThreadOwner* owner) {
    return owner->Wait();
}

BOOL tmOwnerIsCurrentThread(ThreadOwner* owner) {
    const std::shared_ptr<Worker> worker = owner->CurrentWorker();
    return worker && worker->IsCurrentThread();
}

void* tmOwnerGetContext(ThreadOwner* owner) {
    return owner->GetContext();
}

BOOL tmOwnerSetContext(ThreadOwner* owner, void* context) {
    return owner->SetContext(context);
}

void* tmOwnerGetAppContext(ThreadOwner* owner) {
    return owner->app_context;
}

void tmOwnerSetAppContext(ThreadOwner* owner, void* context) {
    owner->app_context = context;
}

UINT tmOwnerSetFlag(ThreadOwner* owner, UINT flag) {
    return owner->flag.exchange(flag);
}

} // namespace runtime
