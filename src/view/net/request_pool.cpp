#include "view/net/request_pool.h"

#include "platform/module_thread.h"
#include "platform/slim_condition.h"
#include "view/net/http_exchange.h"
#include "view/origin.h"

#include <wininet.h>

#include <algorithm>
#include <vector>

namespace net {
namespace {

using view::data_request;

/// The workers that a view keeps. More are started only while the requests of an origin that holds none wait, and end
/// when they find nothing to do.
constexpr std::size_t worker_count = 5;
/// How many more at most serve the origins that hold none, whose number a page can raise with every host name it names.
constexpr std::size_t extra_worker_count = 2;
/// And one more besides, for the local origin's requests alone (the local page's and the host's): whatever a page
/// names, they never wait for the exchanges of servers to end.
constexpr std::size_t worker_limit = worker_count + extra_worker_count + 1;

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
        while (live_ < worker_count && start_thread()) {
        }
        if (live_ == 0) {
            request.data.clear();
            request.status = ERROR_NOT_ENOUGH_MEMORY;
            on_finished_(request);
            return;
        }
        load_of(request.requested_as).waiting.push_back({&request, working_copy(request)});
        provide_for_every_origin();
        changed_.notify_all();
    }

    void cut_short(const std::function<bool(const data_request&)>& which, bool running_too) {
        std::vector<tool::handle<data_request>> ended;
        {
            const std::lock_guard locked(lock_);
            if (stopped_)
                return;
            for (const running_exchange& running : running_) {
                if (running_too && which(*running.request))
                    running.exchange->abort();
            }
            for (origin_load& load : loads_) {
                std::erase_if(load.waiting, [&](const task& waiting) {
                    if (!which(*waiting.request))
                        return false;
                    ended.emplace_back(waiting.request);
                    return true;
                });
            }
            forget_idle_origins();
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
            for (origin_load& load : loads_)
                load.waiting.clear();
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
    };
    struct running_exchange {
        http_exchange* exchange;
        data_request* request;
        view::origin requested_as;
    };
    /// The requests of one origin that wait, the newest last, and the exchanges that it holds.
    struct origin_load {
        view::origin origin;
        std::vector<task> waiting;
        std::size_t running = 0;
        /// When it last came to hold no exchange, or else when it first asked, by `moments_`.
        std::uint64_t waits_since = 0;
    };

    origin_load& load_of(const view::origin& asking) {
        const auto found = std::ranges::find(loads_, asking, &origin_load::origin);
        return found != loads_.end() ? *found : loads_.emplace_back(origin_load{asking, {}, 0, moments_});
    }

    void forget_idle_origins() {
        std::erase_if(loads_, [](const origin_load& load) { return load.waiting.empty() && load.running == 0; });
    }

    static bool goes_before(const origin_load& load, const origin_load& other) {
        if (load.running != other.running)
            return load.running < other.running;
        if (load.origin.is_local() != other.origin.is_local())
            return load.origin.is_local();
        return load.waits_since < other.waits_since;
    }

    /// Of the origins whose requests wait, the one that holds the fewest exchanges, so that the origins share the
    /// workers, the local one first among equals and then the one that has waited longest; its own requests go newest
    /// first. While more workers live than the view keeps, only an origin that holds none is served, which is what the
    /// others were started for, and the origins of servers together never hold the one kept for the local origin.
    origin_load* next_origin() {
        origin_load* next = nullptr;
        std::size_t served_running = 0;
        for (origin_load& load : loads_) {
            if (!load.origin.is_local())
                served_running += load.running;
            if (!load.waiting.empty() && (!next || goes_before(load, *next)))
                next = &load;
        }
        if (!next || live_ <= worker_count)
            return next;
        if (next->running > 0 || (!next->origin.is_local() && served_running >= worker_limit - 1))
            return nullptr;
        return next;
    }

    /// Starts a worker for each origin whose requests wait while it holds no exchange and no worker is idle, so that
    /// however long the exchanges of other origins last, no origin and no set of origins keeps another from its turn:
    /// up to a few beyond the view's own, and the one kept for the local origin.
    void provide_for_every_origin() {
        std::size_t unserved = 0;
        bool local_unserved = false;
        for (const origin_load& load : loads_) {
            if (!load.waiting.empty() && load.running == 0) {
                ++unserved;
                local_unserved = local_unserved || load.origin.is_local();
            }
        }
        const std::size_t limit = local_unserved ? worker_limit : worker_limit - 1;
        while (idle_ < unserved && live_ < limit && start_thread()) {
        }
    }

    bool start_thread() {
        // The handles of extra workers that have ended are let go, so that they do not pile up over a view's life.
        std::erase_if(threads_, [](const tool::kernel_handle& thread) {
            return WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0;
        });
        try {
            threads_.reserve(threads_.size() + 1); // So that a thread once started is always kept.
        } catch (const std::bad_alloc&) {
            return false;
        }
        tool::kernel_handle thread = platform::start_module_thread([pool = shared_from_this()] { pool->work(); });
        if (!thread)
            return false;
        threads_.push_back(std::move(thread));
        ++live_;
        ++idle_;
        return true;
    }

    /// Counted as live and idle from its start.
    void work() {
        std::unique_lock locked(lock_);
        while (true) {
            origin_load* next = nullptr;
            changed_.wait(locked, [&] { return stopped_ || (next = next_origin()) || live_ > worker_count; });
            if (stopped_ || !next)
                break; // Stopped, or one more than the view keeps with nothing to do.
            const task newest = std::move(next->waiting.back());
            next->waiting.pop_back();
            ++next->running;
            --idle_;
            run(newest, next->origin, locked);
            ++idle_;
        }
        --idle_;
        --live_;
    }

    void run(const task& next, view::origin asking, std::unique_lock<tool::slim_lock>& locked) {
        http_exchange exchange;
        running_.push_back({&exchange, next.request, std::move(asking)});
        provide_for_every_origin();
        locked.unlock();
        perform(exchange, *next.copy,
                next.copy->is_read_by_parse ? http_exchange::mode::synchronous : http_exchange::mode::background);
        exchange.abort();
        locked.lock();
        const auto ended = std::ranges::find(running_, &exchange, &running_exchange::exchange);
        if (origin_load& load = load_of(ended->requested_as); --load.running == 0)
            load.waits_since = ++moments_;
        running_.erase(ended);
        forget_idle_origins();
        if (!stopped_) {
            take_response(*next.request, *next.copy);
            on_finished_(*next.request);
        }
    }

    finished_callback on_finished_;
    tool::slim_lock lock_;
    tool::slim_condition changed_;
    std::vector<origin_load> loads_; ///< Of the origins whose requests wait or are performed.
    std::vector<running_exchange> running_;
    std::vector<tool::kernel_handle> threads_; ///< Of the workers, until the pool stops.
    std::size_t live_ = 0;                     ///< The workers started that have not ended.
    std::size_t idle_ = 0;                     ///< Those of them that wait for a request.
    std::uint64_t moments_ = 0;                ///< How many times an origin has come to hold no exchange.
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
    workers_->cut_short(which, true);
}

void request_pool::drop_waiting(const std::function<bool(const data_request&)>& which) {
    workers_->cut_short(which, false);
}

bool request_http_sync(data_request& request) {
    http_exchange exchange;
    perform(exchange, request, http_exchange::mode::synchronous);
    if (request.status < HTTP_STATUS_OK || request.status >= HTTP_STATUS_AMBIGUOUS)
        request.data.clear();
    return !request.data.empty();
}

} // namespace net
