#include "view/posted_events.h"

#include <algorithm>
#include <functional>

namespace view {

std::size_t posted_events::key_hash::operator()(const key& of) const noexcept {
    const std::size_t heir = std::hash<const void*>()(of.heir), source = std::hash<const void*>()(of.source);
    return (heir * 31 + source) * 31 + of.command;
}

posted_events::key posted_events::key_of(const dom::behavior_event& event) {
    return {event.command, event.heir(), event.source.get()};
}

bool posted_events::push(dom::behavior_event event, bool coalesce, std::uint32_t depth) {
    const std::uint64_t serial = first_serial_ + events_.size();
    const auto [found, is_new] = chains_.try_emplace(key_of(event), chain{serial, serial});
    if (!is_new) {
        chain& same = found->second;
        if (coalesce) {
            for (std::uint64_t waiting = same.first; waiting != 0; waiting = at(waiting).next) {
                // The one that waits is delivered for both, with the least powers of their posters.
                if (waiting_event& queued = at(waiting); queued.event.same_post(event)) {
                    queued.event.poster = actor::least(queued.event.poster, event.poster);
                    queued.depth = std::min(queued.depth, depth);
                    return false;
                }
            }
        }
        at(same.last).next = serial;
        same.last = serial;
    }
    events_.push_back({std::move(event), 0, depth});
    return true;
}

dom::behavior_event posted_events::pop() {
    waiting_event first = std::move(events_.front());
    events_.pop_front();
    ++first_serial_;
    if (const auto found = chains_.find(key_of(first.event)); found != chains_.end()) {
        if (first.next == 0)
            chains_.erase(found);
        else
            found->second.first = first.next;
    }
    return std::move(first.event);
}

void posted_events::clear() {
    // The events go after the chains, so that what their release sets going finds the queue consistent.
    const std::deque<waiting_event> leaving = std::exchange(events_, {});
    chains_.clear();
    first_serial_ += leaving.size();
}

} // namespace view
