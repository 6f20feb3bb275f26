/*
 * Answers HTTP requests on the loopback interface from stored or computed replies, with one thread
 * that accepts and one for each connection. A connection's thread reads a request, records it and
 * copies the reply for its path under `lock_`, then sends without the lock. `connections_` has no
 * lock: the accepting thread alone uses it until the destructor has joined that thread. Stopping
 * sets `stopped_`, which ends the waits of replies that stall or stream.
 */
#include "runner/http_server.h"

#include <winsock2.h>

#include <chrono>
#include <stdexcept>

namespace test {
namespace {

/// However a reply misbehaves, its connection ends after this, so that a client that waits for it ends as well.
constexpr std::chrono::seconds longest_hold{30};

std::string response(int status, std::string_view type, std::string_view body) {
    return "HTTP/1.0 " + std::to_string(status) + " Status\r\nContent-Type: " + std::string(type) +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nCache-Control: no-store\r\n\r\n" +
           std::string(body);
}

// Whole means that the blank line has come and as many bytes after it as the length field gives.
// With the blank line at 40 and a length of 5, that takes 40 + 4 + 5 = 49 bytes. A field found
// past the blank line belongs to the body and counts as 0.
bool is_whole(const std::string& request) {
    constexpr std::string_view head_end = "\r\n\r\n", length_field = "Content-Length: ";
    const std::size_t head = request.find(head_end), field = request.find(length_field);
    const std::size_t body = field < head ? std::strtoul(&request[field + length_field.size()], nullptr, 10) : 0;
    return head != request.npos && request.size() >= head + head_end.size() + body;
}

/// Empty when the client gave up first.
std::string read_request(SOCKET connection) {
    std::string request;
    while (!is_whole(request)) {
        char piece[4096];
        const int count = recv(connection, piece, sizeof piece, 0);
        // Zero is an orderly close by the client; a negative count is an error, which includes the
        // receive timeout that `answer` sets.
        if (count <= 0)
            return {};
        request.append(piece, static_cast<std::size_t>(count));
    }
    return request;
}

// For "GET /a?x=1 HTTP/1.0" the start is 4 and the '?' at 6 ends the path: "/a".
std::string path_of(const std::string& request) {
    const std::size_t start = request.find(' ') + 1;
    return request.substr(start, request.find_first_of(" ?", start) - start);
}

std::string query_of(const std::string& request) {
    // In "GET /a?x=1 HTTP/1.0" the second space is at 10 and the mark at 6, which gives "x=1". A
    // '?' in a header or the body lies past that space and is ignored.
    const std::size_t line_end = request.find(' ', request.find(' ') + 1), mark = request.find('?');
    return mark < line_end ? request.substr(mark + 1, line_end - mark - 1) : std::string();
}

template <typename Value>
void set_option(SOCKET connection, int option, Value value) {
    setsockopt(connection, SOL_SOCKET, option, reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

http_server::http_server() {
    WSADATA version;
    WSAStartup(MAKEWORD(2, 2), &version);
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto* const name = reinterpret_cast<sockaddr*>(&address);
    int size = sizeof address;
    // The port is still zero here, so `bind` picks a free one and `getsockname` writes it back
    // into `address`.
    if (bind(listener_, name, size) || listen(listener_, SOMAXCONN) || getsockname(listener_, name, &size))
        throw std::runtime_error("cannot listen on the loopback interface");
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept_connections(); });
}

http_server::~http_server() {
    {
        // Set under the lock, so that a thread between testing the flag and going to sleep cannot
        // miss the notification.
        const std::lock_guard locked(lock_);
        stopped_ = true;
    }
    stopping_.notify_all();
    // Closing a listening socket does not always wake a thread blocked in accepting on it: a connection does.
    if (const SOCKET waker = socket(AF_INET, SOCK_STREAM, 0); waker != INVALID_SOCKET) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port_)};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(waker, reinterpret_cast<sockaddr*>(&address), sizeof address);
        closesocket(waker);
    }
    closesocket(listener_);
    // The acceptor goes first: it alone adds connections, so afterwards the list stands still for
    // the joins.
    acceptor_.join();
    for (connection_thread& connection : connections_)
        connection.thread.join();
    WSACleanup();
}

std::string http_server::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void http_server::serve(const std::string& path, std::string_view type, std::string_view body, int status) {
    serve_raw(path, response(status, type, body), ending::close);
}

void http_server::serve_raw(const std::string& path, std::string bytes, ending end) {
    const std::lock_guard locked(lock_);
    // A second reply for the same path replaces the first; a request that is being answered keeps
    // its own copy.
    replies_[path] = {std::move(bytes), end};
}

void http_server::serve_by_query(const std::string& path, std::string_view type,
                                 std::function<std::string(std::string_view query)> body) {
    const std::lock_guard locked(lock_);
    // The bytes stay empty until `answer` makes them, always with status 200. It calls the
    // function on the connection's thread without the lock, so calls may overlap.
    replies_[path] = {{}, ending::close, std::move(body), std::string(type)};
}

std::vector<std::string> http_server::requests() const {
    const std::lock_guard locked(lock_);
    return requests_;
}

void http_server::stream(std::uintptr_t connection, const reply& chosen) {
    const bool drips = chosen.end == ending::drip;
    const std::size_t body = chosen.bytes.find("\r\n\r\n");
    std::string filler = drips || body == std::string::npos ? "" : chosen.bytes.substr(body + 4);
    if (filler.empty())
        filler = " ";
    // Doubling keeps whole copies of the body: 10 bytes become 81,920 after 13 rounds. A drip
    // keeps its single space, to go on byte by byte.
    while (!drips && filler.size() < 64 * 1024)
        filler += filler;
    const auto give_up = std::chrono::steady_clock::now() + longest_hold;
    std::size_t sent = 0;
    while (std::chrono::steady_clock::now() < give_up) {
        // `sent` counts the filler too, so once the reply is out it never comes up again.
        const std::string_view piece = sent < chosen.bytes.size()
                                           ? std::string_view(chosen.bytes).substr(sent, drips ? 1 : std::string::npos)
                                           : std::string_view(filler);
        const int count = send(connection, piece.data(), static_cast<int>(piece.size()), 0);
        if (count <= 0)
            return;
        sent += static_cast<std::size_t>(count);
        streamed_ += static_cast<std::size_t>(count);
        std::unique_lock locked(lock_);
        // The wait both sets the pace and notices the server's end; with zero milliseconds it only
        // checks the flag.
        if (stopping_.wait_for(locked, std::chrono::milliseconds(drips ? 200 : 0), [&] { return stopped_; }))
            return;
    }
}

void http_server::accept_connections() {
    for (SOCKET connection; (connection = accept(listener_, nullptr, nullptr)) != INVALID_SOCKET;) {
        // The destructor's own connection ends up here and ends the loop.
        if (const std::lock_guard locked(lock_); stopped_) {
            closesocket(connection);
            return;
        }
        // A thread sets its flag as its last step, so joining it here hardly holds up the next
        // client.
        std::erase_if(connections_, [](connection_thread& ended) {
            if (!*ended.answered)
                return false;
            ended.thread.join();
            return true;
        });
        connection_thread& started = connections_.emplace_back();
        // The thread shares ownership of the flag, which therefore stays in place when the vector
        // grows and moves its entries.
        started.thread = std::thread([this, connection, answered = started.answered] {
            answer(connection);
            *answered = true;
        });
    }
}

void http_server::answer(std::uintptr_t connection) {
    // A client that neither reads nor closes must not keep the server from ending.
    constexpr DWORD patience_ms = 5000;
    set_option(connection, SO_RCVTIMEO, patience_ms);
    set_option(connection, SO_SNDTIMEO, patience_ms);

    if (const std::string request = read_request(connection); !request.empty()) {
        std::unique_lock locked(lock_);
        requests_.push_back(request);
        const auto found = replies_.find(path_of(request));
        reply chosen = found != replies_.end() ? found->second : reply{response(404, "text/html", "Not found")};
        // The function for the body and the sending may take long, and other connections need the
        // lock meanwhile.
        locked.unlock();
        if (chosen.body)
            chosen.bytes = response(200, chosen.type, chosen.body(query_of(request)));

        if (chosen.end == ending::drip || chosen.end == ending::endless) {
            stream(connection, chosen);
        } else {
            send(connection, chosen.bytes.data(), static_cast<int>(chosen.bytes.size()), 0);
        }
        // Lingering for zero seconds makes `closesocket` reset the connection instead of ending it
        // in order.
        if (chosen.end == ending::reset)
            set_option(connection, SO_LINGER, linger{.l_onoff = 1, .l_linger = 0});
        locked.lock();
        // The condition holds at once for every ending but `stall`, so only that one waits here.
        stopping_.wait_for(locked, longest_hold, [&] { return stopped_ || chosen.end != ending::stall; });
    }
    closesocket(connection);
}

} // namespace test
