#include "view/net/request_pool.h"

#include "platform/module_thread.h"
#include "platform/slim_condition.h"
#include "view/net/http_exchange.h"
#include "view/origin.h"

#include <wininet.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace net {
namespace {

using view::data_request;

constexpr std::size_t worker_count = 5;
/// The exchanges that the requests of one origin may hold at once, so that another's always find a worker however
/// long a server keeps those exchanges going.
constexpr std::size_t origin_share = worker_count - 1;

/// How long a stop waits for the workers, which wait for nothing but an exchange that the stop cuts short, so that
/// none outlives its view. One that Windows keeps from running that long ends by itself, touching nothing of the view.
constexpr std::chrono::milliseconds stop_patience{2000};

void take_response(data_request& request, data_request& performed) {
    request.data = std::move(performed.data);
    request.status = performed.status;
    request.content_type = performed.content_type;
    request.final_url = performed.final_url;
    request.redirected_url = performed.redirected_url;
    request.bytes_read = performed.bytes_read;
    ++request.done_count;
}

void perform(http_exchange& exchange, data_request& request, http_exchange::mode how) {
    try {
        exchange.run(request, how);
    } catch (const std::bad_alloc&) {
        request.data = {};
        request.status = ERROR_NOT_ENOUGH_MEMORY;
    }
}

} // namespace

/// What the pool and its threads share.
class request_pool::workers : public std::enable_shared_from_this<workers> {
public:
    explicit workers(finished_callback on_finished) : on_finished_(std::move(on_finished)) {}

    void queue(data_request& request) {
        const std::lock_guard locked(lock_);
        while (threads_.size() < worker_count && start_thread()) {
        }
        if (threads_.empty()) {
            request.data.clear();
            request.status = ERROR_NOT_ENOUGH_MEMORY;
            on_finished_(request);
            return;
        }
        waiting_.push_back({&request, working_copy(request), request.requested_as});
        changed_.notify_all();
    }

    void cut_short(const std::function<bool(const data_request&)>& which) {
        std::vector<tool::handle<data_request>> ended;
        {
            const std::lock_guard locked(lock_);
            if (stopped_)
                return;
            for (const running_exchange& running : running_) {
                if (which(*running.request))
                    running.exchange->abort();
            }
            std::erase_if(waiting_, [&](const task& waiting) {
                if (!which(*waiting.request))
                    return false;
                ended.emplace_back(waiting.request);
                return true;
            });
        }
        for (data_request* request : ended) {
            request->data.clear();
            request->status = ERROR_INTERNET_OPERATION_CANCELLED;
            on_finished_(*request);
        }
    }

    void stop() {
        const auto deadline = std::chrono::steady_clock::now() + stop_patience;
        std::vector<tool::kernel_handle> threads;
        {
            const std::lock_guard locked(lock_);
            stopped_ = true;
            waiting_.clear();
            for (const running_exchange& running : running_)
                running.exchange->abort();
            changed_.notify_all();
            threads = std::move(threads_);
        }
        // Not only out of their work: ended, since the process may end as soon as the stop returns.
        platform::wait_for_threads(threads, deadline);
    }

private:
    struct task {
        data_request* request;
        tool::handle<data_request> copy;
        view::origin requested_as;
    };
    struct running_exchange {
        http_exchange* exchange;
        data_request* request;
        view::origin requested_as;
    };

    /// The newest waiting request whose origin holds less than its share of the workers.
    std::optional<std::size_t> next_task() const {
        for (std::size_t index = waiting_.size(); index-- > 0;) {
            const view::origin& asking = waiting_[index].requested_as;
            if (std::ranges::count(running_, asking, &running_exchange::requested_as) < std::ptrdiff_t(origin_share))
                return index;
        }
        return std::nullopt;
    }

    bool start_thread() {
        threads_.reserve(worker_count); // So that a thread once started is always kept.
        tool::kernel_handle thread = platform::start_module_thread([pool = shared_from_this()] { pool->work(); });
        if (!thread)
            return false;
        threads_.push_back(std::move(thread));
        return true;
    }

    void work() {
        std::unique_lock locked(lock_);
        while (true) {
            std::optional<std::size_t> next;
            changed_.wait(locked, [&] { return stopped_ || (next = next_task()); });
            if (stopped_)
                break;
            const task newest = std::move(waiting_[*next]);
            waiting_.erase(waiting_.begin() + std::ptrdiff_t(*next));
            run(newest, locked);
        }
    }

    void run(const task& next, std::unique_lock<tool::slim_lock>& locked) {
        http_exchange exchange;
        running_.push_back({&exchange, next.request, next.requested_as});
        locked.unlock();
        perform(exchange, *next.copy, http_exchange::mode::background);
        exchange.abort();
        locked.lock();
        std::erase_if(running_, [&](const running_exchange& running) { return running.exchange == &exchange; });
        changed_.notify_all(); // A request that waited for its origin's share may go now.
        if (!stopped_) {
            take_response(*next.request, *next.copy);
            on_finished_(*next.request);
        }
    }

    finished_callback on_finished_;
    tool::slim_lock lock_;
    tool::slim_condition changed_;
    std::vector<task> waiting_;
    std::vector<running_exchange> running_;
    std::vector<tool::kernel_handle> threads_; ///< Of the workers, until the pool stops.
    bool stopped_ = false;
};

request_pool::request_pool(finished_callback on_finished)
    : workers_(std::make_shared<workers>(std::move(on_finished))) {}

request_pool::~request_pool() {
    workers_->stop();
}

void request_pool::queue(data_request& request) {
    workers_->queue(request);
}

void request_pool::cut_short(const std::function<bool(const data_request&)>& which) {
    workers_->cut_short(which);
}

bool request_http_sync(data_request& request) {
    http_exchange exchange;
    perform(exchange, request, http_exchange::mode::synchronous);
    if (request.status < HTTP_STATUS_OK || request.status >= HTTP_STATUS_AMBIGUOUS)
        request.data.clear();
    return !request.data.empty();
}

} // namespace net
