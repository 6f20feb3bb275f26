#pragma once

#include "pelorid/object_base.h"
#include "platform/critical_section.h"
#include "platform/thread_slot.h"

#include <map>

namespace pelorid {

/// Finds the `Object` that a window belongs to. It holds no references: windows, and the engine's callbacks, know their
/// object by window handle only, so an object can go at any time, on any thread, and leave nothing pointing at it.
template <class Object>
class CWindowTable {
public:
    /// While this lives, the thread's next unknown window that is looked up with `Adopt` goes to `object`.
    class Creation {
    public:
        explicit Creation(Object& object) : outer_(being_created_.exchange(&object)) {}
        Creation(const Creation&) = delete;
        Creation& operator=(const Creation&) = delete;
        ~Creation() { being_created_ = outer_; }

    private:
        Object* const outer_;
    };

    static Ref<Object> Find(HWND window) {
        const tool::critical_section_guard guard(lock_);
        Ref<Object> object;
        const auto found = objects_.find(window);
        if (found != objects_.end() && found->second && found->second->TryAddReference())
            *object.Put() = found->second;
        return object;
    }

    /// Gives a new window to the object that is creating one; null when there is none or the window is not new.
    static Ref<Object> Adopt(HWND window) {
        const tool::critical_section_guard guard(lock_);
        if (!being_created_ || !objects_.emplace(window, being_created_).second)
            return nullptr;
        return being_created_.exchange(nullptr);
    }

    /// The window is gone.
    static void Remove(HWND window) {
        const tool::critical_section_guard guard(lock_);
        objects_.erase(window);
    }

    /// The object is going; its windows stay known, so that no other object adopts them.
    static void Disown(const Object& object) {
        const tool::critical_section_guard guard(lock_);
        for (auto& [window, owner] : objects_) {
            if (owner == &object)
                owner = nullptr;
        }
    }

private:
    static inline tool::critical_section lock_;
    static inline std::map<HWND, Object*> objects_;
    static inline constinit tool::thread_slot<Object*> being_created_;
};

} // namespace pelorid
