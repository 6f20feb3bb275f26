#pragma once

#include <chrono>

#include "platform/slim_condition.h"
#include "view/data_request.h"
#include "view/document.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace view {

/// The requests of one view between their hand-over to a worker and their delivery. It keeps the documents' pending
/// counts: each request raises them once, and lowers them once whether it is delivered or dropped.
///
/// Workers call `finish`; all else belongs to the view's thread.
class request_queue {
public:
    /// `counter` is the document that waits for the request, or null.
    void start(data_request& request, document* counter);
    void finish(data_request& request);

    /// The request that finished first, or null.
    tool::handle<data_request> pop_finished();

    /// Blocks until a request has finished, or until `deadline`; false when the deadline came first.
    bool wait_for_finished(std::chrono::steady_clock::time_point deadline);

    /// The document that waits for the request, if one does.
    document* counter_of(const data_request& request) const;

    /// Ends the count of a request, and answers the document that it was the last one of, if any.
    tool::handle<document> settle(data_request& request);

    /// Drops every request. No worker may be running.
    void clear();

    bool is_idle() const { return started_.empty(); }

private:
    struct started_request {
        tool::handle<data_request> request;
        tool::handle<document> counter;
    };

    std::unordered_map<const data_request*, started_request> started_;

    tool::slim_lock finished_lock_;
    tool::slim_condition has_finished_;
    std::deque<tool::handle<data_request>> finished_;
};

} // namespace view
