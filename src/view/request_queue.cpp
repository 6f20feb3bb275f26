#include "view/request_queue.h"

namespace view {

void request_queue::start(data_request& request, document* counter) {
    const bool is_counted = request.kind >= data_kind::image && request.kind <= data_kind::script;
    if (!is_counted)
        counter = nullptr;
    if (!started_.try_emplace(&request, &request, counter).second || !counter)
        return;
    ++counter->pending_requests;
    if (request.kind == data_kind::style_sheet)
        ++counter->pending_sheets;
}

void request_queue::finish(data_request& request) {
    const std::lock_guard guard(finished_lock_);
    finished_.emplace_back(&request);
    has_finished_.notify_one();
}

tool::handle<data_request> request_queue::pop_finished() {
    const std::lock_guard guard(finished_lock_);
    if (finished_.empty())
        return {};
    tool::handle<data_request> oldest = std::move(finished_.front());
    finished_.pop_front();
    return oldest;
}

bool request_queue::wait_for_finished(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock guard(finished_lock_);
    return has_finished_.wait_until(guard, deadline, [this] { return !finished_.empty(); });
}

document* request_queue::counter_of(const data_request& request) const {
    const auto started = started_.find(&request);
    return started == started_.end() ? nullptr : started->second.counter.get();
}

tool::handle<document> request_queue::settle(data_request& request) {
    const auto started = started_.extract(&request);
    if (!started)
        return {};

    // A worker may hold the request a moment longer, and must not be the one who lets go of its elements.
    request.requesting_element = request.initiating_element = request.asker = nullptr;
    request.waiting_document = nullptr;
    request.on_arrival = nullptr;

    document* const counter = started.mapped().counter;
    if (!counter)
        return {};
    if (request.kind == data_kind::style_sheet)
        --counter->pending_sheets;
    if (--counter->pending_requests > 0)
        return {};
    return counter;
}

void request_queue::clear() {
    while (pop_finished()) {
    }
    while (!started_.empty()) {
        const tool::handle<data_request> dropped = started_.begin()->second.request;
        settle(*dropped);
    }
}

} // namespace view
