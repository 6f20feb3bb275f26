#include "pelorid/window/async_call.h"

namespace pelorid {

HRESULT CAsyncCall::Run() {
    if (!completion_.Prepare())
        return Fail(E_FAIL);
    if (const HRESULT result = executor_.ExecuteAsync(this); FAILED(result))
        return Fail(result);
    if (!completion_.Wait())
        TraceError();
    const CLockGuard guard(lock_);
    finished_ = true;
    return result_;
}

HRESULT CAsyncCall::Execute() {
    const CLockGuard guard(lock_);
    if (std::exchange(finished_, true))
        return E_UNEXPECTED;
    UINT current = 0;
    executor_.QueryCookie(&current);
    result_ = current == cookie_ ? action_() : Fail(E_FAIL, known_point::call_for_old_document);
    return completion_.Set() ? result_ : Fail(E_FAIL, known_point::call_not_signalled);
}

HRESULT CAsyncCall::Complete() {
    const CLockGuard guard(lock_);
    finished_ = true;
    completion_.Set();
    return S_OK;
}

HRESULT CAsyncCall::SetCookie(UINT cookie) {
    const CLockGuard guard(lock_);
    cookie_ = cookie;
    return S_OK;
}

HRESULT RunOnWindowThread(IObject* window, std::function<HRESULT()> action) {
    const Ref<IAsyncThreadCallback> executor = Query<IAsyncThreadCallback>(window);
    if (!executor)
        return Fail(E_NOINTERFACE, known_point::call_without_executor);
    const Ref<IAsyncJob> call(new (std::nothrow) CAsyncCall(*executor, std::move(action)));
    return call ? call->Run() : E_OUTOFMEMORY;
}

void CCallQueue::Open(HWND window) {
    const CLockGuard guard(lock_);
    window_ = window;
}

void CCallQueue::Close() {
    Open(nullptr);
    Cancel();
}

HRESULT CCallQueue::Push(IAsyncJob* job) {
    const CLockGuard guard(lock_);
    if (!window_)
        return Fail(E_UNEXPECTED, known_point::queue_without_window);
    if (!job)
        return Fail(E_UNEXPECTED, known_point::queue_without_job);
    const auto append = [&] {
        job->SetCookie(cookie_);
        jobs_.emplace_back(job);
        if (PostMessageW(window_, wake_message, 0, 0))
            return S_OK;
        const HRESULT failure = FailWithLastError();
        jobs_.pop_back();
        return failure;
    };
    return Guarded(append, known_point::queue_call);
}

void CCallQueue::RunQueuedCalls() {
    for (const Ref<IAsyncJob>& job : TakeAll()) {
        // An earlier call may have destroyed the window.
        if (window_)
            job->Execute();
        else
            job->Complete();
    }
}

void CCallQueue::Cancel() {
    for (const Ref<IAsyncJob>& job : TakeAll())
        job->Complete();
}

std::vector<Ref<IAsyncJob>> CCallQueue::TakeAll() {
    const CLockGuard guard(lock_);
    return std::exchange(jobs_, {});
}

} // namespace pelorid
