#pragma once

#include "view/events.h"

#include <cstdint>
#include <deque>
#include <unordered_map>

namespace view {

/// The behaviour events that wait to be delivered, first in, first out. An event that is posted to be coalesced with
/// an equal one still waiting is looked for among those of its element and code alone, so that a page that posts one
/// for each of many elements does not search all the others each time.
class posted_events {
public:
    bool empty() const { return events_.empty(); }
    std::size_t size() const { return events_.size(); }

    /// False, and nothing queued, when `coalesce` and an event that comes to the same still waits; that one then
    /// keeps the least powers of both posters, and the lesser depth. `depth` counts the posted events whose
    /// deliveries, one within another, led to this one: 0 for one that nothing posted set going.
    bool push(dom::behavior_event event, bool coalesce, std::uint32_t depth = 0);

    /// The serial number of the first event, or of the next one posted when none waits; they count from 1.
    std::uint64_t first_serial() const { return first_serial_; }
    /// The serial number that the next event posted takes.
    std::uint64_t next_serial() const { return first_serial_ + events_.size(); }

    /// The depth of the first event.
    std::uint32_t first_depth() const { return events_.front().depth; }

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

    /// The serial numbers of the first and the last waiting events of one key.
    struct chain {
        std::uint64_t first;
        std::uint64_t last;
    };
    struct waiting_event {
        dom::behavior_event event;
        /// The serial number of the next waiting event of the same key; 0 for none.
        std::uint64_t next = 0;
        std::uint32_t depth = 0;
    };
    waiting_event& at(std::uint64_t serial) { return events_[serial - first_serial_]; }

    std::deque<waiting_event> events_;
    std::unordered_map<key, chain, key_hash> chains_;
    /// The serial number of the first event in the queue; they count from 1.
    std::uint64_t first_serial_ = 1;
};

} // namespace view
