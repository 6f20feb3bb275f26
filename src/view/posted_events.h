#pragma once

#include "view/events.h"

#include <cstdint>
#include <deque>
#include <unordered_map>

namespace view {

/// The behaviour events that wait to be delivered, first in, first out. An event that is posted to be coalesced with
/// an equal one still waiting is found among those of its element and code alone, so that a page that posts one for
/// each of many elements does not search all the others each time.
class posted_events {
public:
    bool empty() const { return events_.empty(); }
    std::size_t size() const { return events_.size(); }

    /// False, and nothing queued, when `coalesce` and an equal event still waits.
    bool push(dom::behavior_event event, bool coalesce);

    /// The first event, which leaves the queue.
    dom::behavior_event pop();

    void clear();

private:
    struct key {
        std::uint32_t command;
        const dom::element* heir;
        const dom::element* source;
        friend bool operator==(const key&, const key&) = default;
    };
    struct key_hash {
        std::size_t operator()(const key& of) const noexcept;
    };
    static key key_of(const dom::behavior_event& event);

    std::deque<dom::behavior_event> events_;
    /// For each element and code, the serial numbers of its events in the queue, oldest first.
    std::unordered_map<key, std::deque<std::uint64_t>, key_hash> waiting_;
    /// The serial number of the first event in the queue.
    std::uint64_t first_serial_ = 0;
};

} // namespace view
