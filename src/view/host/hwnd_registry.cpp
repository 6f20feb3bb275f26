#include "view/host/hwnd_registry.h"

namespace view {

hwnd_registry& hwnd_registry::instance() {
    // Never destroyed: closing the views of windows that outlive the module would call into a host that is gone.
    static auto* const registry = new hwnd_registry;
    return *registry;
}

tool::handle<host_view> hwnd_registry::find_view(HWND window) const {
    const std::lock_guard locked(lock_);
    const auto found = views_.find(window);
    return found == views_.end() ? nullptr : found->second;
}

void hwnd_registry::add(HWND window, host_view& view) {
    const std::lock_guard locked(lock_);
    views_.try_emplace(window, &view);
}

void hwnd_registry::remove(HWND window) {
    decltype(views_)::node_type entry; // Released after the lock.
    const std::lock_guard locked(lock_);
    entry = views_.extract(window);
}

} // namespace view
