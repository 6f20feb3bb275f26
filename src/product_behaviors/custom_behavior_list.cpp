/*
 * Keeps named behaviours in one vector guarded by one lock. New entries go to the back and lookups
 * start there, which is what lets a later registration hide an earlier one.
 */
#include "product_behaviors/custom_behavior_list.h"

#include <algorithm>

namespace product {

custom_behavior_list& custom_behavior_list::instance() {
    struct filled_list : custom_behavior_list {
        // Runs inside the initialization of the static below, so the registration must use the
        // list it is given and must not call `instance()`, which would re-enter that
        // initialization.
        filled_list() { register_product_behaviors(*this); }
    };
    static filled_list list;
    return list;
}

void custom_behavior_list::push(std::string_view name, std::shared_ptr<custom_behavior> behavior) {
    const tool::critical_section_guard guard(lock_);
    entries_.push_back({std::string(name), std::move(behavior)});
}

void custom_behavior_list::remove(const custom_behavior& behavior) {
    const tool::critical_section_guard guard(lock_);
    // Matches by address and not by name, so every entry of this object goes, and an older entry
    // that it hid is found again.
    std::erase_if(entries_, [&](const entry& listed) { return listed.behavior.get() == &behavior; });
}

std::shared_ptr<custom_behavior> custom_behavior_list::find(std::string_view name) const {
    const tool::critical_section_guard guard(lock_);
    const auto found =
        std::find_if(entries_.rbegin(), entries_.rend(), [&](const entry& listed) { return listed.name == name; });
    // The pointer is copied while the lock is still held, so the caller's behaviour stays alive
    // even if another thread removes the entry right afterwards.
    return found != entries_.rend() ? found->behavior : nullptr;
}

} // namespace product
