#pragma once

#include "platform/slim_lock.h"
#include "view/data_request.h"

#include <atomic>
#include <mutex>

namespace net {

/// A body is cut once it has reached this many bytes, and its request then gets `body_cut_status`.
inline constexpr int max_body_size = 32 * 1024 * 1024;
inline constexpr DWORD body_cut_status = ERROR_NOT_ENOUGH_QUOTA;

/// One request and its response, over WinINet.
class http_exchange {
public:
    /// A background exchange may use the cache, and reads no body of a type that does not suit the request's kind.
    enum class mode { background, synchronous };

    http_exchange() = default;
    http_exchange(const http_exchange&) = delete;
    http_exchange& operator=(const http_exchange&) = delete;
    ~http_exchange() { abort(); }

    /// Replaces the request's data by the body, and sets its status. Blocks until the exchange has ended.
    void run(view::data_request& request, mode how);

    /// Makes `run` end as soon as Windows lets it, without a body. Safe on any thread.
    void abort();

private:
    bool hold(void*& slot, void* opened);
    void* send(view::data_request& request, tool::byte_range preset_body, mode how);
    void read_body(void* response, view::data_request& request);

    tool::slim_lock lock_; ///< For the two handles, which `abort` closes.
    void* connection_ = nullptr;
    void* request_ = nullptr;
    std::atomic<bool> aborted_ = false;
};

} // namespace net
