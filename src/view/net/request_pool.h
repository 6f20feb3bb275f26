#pragma once

#include "view/data_request.h"

#include <functional>
#include <memory>

namespace net {

/// The worker threads of one view, which perform its HTTP requests, the newest first; the origins that ask share the
/// workers, and one whose requests find every worker held by others is given one more, up to a few, the local origin
/// one of its own besides.
class request_pool {
public:
    /// Called on a worker thread, once for each request whose exchange has ended.
    using finished_callback = std::function<void(view::data_request&)>;

    explicit request_pool(finished_callback on_finished);
    request_pool(const request_pool&) = delete;
    request_pool& operator=(const request_pool&) = delete;

    /// Drops the requests that wait and cuts the running exchanges short. From then on no request is touched and the
    /// callback is not called, even by a worker that Windows keeps blocked for a while.
    ~request_pool();

    /// The caller keeps the request alive, and leaves it alone, until it has finished or the pool is gone.
    void queue(view::data_request& request);

    /// Ends the requests for which `which` answers true: those that wait finish at once without data, and the
    /// exchanges under way are cut short and finish so. `which` is asked on the calling thread, which is the one that
    /// queues.
    void cut_short(const std::function<bool(const view::data_request&)>& which);
    /// Ends, as `cut_short` does, only those of them that wait: the exchanges under way run on. A cut exchange may
    /// leave its connection held until a server that keeps sending lets go, so what is only no longer wanted is not
    /// cut so.
    void drop_waiting(const std::function<bool(const view::data_request&)>& which);

private:
    class workers;
    std::shared_ptr<workers> workers_;
};

/// Performs the exchange on the calling thread; true when the resource's bytes arrived, and not an error page.
bool request_http_sync(view::data_request& request);

} // namespace net
