#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace test {

/// An HTTP server on a free port of the loopback interface. It answers one request on each connection.
class http_server {
public:
    /// What becomes of the connection once the reply's bytes are sent. `drip` sends them one at a time, a fifth of a
    /// second apart, and then spaces at that pace; `endless` follows them with their body, the part after the blank
    /// line, over and over as fast as the client reads. A connection that stalls, drips or streams stays open until the
    /// client or the server ends, or for half a minute.
    enum class ending { close, stall, reset, drip, endless };

    http_server();
    http_server(const http_server&) = delete;
    http_server& operator=(const http_server&) = delete;
    ~http_server();

    std::string url(std::string_view path) const;

    /// A complete response for a path, whatever the query. A path without one gets 404.
    void serve(const std::string& path, std::string_view type, std::string_view body, int status = 200);

    /// Any bytes for a path.
    void serve_raw(const std::string& path, std::string bytes, ending end);

    /// A body for a path made for each request from its query, the part after the '?' (empty without one).
    void serve_by_query(const std::string& path, std::string_view type,
                        std::function<std::string(std::string_view query)> body);

    /// The requests so far, each whole: its line, its headers and its body.
    std::vector<std::string> requests() const;

    /// The bytes that streams (`drip`, `endless`) have sent so far, together.
    std::size_t streamed_bytes() const { return streamed_.load(); }

private:
    struct reply {
        std::string bytes;
        ending end = ending::close;
        std::function<std::string(std::string_view query)> body; ///< When set, it makes the body of each response.
        std::string type;
    };

    void accept_connections();
    void answer(std::uintptr_t connection);
    void stream(std::uintptr_t connection, const reply& chosen);

    std::uintptr_t listener_;
    int port_ = 0;
    std::thread acceptor_;
    /// Each connection's thread, and whether it has answered, so that the threads that have are joined as the next
    /// connection comes and the server holds no handle of an ended thread.
    struct connection_thread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> answered = std::make_shared<std::atomic<bool>>(false);
    };
    std::vector<connection_thread> connections_;

    mutable std::mutex lock_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, reply> replies_;
    std::vector<std::string> requests_;
    std::atomic<std::size_t> streamed_ = 0;
};

} // namespace test
