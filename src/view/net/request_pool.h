#pragma once

#include "view/data_request.h"

#include <functional>
#include <memory>

namespace net {

/// The worker threads of one view, which perform its HTTP requests, the newest first.
class request_pool {
public:
    /// Called on a worker thread, once for each request whose exchange has ended.
    using finished_callback = std::function<void(view::data_request&)>;

    explicit request_pool(finished_callback on_finished);
    request_pool(const request_pool&) = delete;
    request_pool& operator=(const request_pool&) = delete;

    /// Drops the requests that wait, cuts the running exchanges short, and waits for the workers.
    ~request_pool();

    void queue(view::data_request& request);

private:
    class workers;
    std::unique_ptr<workers> workers_;
};

/// Performs the exchange on the calling thread; true when bytes arrived.
bool request_http_sync(view::data_request& request);

} // namespace net
