/*
 * Finds, links and unlinks handlers by changing a copy of the current vector and installing it as
 * a new list, so that a walk in `ask` can see by comparing list pointers that something changed,
 * and only then pays for `contains`.
 */
#include "dom/behavior/handler_chain.h"

#include <algorithm>

namespace behavior {

bool handler_chain::contains(const event_handler& handler) const {
    return handlers_ && std::ranges::any_of(handlers_->items, [&](const auto& linked) { return linked == &handler; });
}

event_handler* handler_chain::find(std::string_view name) const {
    event_handler* found = nullptr;
    // `found` is set for each handler asked, so after a failed search it holds the last one and
    // must not be returned.
    const auto has_name = [&](event_handler& handler) { return (found = &handler)->name() == name; };
    return ask(has_name) ? found : nullptr;
}

void handler_chain::push_back(tool::handle<event_handler> handler) {
    insert(handlers_ ? handlers_->items.size() : 0, std::move(handler));
}

void handler_chain::push_front(tool::handle<event_handler> handler) {
    const bool yields = handler->attach_after_first() && first() && !first()->attach_after_first();
    insert(yields ? 1 : 0, std::move(handler));
}

void handler_chain::insert(std::size_t place, tool::handle<event_handler> handler) {
    handler_vector changed = handlers_ ? handlers_->items : handler_vector();
    changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(place), std::move(handler));
    handlers_ = new handler_list(std::move(changed));
}

bool handler_chain::remove(const event_handler& handler) {
    if (!contains(handler))
        return false;
    handler_vector changed = handlers_->items;
    std::erase_if(changed, [&](const auto& linked) { return linked == &handler; });
    // Null rather than an empty list, because `empty` tests only the pointer and `first` takes the
    // front item unchecked.
    handlers_ = changed.empty() ? nullptr : new handler_list(std::move(changed));
    return true;
}

} // namespace behavior
