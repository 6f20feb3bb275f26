#pragma once

#include "platform/slim_lock.h"
#include "view/data_request.h"

#include <wininet.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace net {

/// A body is cut once it has reached this many bytes, and its request then gets `body_cut_status`. One that passes the
/// request's `most_bytes` is dropped whole, and its request gets the same status.
inline constexpr int max_body_size = 32 * 1024 * 1024;
inline constexpr DWORD body_cut_status = ERROR_NOT_ENOUGH_QUOTA;

/// Redirects beyond this many fail the request with `redirect_failed_status`, as does one to a scheme other than HTTP.
inline constexpr int max_redirects = 10;
inline constexpr DWORD redirect_failed_status = ERROR_HTTP_REDIRECT_FAILED;

/// The time-outs of every exchange, from the connection time-out of the engine options: connecting, waiting for the
/// first byte of the answer, and reading the whole of it. An exchange that outlasts them fails with
/// ERROR_INTERNET_TIMEOUT.
struct time_limits {
    std::chrono::milliseconds connect, first_byte, body;

    static time_limits current();
    std::chrono::milliseconds whole() const { return connect + first_byte + body; }
};

/// What goes on the wire, without the elements and views of the request: a thread that performs an exchange must never
/// be the last to hold them.
tool::handle<view::data_request> working_copy(const view::data_request& request);

/// One request and its response, over WinINet.
///
/// WinINet goes on reading an answer that arrives slowly enough, whatever its handles' time-outs, and closing them
/// does not end a call that is under way. So the exchange runs on a thread of its own, and the caller waits for it no
/// longer than the time limits: one that outlasts them, or is aborted, is left to end by itself, and its request fails.
/// The thread of one that ends has ended too by the time `run` returns. A server keeps only a few threads of exchanges
/// left so at a time: while it has that many, its next exchanges wait, within their own limits, for one of them to end,
/// and an abort ends that wait too; those of other servers never wait for it.
class http_exchange {
public:
    /// A background exchange may use the cache, and reads no body of a type that does not suit the request's kind.
    enum class mode { background, synchronous };

    http_exchange() = default;
    http_exchange(const http_exchange&) = delete;
    http_exchange& operator=(const http_exchange&) = delete;
    ~http_exchange() { abort(); }

    /// Replaces the request's data by the body, and sets its status. Blocks until the exchange has ended, failed or
    /// run out of time.
    void run(view::data_request& request, mode how);

    /// Makes `run` end at once, without a body. Safe on any thread.
    void abort();

    /// Called on an exchange's thread with the handle that it is about to hand to a call that waits for the network,
    /// so that a test may abort the exchange there. Null outside tests.
    static inline void (*before_waiting_call)(HINTERNET handle) = nullptr;

private:
    class wire;

    tool::slim_lock lock_;
    std::shared_ptr<wire> wire_; ///< The exchange under way, if any.
    bool aborted_ = false;
};

} // namespace net
