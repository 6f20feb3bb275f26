#pragma once

#include "platform/slim_lock.h"
#include "view/host/host_view.h"

#include <mutex>
#include <unordered_map>

namespace view {

/// The view of every engine window, from the window's creation to its destruction. Safe on any thread; its lock is
/// never held while other code runs.
class hwnd_registry {
public:
    static hwnd_registry& instance();

    /// Null for a window that has no view.
    tool::handle<host_view> find_view(HWND window) const;
    void add(HWND window, host_view& view);
    void remove(HWND window);

private:
    mutable tool::slim_lock lock_;
    std::unordered_map<HWND, tool::handle<host_view>> views_;
};

} // namespace view
