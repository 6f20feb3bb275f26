#pragma once

// The shared runtime's functions, and owners for the things that they make.

#include "runtime/exports.h"

#include <memory>
#include <mutex>
#include <new>

namespace pelorid {

struct RuntimeFunctions {
#define PELORID_FUNCTION_POINTER(ordinal, name) decltype(&runtime::name) name = nullptr;
    RUNTIME_EXPORTS(PELORID_FUNCTION_POINTER)
#undef PELORID_FUNCTION_POINTER
};

/// Filled by `BindSharedRuntime` before any object exists. Static objects cannot use it while they are constructed.
inline constinit RuntimeFunctions shared_runtime;

/// Loads the runtime, from the folder that the isolation configuration names or else from the folder of `module`, and
/// binds all its functions. It stays loaded, since hosts may keep its strings after this module has gone.
bool BindSharedRuntime(HMODULE module);

/// A re-entrant lock.
class CLock {
public:
    CLock() { shared_runtime.tmLockConstruct(&lock_); }
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;
    ~CLock() { shared_runtime.tmLockDestroy(&lock_); }

    void lock() { shared_runtime.tmLockTake(&lock_); }
    void unlock() { shared_runtime.tmLockRelease(&lock_); }

private:
    runtime::Lock lock_;
};

using CLockGuard = std::lock_guard<CLock>;

/// A manual-reset event.
class CEvent {
public:
    CEvent() = default;
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;
    ~CEvent() { shared_runtime.tmEventDestroy(&event_); }

    /// Creates the event, or resets it.
    bool Prepare() { return shared_runtime.tmEventPrepare(&event_); }
    bool Set() { return shared_runtime.tmEventSet(&event_); }
    bool Wait() { return shared_runtime.tmEventWait(&event_, INFINITE); }

private:
    runtime::Event event_{};
};

struct RuntimeDeleter {
    void operator()(runtime::ByteBuffer* buffer) const { shared_runtime.tmBufferDestroy(buffer); }
    void operator()(runtime::ThreadOwner* owner) const { shared_runtime.tmOwnerDestroy(owner); }
};

template <class T>
using RuntimePtr = std::unique_ptr<T, RuntimeDeleter>;

/// What the runtime made; it answers null where C++ would throw.
template <class T>
T* NotNull(T* made) {
    if (!made)
        throw std::bad_alloc();
    return made;
}

/// The base of objects that live in the runtime's memory.
struct CRuntimeAllocated {
    static void* operator new(std::size_t size) { return NotNull(shared_runtime.tmAllocate(size)); }
    static void operator delete(void* block) { shared_runtime.tmFree(block); }
};

} // namespace pelorid
