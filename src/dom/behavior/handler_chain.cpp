#include "dom/behavior/handler_chain.h"

#include <algorithm>

namespace behavior {

bool handler_chain::contains(const event_handler& handler) const {
    return handlers_ && std::ranges::any_of(*handlers_, [&](const auto& linked) { return linked == &handler; });
}

event_handler* handler_chain::find(std::string_view name) const {
    event_handler* found = nullptr;
    const auto has_name = [&](event_handler& handler) { return (found = &handler)->name() == name; };
    return ask(has_name) ? found : nullptr;
}

void handler_chain::push_back(tool::handle<event_handler> handler) {
    insert(handlers_ ? handlers_->size() : 0, std::move(handler));
}

void handler_chain::push_front(tool::handle<event_handler> handler) {
    const bool yields = handler->attach_after_first() && first() && !first()->attach_after_first();
    insert(yields ? 1 : 0, std::move(handler));
}

void handler_chain::insert(std::size_t place, tool::handle<event_handler> handler) {
    handler_list changed = handlers_ ? *handlers_ : handler_list();
    changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(place), std::move(handler));
    handlers_ = std::make_shared<const handler_list>(std::move(changed));
}

bool handler_chain::remove(const event_handler& handler) {
    if (!contains(handler))
        return false;
    handler_list changed = *handlers_;
    std::erase_if(changed, [&](const auto& linked) { return linked == &handler; });
    handlers_ = changed.empty() ? nullptr : std::make_shared<const handler_list>(std::move(changed));
    return true;
}

} // namespace behavior
