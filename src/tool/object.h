#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>

namespace tool {

/// The base of everything that is shared by counting references. A new object has count 0; its first holder adds the
/// first reference. The count is atomic, so holders may live on different threads.
class object {
public:
    object() = default;
    /// A copy is a new object: nobody holds it yet.
    object(const object&) noexcept {}
    object& operator=(const object&) noexcept { return *this; }
    virtual ~object() = default;

    void add_ref() const noexcept { count_.fetch_add(1, std::memory_order_relaxed); }

    /// Adds a reference unless the count is already 0, when the object is new or being finalised; answers whether it
    /// did.
    bool try_add_ref() const noexcept {
        int count = count_.load(std::memory_order_relaxed);
        while (count > 0) {
            if (count_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
                return true;
        }
        return false;
    }

    /// Drops one reference and answers the new count. At 0 the object is finalised.
    int release() const noexcept {
        const int count = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (count == 0)
            const_cast<object*>(this)->finalize();
        return count;
    }

    int ref_count() const noexcept { return count_.load(std::memory_order_acquire); }

protected:
    /// Deletes the object. A class whose objects live for the whole process overrides this to do nothing.
    virtual void finalize() noexcept;

private:
    mutable std::atomic<int> count_ = 0;
};

/// A counted pointer: null, or the owner of one reference to a `T`. It converts to and from `T*`, and compares as one.
/// `T` has to be complete where a handle is copied, assigned or destroyed, not where it is declared or read.
template <class T>
class handle {
public:
    constexpr handle() noexcept = default;
    constexpr handle(std::nullptr_t) noexcept {}
    handle(T* target) noexcept : target_(target) {
        if (target_)
            target_->add_ref();
    }
    handle(const handle& other) noexcept : handle(other.target_) {}
    handle(handle&& other) noexcept : target_(std::exchange(other.target_, nullptr)) {}
    template <class U>
    requires std::convertible_to<U*, T*> handle(const handle<U>& other)
    noexcept : handle(other.get()) {}
    ~handle() { release(); }

    /// The new reference is taken before the old one goes, so `node = node->next` is safe.
    handle& operator=(handle other) noexcept {
        swap(other);
        return *this;
    }

    /// Lets go of the object, if any. The handle is already null when the object's destructor runs.
    void release() noexcept {
        if (T* target = std::exchange(target_, nullptr))
            target->release();
    }

    void swap(handle& other) noexcept { std::swap(target_, other.target_); }

    T* get() const noexcept { return target_; }
    operator T*() const noexcept { return target_; }
    T* operator->() const noexcept { return target_; }
    T& operator*() const noexcept { return *target_; }

private:
    T* target_ = nullptr;
};

template <class T, class... Arguments>
handle<T> make_handle(Arguments&&... arguments) {
    return handle<T>(new T(std::forward<Arguments>(arguments)...));
}

} // namespace tool

template <class T>
struct std::hash<tool::handle<T>> {
    std::size_t operator()(const tool::handle<T>& held) const noexcept { return std::hash<T*>()(held.get()); }
};
