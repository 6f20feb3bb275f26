#pragma once

#include "pelorid/shared_runtime.h"

#include "pelorid/window.h"

#include <functional>

namespace pelorid {

/// A window's worker thread, which the shared runtime starts with the first piece of work. While it runs it holds the
/// window, whose thread callback hears of its start and its end.
class CWorkerThread {
public:
    explicit CWorkerThread(IWindow& window);

    /// `work` receives the context. False when the thread takes no more work.
    bool Post(std::function<void(void* context)> work);

    void Stop() { shared_runtime.tmOwnerStop(owner_.get()); }
    bool Wait() { return shared_runtime.tmOwnerWait(owner_.get()); }
    bool IsCurrentThread() const { return shared_runtime.tmOwnerIsCurrentThread(owner_.get()); }

    void* GetContext() const { return shared_runtime.tmOwnerGetContext(owner_.get()); }
    bool SetContext(void* context) { return shared_runtime.tmOwnerSetContext(owner_.get(), context); }
    void* GetAppContext() const { return shared_runtime.tmOwnerGetAppContext(owner_.get()); }
    void SetAppContext(void* context) { shared_runtime.tmOwnerSetAppContext(owner_.get(), context); }
    void SetFlag(UINT flag) { shared_runtime.tmOwnerSetFlag(owner_.get(), flag); }

private:
    const RuntimePtr<runtime::ThreadOwner> owner_;
};

} // namespace pelorid
