#pragma once

#include "platform/slim_lock.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace tool {

// The language's thread-local variables are kept by the run-time in blocks that are freed only when their thread ends
// and is told of it, which never happens to threads that outlive the module; so the module keeps its per-thread values
// in the system's own slots, which it gives back when it is unloaded.

/// A value for each thread: `T` is copied bit for bit, fits in a pointer and starts as zero bits on every thread.
template <class T>
class thread_slot {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(void*));

public:
    constexpr thread_slot() noexcept = default;
    thread_slot(const thread_slot&) = delete;
    thread_slot& operator=(const thread_slot&) = delete;
    ~thread_slot() {
        if (const DWORD index = index_.load(); index != TLS_OUT_OF_INDEXES)
            TlsFree(index);
    }

    /// Leaves the thread's last error as it was, which the system's read of a slot clears: a window procedure that
    /// reads one must not change what the host's own code reads of it afterwards.
    T get() const noexcept {
        const DWORD last_error = GetLastError();
        const void* const bits = TlsGetValue(index());
        SetLastError(last_error);
        T value;
        std::memcpy(static_cast<void*>(&value), &bits, sizeof(T));
        return value;
    }
    void set(T value) noexcept {
        void* bits = nullptr;
        std::memcpy(&bits, &value, sizeof(T));
        TlsSetValue(index(), bits);
    }
    /// Stores `value` and answers the one before.
    T exchange(T value) noexcept {
        const T before = get();
        set(value);
        return before;
    }

    operator T() const noexcept { return get(); }
    thread_slot& operator=(T value) noexcept {
        set(value);
        return *this;
    }
    T operator->() const noexcept requires std::is_pointer_v<T> { return get(); }
    thread_slot& operator++() noexcept requires std::is_integral_v<T> {
        set(get() + 1);
        return *this;
    }
    thread_slot& operator--() noexcept requires std::is_integral_v<T> {
        set(get() - 1);
        return *this;
    }

private:
    /// The slot is taken on first use, so that a slot that is a static of another unit is ready whatever the order.
    DWORD index() const noexcept {
        DWORD index = index_.load(std::memory_order_acquire);
        if (index != TLS_OUT_OF_INDEXES)
            return index;
        const DWORD taken = TlsAlloc();
        if (index_.compare_exchange_strong(index, taken, std::memory_order_acq_rel))
            return taken;
        TlsFree(taken);
        return index;
    }

    mutable std::atomic<DWORD> index_{TLS_OUT_OF_INDEXES};
};

/// An object for each thread, made at the thread's first use. All of them are destroyed with this, when the module is
/// unloaded, since a thread that ends is not told to the module.
template <class T>
class thread_object {
public:
    constexpr thread_object() noexcept = default;
    thread_object(const thread_object&) = delete;
    thread_object& operator=(const thread_object&) = delete;

    T& get() {
        if (T* const own = slot_.get())
            return *own;
        auto made = std::make_unique<T>();
        T* const own = made.get();
        {
            const std::scoped_lock guard(lock_);
            made_.push_back(std::move(made));
        }
        slot_.set(own);
        return *own;
    }
    T* operator->() { return &get(); }

private:
    thread_slot<T*> slot_;
    slim_lock lock_;
    std::vector<std::unique_ptr<T>> made_;
};

} // namespace tool
