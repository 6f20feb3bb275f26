#include "view/posted_events.h"

#include <functional>

namespace view {

std::size_t posted_events::key_hash::operator()(const key& of) const noexcept {
    const std::size_t heir = std::hash<const void*>()(of.heir), source = std::hash<const void*>()(of.source);
    return (heir * 31 + source) * 31 + of.command;
}

posted_events::key posted_events::key_of(const dom::behavior_event& event) {
    return {event.command, event.heir(), event.source.get()};
}

bool posted_events::push(dom::behavior_event event, bool coalesce) {
    std::deque<std::uint64_t>& serials = waiting_[key_of(event)];
    if (coalesce) {
        for (const std::uint64_t serial : serials) {
            if (events_[serial - first_serial_] == event)
                return false;
        }
    }
    serials.push_back(first_serial_ + events_.size());
    events_.push_back(std::move(event));
    return true;
}

dom::behavior_event posted_events::pop() {
    dom::behavior_event first = std::move(events_.front());
    events_.pop_front();
    if (const auto found = waiting_.find(key_of(first)); found != waiting_.end()) {
        found->second.pop_front();
        if (found->second.empty())
            waiting_.erase(found);
    }
    ++first_serial_;
    return first;
}

void posted_events::clear() {
    // The events go after the index, so that what their release sets going finds the queue consistent.
    const std::deque<dom::behavior_event> leaving = std::exchange(events_, {});
    waiting_.clear();
    first_serial_ += leaving.size();
}

} // namespace view
