#include "view/net/http_exchange.h"

#include "platform/kernel_handle.h"
#include "platform/module_thread.h"
#include "platform/options.h"
#include "platform/os_version.h"
#include "platform/slim_condition.h"
#include "platform/slim_lock.h"
#include "tool/narrow_url.h"
#include "tool/numbers.h"
#include "tool/url.h"
#include "view/origin.h"

#include <algorithm>
#include <charconv>
#include <vector>
#include <wininet.h>

namespace net {
namespace {

using view::data_request;

constexpr DWORD posting_flags =
    INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_FORMS_SUBMIT;

/// How long an exchange that has ended waits for its thread, which ends at once unless Windows keeps it from running.
constexpr std::chrono::milliseconds ending_patience{1000};

constexpr std::string_view form_type = "Content-Type: application/x-www-form-urlencoded;charset=utf-8";
constexpr std::string_view json_type = "Content-Type: application/json;charset=utf-8";

const char* windows_name(int version) {
    using namespace api::os_version;
    constexpr int windows_ce = 0x110;
    constexpr std::pair<int, const char*> names[] = {
        {win32s, "Windows 3.11"},   {windows_95, "Windows 95"},       {windows_95_osr2, "Windows 95 OSR2"},
        {windows_98, "Windows 98"}, {windows_98_se, "Windows 98 SE"}, {windows_me, "Windows ME"},
        {windows_ce, "Windows CE"}, {windows_nt4, "Windows NT4"},     {windows_2000, "Windows 2000"},
        {windows_xp, "Windows XP"}, {windows_2003, "Windows 2003"},   {windows_vista, "Windows Vista"},
    };
    const auto found = std::ranges::find(names, version, &std::pair<int, const char*>::first);
    return found == std::end(names) ? "(Unknown)" : found->second;
}

/// An Internet handle for one exchange; null when it cannot be opened. Exchanges do not share one: the handles that
/// threads open and close under a shared one are kept in one list, which Wine's WinINet changes without a lock, and
/// exchanges at once on several threads corrupted it (a fault as a connection closed).
HINTERNET open_session() {
    static const tool::string agent =
        tool::string::format("tessaform 3.2; %s; pelorid )", windows_name(api::os_version_code()));
    return InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}

void set_timeout(HINTERNET handle, DWORD option, std::chrono::milliseconds limit) {
    DWORD timeout = static_cast<DWORD>(limit.count());
    InternetSetOptionA(handle, option, &timeout, sizeof timeout);
}

/// The statuses whose Location names where the resource is now.
bool is_redirect(std::uint32_t status) {
    return status == HTTP_STATUS_MOVED || status == HTTP_STATUS_REDIRECT || status == HTTP_STATUS_REDIRECT_METHOD ||
           status == HTTP_STATUS_REDIRECT_KEEP_VERB || status == HTTP_STATUS_PERMANENT_REDIRECT;
}

tool::string form_text(const data_request& request) {
    tool::string text;
    for (const auto& [name, value] : request.parameters) {
        if (!text.empty())
            text += '&';
        text += tool::url::escape(name.to_utf8(), true) + '=' + tool::url::escape(value.to_utf8(), true);
    }
    return text;
}

/// What the request line names: never the fragment, and nothing that could end the line or its word.
tool::string request_target(const tool::url& url, std::string_view further_query) {
    constexpr unsigned char delete_character = 0x7F;
    tool::string target = url.path.empty() ? "/" : "";
    for (const char c : tool::url_with_utf8_escapes(url.path_and_query())) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '#')
            break;
        if (byte <= ' ' || byte == delete_character)
            target += tool::string::format("%%%02X", byte);
        else
            target += c;
    }
    if (!further_query.empty() && !target.ends_with("?"))
        target += target.contains("?") ? '&' : '?';
    return target += further_query;
}

/// A certificate that the system does not trust is accepted only with the user's consent. `waiting` makes each call
/// that waits for the network (`http_exchange::wire::waiting_call`).
template <class Waiting>
bool send_request(HINTERNET request, const tool::string& headers, tool::byte_range body, Waiting waiting) {
    const auto send = [&] {
        return waiting([&] {
            return HttpSendRequestA(request, headers.empty() ? nullptr : headers.c_str(),
                                    static_cast<DWORD>(headers.size()), const_cast<std::uint8_t*>(body.data()),
                                    static_cast<DWORD>(body.size())) != FALSE;
        });
    };
    if (send())
        return true;
    if (GetLastError() != ERROR_INTERNET_INVALID_CA ||
        platform::options.certificate_policy != platform::engine_options::ask_about_certificates)
        return false;

    constexpr DWORD dialog_flags =
        FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS | FLAGS_ERROR_UI_FLAGS_GENERATE_DATA;
    if (InternetErrorDlg(GetDesktopWindow(), request, ERROR_INTERNET_INVALID_CA, dialog_flags, nullptr) !=
        ERROR_CANCELLED)
        return send();
    SetLastError(ERROR_INTERNET_INVALID_CA);
    return false;
}

std::optional<tool::string> response_field(HINTERNET response, DWORD field) {
    char text[1024];
    DWORD length = sizeof text - 1;
    if (!HttpQueryInfoA(response, field, text, &length, nullptr))
        return {};
    return tool::string(text, static_cast<int>(length));
}

std::uint32_t status_code(HINTERNET response) {
    const std::optional<tool::string> digits = response_field(response, HTTP_QUERY_STATUS_CODE);
    return digits ? static_cast<std::uint32_t>(tool::to_int(*digits)) : HTTP_STATUS_NOT_FOUND;
}

/// The threads of exchanges that their callers no longer wait for, by the server that each was sent to. Such a thread
/// lives on until its server lets go or the call under way runs out of time, whatever closes its handles; so a server
/// that stalls or drips keeps it, and a host that leaves its pages, frames and pictures again and again would pile them
/// up without end. Each server may keep `most_per_server` of them: past that, its own new exchanges wait for one of
/// them to end, within their own time limits, and those of every other server do not wait for it. Servers are cheap to
/// name afresh (another port, another host name), so the process keeps at most `most_in_process` in all: past that,
/// every new exchange that a server's page asks for waits for one of them to end. What the host and local pages ask
/// for waits only for its own server: no page of a server holds them by the servers that it names.
class cut_threads {
public:
    static constexpr int most_per_server = 8;
    static constexpr int most_in_process = 64;

    /// What the caller of one exchange and its thread tell each other, under the lock.
    struct share {
        view::origin server;
        bool local_asker = false; ///< It was asked for as the local origin (`data_request::requested_as`).
        bool left = false;        ///< Its caller stopped waiting while the thread still ran.
        bool ended = false;       ///< Its thread has done its work.
    };

    /// Waits until the server keeps fewer than `most_per_server` such threads and, but for a local asker, the process
    /// fewer than `most_in_process`, and answers true then; false once `aborted` answers true or at the deadline.
    template <class Aborted>
    bool wait_for_room(const share& asking, std::chrono::steady_clock::time_point deadline, Aborted aborted) {
        std::unique_lock locked(lock_);
        const auto has_room = [&] {
            return count_of(asking.server) < most_per_server && (asking.local_asker || all_ < most_in_process);
        };
        return changed_.wait_until(locked, deadline, [&] { return aborted() || has_room(); }) && !aborted();
    }

    /// The caller stops waiting for the thread, which is then counted until it ends.
    void leave(share& shared) {
        const std::lock_guard locked(lock_);
        if (shared.ended || shared.left)
            return;
        shared.left = true;
        ++all_;
        const auto found = std::ranges::find(kept_, shared.server, &kept::server);
        if (found != kept_.end())
            ++found->threads;
        else
            kept_.push_back({shared.server, 1});
    }

    /// On the thread, as the last thing that it does.
    void end(share& shared) {
        {
            const std::lock_guard locked(lock_);
            shared.ended = true;
            if (!shared.left)
                return;
            --all_;
            const auto found = std::ranges::find(kept_, shared.server, &kept::server);
            if (--found->threads == 0)
                kept_.erase(found);
        }
        changed_.notify_all();
    }

    /// Has those that wait ask again whether their exchange was aborted.
    void wake() {
        { const std::lock_guard locked(lock_); }
        changed_.notify_all();
    }

private:
    struct kept {
        view::origin server;
        int threads;
    };

    int count_of(const view::origin& server) const {
        const auto found = std::ranges::find(kept_, server, &kept::server);
        return found == kept_.end() ? 0 : found->threads;
    }

    tool::slim_lock lock_;
    tool::slim_condition changed_;
    std::vector<kept> kept_; ///< Of the servers that keep any, each once.
    int all_ = 0;            ///< The threads of every server.
};

/// The module stays loaded while any thread that it counts runs, so it lasts as long as they do.
cut_threads& cut_threads_of_process() {
    static cut_threads threads;
    return threads;
}

} // namespace

tool::handle<data_request> working_copy(const data_request& request) {
    const auto copy = tool::make_handle<data_request>(request.url, request.kind);
    copy->method = request.method;
    copy->parameters = request.parameters;
    copy->extra_headers = request.extra_headers;
    copy->data = request.data;
    copy->most_bytes = request.most_bytes;
    copy->wait_until = request.wait_until;
    copy->requested_as = request.requested_as;
    copy->is_read_by_parse = request.is_read_by_parse;
    return copy;
}

time_limits time_limits::current() {
    const std::chrono::milliseconds connect(std::max(1, platform::options.connect_timeout.load()));
    // A whole body may take a while longer than the answer's first byte, but not without end.
    return {connect, connect, 3 * connect};
}

/// The exchange itself, which the thread that performs it shares with the one that waits for it.
class http_exchange::wire {
public:
    wire(view::data_request& request, http_exchange::mode how)
        : request_(working_copy(request)), how_(how),
          wake_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), shared_{view::origin::of_url(request.url.view()),
                                                                      request.requested_as.is_local()} {}
    wire(const wire&) = delete;
    wire& operator=(const wire&) = delete;
    ~wire() { close_all_handles(); }

    /// On the thread of the exchange.
    void run();
    void abort();

    bool has_ended() const { return ended_; }
    bool is_aborted() const { return aborted_; }
    /// What the thread and the caller tell each other (`cut_threads`).
    cut_threads::share& shared() { return shared_; }
    /// Set when the exchange has ended or is aborted; null when Windows had no event to give.
    HANDLE wake() const { return wake_.get(); }
    view::data_request& request() { return *request_; }
    const time_limits& limits() const { return limits_; }

private:
    bool hold(HINTERNET& slot, HINTERNET opened);
    HINTERNET send(tool::byte_range preset_body);
    HINTERNET open(const tool::string& address, bool posts, tool::byte_range preset_body);
    void close_handles();
    void close_handles_held();
    /// The session's too, once the exchange has ended.
    void close_all_handles();

    /// Makes a call of WinINet that waits for the network, which `abort` cuts short by closing the request's handle,
    /// and answers its result; false, with nothing called, once the exchange is aborted, and false too when it was
    /// aborted during the call, whose request handle is then gone. Every other handle, and this one outside such calls,
    /// only this thread closes, so that no later call is handed a closed handle, whose value WinINet may already have
    /// given to another thread's new one.
    template <class Call>
    bool waiting_call(HINTERNET handle, Call call) {
        if (before_waiting_call)
            before_waiting_call(handle);
        {
            const std::lock_guard locked(lock_);
            if (aborted_) {
                SetLastError(ERROR_INTERNET_OPERATION_CANCELLED);
                return false;
            }
            in_waiting_call_ = true;
        }
        const bool done = call();
        const DWORD error = GetLastError();
        const std::lock_guard locked(lock_);
        in_waiting_call_ = false;
        SetLastError(aborted_ ? ERROR_INTERNET_OPERATION_CANCELLED : error);
        return done && !aborted_;
    }
    void read_body(HINTERNET response);
    DWORD failure_code() const;

    const tool::handle<data_request> request_;
    const http_exchange::mode how_;
    const tool::kernel_handle wake_;
    const time_limits limits_ = time_limits::current();
    tool::slim_lock lock_; ///< For the handles: `abort` closes the request's, during a call on it.
    HINTERNET session_ = nullptr;
    HINTERNET connection_ = nullptr;
    HINTERNET request_handle_ = nullptr;
    std::atomic<bool> aborted_ = false;
    bool in_waiting_call_ = false; ///< Under the lock.
    std::atomic<bool> ended_ = false;
    cut_threads::share shared_;
};

void http_exchange::wire::run() {
    try {
        const tool::byte_array preset_body = std::exchange(request_->data, {});
        if (const HINTERNET response = send(preset_body)) {
            request_->status = status_code(response);
            const std::optional<tool::string> type =
                how_ == mode::background ? response_field(response, HTTP_QUERY_CONTENT_TYPE) : std::nullopt;
            if (!type || request_->accepts_content_type(*type)) {
                if (how_ == mode::background)
                    request_->final_url = response_field(response, HTTP_QUERY_CONTENT_LOCATION).value_or("");
                read_body(response);
            }
        }
    } catch (const std::bad_alloc&) {
        request_->data = {};
        request_->status = ERROR_NOT_ENOUGH_MEMORY;
    }
    close_all_handles();
    ended_ = true;
    if (wake_)
        SetEvent(wake_.get());
}

void http_exchange::run(data_request& request, mode how) {
    const auto performed = std::make_shared<wire>(request, how);
    {
        const std::lock_guard locked(lock_);
        if (aborted_) {
            request.data.clear();
            request.status = ERROR_INTERNET_OPERATION_CANCELLED;
            return;
        }
        wire_ = performed;
    }

    auto deadline = std::chrono::steady_clock::now() + performed->limits().whole();
    if (request.wait_until)
        deadline = std::min(deadline, *request.wait_until);
    cut_threads& cut = cut_threads_of_process();
    const bool has_room =
        cut.wait_for_room(performed->shared(), deadline, [&performed] { return performed->is_aborted(); });
    const tool::kernel_handle thread = has_room && performed->wake() ? platform::start_module_thread([performed, &cut] {
        performed->run();
        cut.end(performed->shared());
    })
                                                                     : nullptr;
    if (thread) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        WaitForSingleObject(performed->wake(), static_cast<DWORD>(std::max<long long>(0, left.count())));
    } else if (has_room) {
        performed->run(); // Without a thread of its own, the time-outs of its handles alone bound it.
    }

    bool cancelled = false;
    {
        const std::lock_guard locked(lock_);
        wire_.reset();
        cancelled = aborted_;
    }
    if (!performed->has_ended()) {
        // Left to end by itself, with its own copy of the request; until it has, it counts against its server.
        performed->abort();
        if (thread)
            cut.leave(performed->shared());
        request.data.clear();
        request.status = cancelled ? ERROR_INTERNET_OPERATION_CANCELLED : ERROR_INTERNET_TIMEOUT;
        return;
    }
    // Its thread has only to end, and is waited for, as whoever reads the answer may end the process next.
    platform::wait_for_threads({&thread, 1}, std::chrono::steady_clock::now() + ending_patience);
    data_request& answer = performed->request();
    request.data = std::move(answer.data);
    request.status = answer.status;
    request.content_type = answer.content_type;
    request.final_url = answer.final_url;
    request.redirected_url = answer.redirected_url;
    request.bytes_read = answer.bytes_read;
}

void http_exchange::abort() {
    const std::lock_guard locked(lock_);
    aborted_ = true;
    if (wire_)
        wire_->abort();
}

void http_exchange::wire::abort() {
    {
        const std::lock_guard locked(lock_);
        aborted_ = true;
        // Closing the request cuts the call on it short, where WinINet can. Its connection and the session stay for
        // the exchange's own thread to close once the call has returned: that call, as it lets go of the request, takes
        // it out of its connection's list of handles, which closing the connection here would walk at the same time.
        if (in_waiting_call_) {
            if (const HINTERNET open = std::exchange(request_handle_, nullptr))
                InternetCloseHandle(open);
        }
    }
    if (wake_)
        SetEvent(wake_.get());
    cut_threads_of_process().wake();
}

void http_exchange::wire::close_handles() {
    const std::lock_guard locked(lock_);
    close_handles_held();
}

void http_exchange::wire::close_all_handles() {
    const std::lock_guard locked(lock_);
    close_handles_held();
    if (const HINTERNET session = std::exchange(session_, nullptr))
        InternetCloseHandle(session);
}

void http_exchange::wire::close_handles_held() {
    for (HINTERNET* slot : {&request_handle_, &connection_}) {
        if (const HINTERNET open = std::exchange(*slot, nullptr))
            InternetCloseHandle(open);
    }
}

/// False when nothing was opened or the exchange has been aborted.
bool http_exchange::wire::hold(HINTERNET& slot, HINTERNET opened) {
    if (!opened)
        return false;
    const std::lock_guard locked(lock_);
    slot = opened;
    return !aborted_;
}

DWORD http_exchange::wire::failure_code() const {
    return aborted_ ? ERROR_INTERNET_OPERATION_CANCELLED : GetLastError();
}

/// The handle to read the response from, after the redirects that it took; null with the reason as the request's
/// status. Redirects are followed here, a bounded number of times, and only to HTTP and HTTPS.
HINTERNET http_exchange::wire::send(tool::byte_range preset_body) {
    data_request& request = *request_;
    tool::string url = request.url;
    bool posts = request.method == view::request_method::post;
    for (int redirects = 0;; ++redirects) {
        const HINTERNET response = open(url, posts, preset_body);
        if (!response)
            return nullptr;
        const std::uint32_t status = status_code(response);
        if (!is_redirect(status)) {
            if (redirects != 0)
                request.redirected_url = url;
            return response;
        }
        const std::optional<tool::string> location = response_field(response, HTTP_QUERY_LOCATION);
        if (!location)
            return response; // Nowhere to go: the answer is what it is.
        url = combine_url(url, location->view());
        close_handles();
        if (redirects == max_redirects || !is_server_url(url)) {
            request.status = redirect_failed_status;
            return nullptr;
        }
        // Only the two that say so keep the method and the body.
        if (status != HTTP_STATUS_REDIRECT_KEEP_VERB && status != HTTP_STATUS_PERMANENT_REDIRECT) {
            posts = false;
            preset_body = {};
        }
    }
}

HINTERNET http_exchange::wire::open(const tool::string& address, bool posts, tool::byte_range preset_body) {
    data_request& request = *request_;
    const mode how = how_;
    const tool::url url(address);
    const DWORD flags = (posts || how == mode::synchronous ? posting_flags : INTERNET_FLAG_KEEP_CONNECTION) |
                        (url.scheme == "https" ? INTERNET_FLAG_SECURE : 0) | INTERNET_FLAG_NO_AUTO_REDIRECT;

    const tool::string form = form_text(request);
    const tool::string target = request_target(url, posts ? "" : form.view());
    tool::string headers = request.extra_headers;
    tool::byte_range body;
    if (posts) {
        body = preset_body.empty() ? tool::as_bytes(form) : preset_body;
        headers = tool::string(preset_body.empty() ? form_type : json_type) + (headers.empty() ? "" : "\r\n") + headers;
    }

    const auto text_or_null = [](const tool::string& text) { return text.empty() ? nullptr : text.c_str(); };
    const auto failure = [&] {
        request.status = failure_code();
        return nullptr;
    };
    // A redirect keeps the session, which this exchange alone opens and closes.
    if (!session_ && !hold(session_, open_session()))
        return failure();
    set_timeout(session_, INTERNET_OPTION_CONNECT_TIMEOUT, limits_.connect);
    const HINTERNET connection =
        InternetConnectA(session_, url.host.c_str(), static_cast<INTERNET_PORT>(url.port), text_or_null(url.user),
                         text_or_null(url.password), INTERNET_SERVICE_HTTP, flags, 0);
    if (!hold(connection_, connection))
        return failure();

    const char* accepted_types[] = {"*/*", nullptr};
    const HINTERNET opened =
        HttpOpenRequestA(connection, posts ? "POST" : "GET", target.c_str(), "HTTP/1.0", "", accepted_types, flags, 0);
    if (!hold(request_handle_, opened))
        return failure();
    set_timeout(opened, INTERNET_OPTION_CONNECT_TIMEOUT, limits_.connect);
    for (const DWORD option : {INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        set_timeout(opened, option, limits_.first_byte);
    const auto waiting = [this, opened](const auto& call) { return waiting_call(opened, call); };
    return send_request(opened, headers, body, waiting) ? opened : failure();
}

void http_exchange::wire::read_body(HINTERNET response) {
    data_request& request = *request_;
    // A body that says it is longer than the request may take is not read at all.
    if (const std::optional<tool::string> length = response_field(response, HTTP_QUERY_CONTENT_LENGTH)) {
        std::uint64_t declared = 0;
        const std::string_view digits = length->view();
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), declared);
        if (error == std::errc() && end == digits.data() + digits.size() && declared > request.most_bytes) {
            request.status = body_cut_status;
            return;
        }
    }
    std::uint8_t piece[4096];
    while (!aborted_) {
        DWORD count = 0;
        if (!waiting_call(response, [&] { return InternetReadFile(response, piece, sizeof piece, &count) != FALSE; })) {
            request.status = failure_code();
            break;
        }
        if (count == 0)
            return;
        request.bytes_read += count;
        if (request.bytes_read > request.most_bytes) {
            request.data.clear();
            request.status = body_cut_status;
            return;
        }
        if (request.data.size() >= max_body_size) {
            request.status = body_cut_status;
            return;
        }
        request.data.append(piece, static_cast<int>(std::min<DWORD>(count, max_body_size - request.data.size())));
    }
    if (aborted_)
        request.data.clear();
}

} // namespace net
