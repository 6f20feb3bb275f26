#include "platform/options.h"
#include "runner/http_server.h"
#include "support/live_window.h"
#include "view/net/http_exchange.h"
#include "view/net/request_pool.h"
#include "view/origin.h"

#include <gmock/gmock.h>
#include <tlhelp32.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

using test::pump_until;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using view::data_kind;
using view::data_request;
using ending = test::http_server::ending;

tool::ustring wide(std::string_view text) {
    return tool::ustring::from_utf8(text);
}

std::set<DWORD> threads_of_process() {
    std::set<DWORD> threads;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{.dwSize = sizeof(entry)};
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            threads.insert(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return threads;
}

class http : public testing::Test {
protected:
    tool::handle<data_request> request_for(std::string_view path, data_kind kind = data_kind::element_data) {
        return tool::make_handle<data_request>(server.url(path), kind);
    }

    /// Has the window's workers perform the request, and waits for its delivery.
    void perform(data_request& request) {
        request.requesting_element = &window["p"];
        window.view().request_data(request, false);
        ASSERT_TRUE(pump_until([&] { return !window.view().has_queued_requests(); }));
    }

    test::http_server server;
    test::live_window window{"", "<p>x</p>"};
};

TEST_F(http, waits_for_the_sheets_of_a_document) {
    server.serve("/a.css", "text/css", "p { color: #00f; }");
    window.notices.clear();
    window.load_body("", "<link rel=stylesheet href='" + server.url("/a.css") + "'><p>x</p>");
    EXPECT_THAT(window.notices, ElementsAre(api::nc_load_data, api::nc_data_loaded, api::nc_document_complete,
                                            api::nc_document_parsed, api::nc_document_complete));
    EXPECT_EQ(window["p"].computed_style().color, css::rgb(0, 0, 255));
    EXPECT_THAT(server.requests(),
                ElementsAre(AllOf(StartsWith("GET /a.css HTTP/1.0\r\n"), HasSubstr("User-Agent: tessaform 3.2; "))));
}

TEST_F(http, is_not_used_for_what_the_host_serves) {
    window.on_notice = [](NMHDR& record) {
        if (record.code == api::nc_load_data) {
            auto& request = reinterpret_cast<api::load_data_notification&>(record);
            request.data = reinterpret_cast<const BYTE*>("<p>served</p>");
            request.size = 13;
        }
        return 0;
    };
    EXPECT_TRUE(window.view().load_url(wide(server.url("/a.htm"))));
    EXPECT_EQ(window["p"].inner_text(), L"served");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(http, shows_the_error_page_when_the_connection_is_refused) {
    const std::string url = test::http_server().url("/a.htm");
    window.view().load_url(wide(url));
    ASSERT_TRUE(pump_until([&] { return !window.view().has_queued_requests(); }));
    EXPECT_EQ(window["body"].inner_text(), wide("Error: cannot open " + url));
}

TEST_F(http, sends_parameters_in_the_query_or_the_body) {
    const struct {
        view::request_method method;
        const char *path, *preset, *line, *end;
    } cases[] = {
        {view::request_method::get, "/f?q=1#top", "", "GET /f?q=1&a+b=1%262&c=d HTTP/1.0", "\r\n\r\n"},
        {view::request_method::get, "/a b\r\nX:1#top", "", "GET /a%20b%0D%0AX:1?a+b=1%262&c=d HTTP/1.0", "\r\n\r\n"},
        {view::request_method::post, "/f", "", "POST /f HTTP/1.0", "\r\n\r\na+b=1%262&c=d"},
        {view::request_method::post, "/f", "{}", "POST /f HTTP/1.0", "\r\n\r\n{}"},
    };
    for (const auto& [method, path, preset, line, end] : cases) {
        const auto request = request_for(path);
        request->method = method;
        request->parameters = {{L"a b", L"1&2"}, {L"c", L"d"}};
        request->data.append(tool::as_bytes(preset));
        perform(*request);
        EXPECT_THAT(server.requests().back(), AllOf(StartsWith(line), EndsWith(end)));
    }
    EXPECT_THAT(server.requests()[2], HasSubstr("Content-Type: application/x-www-form-urlencoded;charset=utf-8"));
    EXPECT_THAT(server.requests()[3], HasSubstr("Content-Type: application/json;charset=utf-8"));
}

TEST_F(http, delivers_no_body_of_a_type_that_does_not_suit) {
    server.serve("/a.png", "text/plain", "words");
    const auto request = request_for("/a.png", data_kind::image);
    request->method = view::request_method::post;
    request->data.append(tool::as_bytes("{}"));
    perform(*request);
    EXPECT_EQ(request->status, 200u);
    EXPECT_EQ(request->data_text(), "");
}

TEST_F(http, gives_a_body_that_it_cut_an_error_status) {
    server.serve("/big", "text/plain", std::string(net::max_body_size + 100'000, 'x'));
    const auto request = request_for("/big");
    net::http_exchange().run(*request, net::http_exchange::mode::background);
    EXPECT_EQ(request->status, net::body_cut_status);
}

TEST_F(http, stops_reading_a_body_that_passes_the_most_bytes_of_its_request) {
    // The body never ends: only the limit ends the reading, well before any time limit or the cut.
    server.serve_raw("/endless", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + std::string(64 << 10, 'x'),
                     ending::endless);
    constexpr std::size_t limit = 100'000;
    const auto expect_dropped = [&](const data_request& request) {
        EXPECT_EQ(request.status, net::body_cut_status);
        EXPECT_EQ(request.data_text(), "");
        EXPECT_GT(request.bytes_read, limit);
        EXPECT_LE(request.bytes_read, limit + 64 * 1024);
    };
    for (const auto how : {net::http_exchange::mode::background, net::http_exchange::mode::synchronous}) {
        const auto request = request_for("/endless", data_kind::html);
        request->most_bytes = limit;
        net::http_exchange().run(*request, how);
        expect_dropped(*request);
    }
    const auto queued = request_for("/endless", data_kind::html);
    queued->most_bytes = limit;
    perform(*queued);
    expect_dropped(*queued);

    // A body within the limit is kept whole.
    server.serve("/page", "text/html", std::string(limit, 'y'));
    const auto fitting = request_for("/page", data_kind::html);
    fitting->most_bytes = limit;
    net::http_exchange().run(*fitting, net::http_exchange::mode::background);
    EXPECT_EQ(fitting->status, 200u);
    EXPECT_EQ(fitting->data.size(), static_cast<int>(limit));
}

TEST_F(http, follows_redirects_a_bounded_number_of_times_and_only_to_servers) {
    const auto redirect = [&](const char* path, int status, const std::string& location) {
        server.serve_raw(path, "HTTP/1.0 " + std::to_string(status) + " Moved\r\nLocation: " + location + "\r\n\r\n",
                         ending::close);
    };
    server.serve("/ok", "text/plain", "ok");
    redirect("/once", 302, "/ok");
    redirect("/far", 301, server.url("/once"));
    redirect("/loop", 302, "/loop");
    redirect("/file", 302, "file:///C:/windows/win.ini");
    redirect("/see-other", 303, "/ok");
    redirect("/keep", 307, "/ok");
    const struct {
        const char* path;
        view::request_method method;
        std::uint32_t status;
        const char* body;
        const char* last_line;
    } cases[] = {
        {"/once", view::request_method::get, 200, "ok", "GET /ok "},
        {"/far", view::request_method::get, 200, "ok", "GET /ok "},
        {"/loop", view::request_method::get, net::redirect_failed_status, "", "GET /loop "},
        {"/file", view::request_method::get, net::redirect_failed_status, "", "GET /file "},
        {"/see-other", view::request_method::post, 200, "ok", "GET /ok "},
        {"/keep", view::request_method::post, 200, "ok", "POST /ok "},
    };
    for (const auto& [path, method, status, body, last_line] : cases) {
        for (const auto how : {net::http_exchange::mode::background, net::http_exchange::mode::synchronous}) {
            const std::size_t before = server.requests().size();
            const auto request = request_for(path);
            request->method = method;
            net::http_exchange().run(*request, how);
            EXPECT_EQ(request->status, status) << path;
            EXPECT_EQ(request->data_text(), body) << path;
            const std::vector<std::string> made = server.requests();
            EXPECT_LE(made.size() - before, std::size_t(net::max_redirects + 1)) << path;
            EXPECT_THAT(made.back(), StartsWith(last_line)) << path;
        }
    }
}

TEST_F(http, ends_an_exchange_that_outlasts_its_time_limits) {
    const int kept_timeout = platform::options.connect_timeout.exchange(300);
    server.serve_raw("/silent", "", ending::stall);
    server.serve_raw("/drip-head", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nbody", ending::drip);
    server.serve_raw("/drip-body", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n", ending::drip);
    using mode = net::http_exchange::mode;
    const std::pair<const char*, mode> cases[] = {
        {"/silent", mode::background}, {"/drip-head", mode::synchronous}, {"/drip-body", mode::background}};
    for (const auto& [path, how] : cases) {
        const auto request = request_for(path);
        const auto start = std::chrono::steady_clock::now();
        net::http_exchange().run(*request, how);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5 * 300 + 1000)) << path;
        EXPECT_EQ(request->data_text(), "") << path;
        EXPECT_NE(request->status, 200u) << path;
    }
    // A pool's request ends the same way, and is delivered.
    const auto queued = request_for("/drip-body");
    perform(*queued);
    EXPECT_EQ(queued->status, static_cast<std::uint32_t>(ERROR_INTERNET_TIMEOUT));
    platform::options.connect_timeout = kept_timeout;
}

TEST_F(http, takes_no_error_page_for_the_data_of_a_synchronous_request) {
    server.serve("/there", "text/html", "here");
    const auto there = request_for("/there"), missing = request_for("/missing");
    EXPECT_TRUE(net::request_http_sync(*there));
    EXPECT_EQ(there->data_text(), "here");
    EXPECT_FALSE(net::request_http_sync(*missing));
    EXPECT_EQ(missing->status, 404u);
}

TEST_F(http, delivers_no_stalled_request_to_the_next_document) {
    std::string images;
    for (const std::string name : {"/1", "/2", "/3", "/4", "/5", "/6"}) {
        server.serve_raw(name, "", ending::stall);
        images += "<img src='" + server.url(name) + "'>";
    }
    window.load_body("", images);
    ASSERT_TRUE(pump_until([&] { return server.requests().size() >= 2; }));

    server.serve("/next", "text/html", "<h1>next</h1>");
    window.notices.clear();
    window.view().load_url(wide(server.url("/next")));
    ASSERT_TRUE(pump_until([&] { return !window.view().has_queued_requests(); }));
    EXPECT_EQ(window["h1"].inner_text(), L"next");
    EXPECT_THAT(window.notices, ElementsAre(api::nc_load_data, api::nc_data_loaded, api::nc_document_parsed,
                                            api::nc_document_complete));
}

// A host may end its process as soon as it has closed its windows, and a thread that is still ending while its process
// ends can bring the process down: once a pool has stopped, no thread of its workers or of their exchanges is left.
TEST(request_pool, leaves_no_thread_ending_once_it_has_stopped) {
    const std::string refused = test::http_server().url("/a");
    for (int round = 0; round < 10; ++round) {
        const std::set<DWORD> before = threads_of_process();
        {
            std::atomic<int> finished = 0;
            net::request_pool pool([&](data_request&) { ++finished; });
            std::vector<tool::handle<data_request>> requests;
            for (int number = 0; number < 3; ++number) {
                requests.push_back(tool::make_handle<data_request>(refused, data_kind::image));
                pool.queue(*requests.back());
            }
            ASSERT_TRUE(test::pump_until([&] { return finished == 3; }));
        }
        // Only threads that the round left behind count: another thread of the process may end meanwhile.
        std::vector<DWORD> left;
        std::ranges::set_difference(threads_of_process(), before, std::back_inserter(left));
        EXPECT_THAT(left, IsEmpty()) << "round " << round;
    }
}

// Servers that keep every exchange going, by a byte now and then, and a fast one, with a pool whose requests are kept
// until the end of the case; each dripping server is asked for its endless text a given number of times.
template <std::size_t count>
struct dripping_servers {
    std::array<test::http_server, count> dripping;
    test::http_server fast;
    std::atomic<int> quick_finished = 0;
    net::request_pool pool{[this](data_request& request) { quick_finished += request.url.view().ends_with("/quick"); }};
    std::vector<tool::handle<data_request>> requests;

    explicit dripping_servers(int requests_each) {
        fast.serve("/quick", "text/plain", "x");
        for (test::http_server& server : dripping) {
            server.serve_raw("/slow", std::string(endless_text), ending::drip);
            for (int number = 0; number < requests_each; ++number)
                queue(server.url("/slow"), view::origin::of_url(server.url("/")));
        }
    }
    void queue(const std::string& url, const view::origin& as) {
        requests.push_back(tool::make_handle<data_request>(url, data_kind::element_data));
        requests.back()->requested_as = as;
        pool.queue(*requests.back());
    }
    std::size_t exchanges() const {
        std::size_t total = 0;
        for (const test::http_server& server : dripping)
            total += server.requests().size();
        return total;
    }

    static constexpr std::string_view endless_text =
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n";
};

// Two dripping origins hold the workers that their requests took and share them between them; a third origin's requests
// still find a worker.
TEST(request_pool, gives_every_origin_a_worker_however_long_the_others_hold_theirs) {
    dripping_servers<2> servers(6);
    auto& [dripping, fast, quick_finished, pool, requests] = servers;
    const auto queue = [&](const std::string& url, const view::origin& as) { servers.queue(url, as); };
    // Every worker is held, and each of the two origins holds one at least.
    ASSERT_TRUE(pump_until([&] {
        return !dripping[0].requests().empty() && !dripping[1].requests().empty() &&
               dripping[0].requests().size() + dripping[1].requests().size() >= 5;
    }));
    constexpr int quick_count = 12;
    for (int number = 0; number < quick_count; ++number)
        queue(fast.url("/quick"), view::origin());
    EXPECT_TRUE(pump_until([&] { return quick_finished == quick_count; })) << quick_finished << " quick requests";
    // The worker started for them ends once they are done, and takes none of the others' requests as it goes: the
    // threads do not grow with each turn that such an origin is given.
    const std::size_t threads = threads_of_process().size();
    for (int round = 2; round <= 4; ++round) {
        for (int number = 0; number < quick_count; ++number)
            queue(fast.url("/quick"), view::origin());
        ASSERT_TRUE(pump_until([&] { return quick_finished == round * quick_count; }));
    }
    EXPECT_TRUE(pump_until([&] { return threads_of_process().size() <= threads; }));
}

// A page can ask as many origins as it names host names, each of whose servers may hold its exchanges for ever: the
// workers that such origins are given beyond the view's five are few and fixed, and the local page's requests still
// find one of their own.
TEST(request_pool, gives_origins_that_wait_only_a_few_workers_more_and_the_local_page_one_besides) {
    dripping_servers<12> servers(3);
    auto& [dripping, fast, quick_finished, pool, requests] = servers;
    const auto queue = [&](const std::string& url, const view::origin& as) { servers.queue(url, as); };
    const auto exchanges = [&] { return servers.exchanges(); };
    ASSERT_TRUE(pump_until([&] { return exchanges() >= 7; }));
    Sleep(1000);
    EXPECT_EQ(exchanges(), 7u);
    for (int number = 0; number < 3; ++number)
        queue(fast.url("/quick"), view::origin());
    EXPECT_TRUE(pump_until([&] { return quick_finished == 3; })) << quick_finished << " quick requests";
    EXPECT_EQ(exchanges(), 7u);

    // With the local origin holding the worker kept for it, an exchange of a server's that ends frees its worker for
    // the requests of another server's that wait.
    fast.serve_raw("/held", std::string(servers.endless_text), ending::drip);
    queue(fast.url("/held"), view::origin());
    ASSERT_TRUE(pump_until([&] { return fast.requests().size() == 4; }));
    const auto one = std::ranges::find_if(dripping, [](const auto& server) { return server.requests().size() == 1; });
    ASSERT_NE(one, dripping.end());
    const test::http_server& ended = *one;
    const std::string cut = ended.url("/slow");
    const std::size_t before = exchanges() - ended.requests().size();
    pool.cut_short([&](const data_request& request) { return request.url.view() == cut; });
    EXPECT_TRUE(pump_until([&] { return exchanges() - ended.requests().size() > before; }));
}

// Origins that hold as many exchanges take their turns: a worker that a server's exchange frees goes to the origin that
// has waited longest without one, not back to the origin that had it, which has more requests waiting too.
TEST(request_pool, gives_a_freed_worker_to_the_origin_that_waited_longest) {
    dripping_servers<8> servers(0);
    auto& dripping = servers.dripping;
    for (int number = 0; number < 3; ++number) {
        for (test::http_server& server : dripping)
            servers.queue(server.url("/slow?" + std::to_string(number)), view::origin::of_url(server.url("/")));
    }
    // Seven origins hold a worker each; the eighth waits.
    ASSERT_TRUE(pump_until([&] { return servers.exchanges() >= 7; }));
    Sleep(500);
    ASSERT_EQ(servers.exchanges(), 7u);
    ASSERT_THAT(dripping.back().requests(), IsEmpty());
    ASSERT_EQ(dripping.front().requests().size(), 1u);

    const std::string asked = dripping.front().requests().front();
    const std::size_t path = asked.find(' ') + 1;
    const std::string running = dripping.front().url(asked.substr(path, asked.find(' ', path) - path));
    servers.pool.cut_short([&](const data_request& request) { return request.url.view() == running; });
    EXPECT_TRUE(pump_until([&] { return !dripping.back().requests().empty(); }));
    EXPECT_EQ(dripping.front().requests().size(), 1u);
}

// An abort that comes between two calls of an exchange closes none of its handles under it: its own thread closes them
// as it stops, so that no call is handed a handle that is closed, whose value may already be another one's. One that
// comes before the request is sent sends nothing; one that comes while the body is read reads no more of it.
TEST_F(http, leaves_the_handles_to_the_exchange_that_is_aborted_between_calls) {
    server.serve("/short", "text/plain", "body");
    server.serve_raw("/endless", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nbody", ending::endless);
    static net::http_exchange* aborted;
    static int calls_before_abort;
    static std::atomic<int> open_after_abort;
    net::http_exchange::before_waiting_call = [](HINTERNET handle) {
        if (calls_before_abort-- != 0)
            return;
        // From another thread, as a view's requests are stopped.
        std::thread([] { aborted->abort(); }).join();
        DWORD type = 0, size = sizeof type;
        open_after_abort = InternetQueryOptionA(handle, INTERNET_OPTION_HANDLE_TYPE, &type, &size) != FALSE ? 1 : 0;
    };
    const std::pair<const char*, int> cases[] = {{"/short", 0}, {"/endless", 0}, {"/endless", 3}};
    for (const auto& [path, calls] : cases) {
        const std::size_t sent_before = server.requests().size();
        net::http_exchange exchange;
        aborted = &exchange;
        calls_before_abort = calls;
        open_after_abort = -1;
        const auto request = request_for(path);
        exchange.run(*request, net::http_exchange::mode::background);
        ASSERT_TRUE(pump_until([] { return open_after_abort != -1; })) << path << " " << calls;
        EXPECT_EQ(open_after_abort, 1) << path << " " << calls;
        EXPECT_EQ(request->status, static_cast<std::uint32_t>(ERROR_INTERNET_OPERATION_CANCELLED)) << path;
        EXPECT_EQ(request->data_text(), "") << path;
        if (calls == 0) {
            EXPECT_EQ(server.requests().size(), sent_before) << path;
        }
    }
    net::http_exchange::before_waiting_call = nullptr;
}

// WinINet ends no call under way when its handles close, so the thread of an exchange that its caller gave up lives
// until its server lets go. A server keeps only a few such threads: its next exchanges wait for one to end, within
// their own limits and until they are aborted, and those of another server do not wait at all.
TEST_F(http, keeps_few_threads_of_the_exchanges_given_up_for_each_server) {
    const int kept_timeout = platform::options.connect_timeout.exchange(2000);
    test::http_server stalling;
    stalling.serve_raw("/silent", "", ending::stall);
    server.serve("/quick", "text/plain", "x");
    const auto run_until = [&](const std::string& url, std::chrono::milliseconds patience) {
        const auto request = tool::make_handle<data_request>(url, data_kind::element_data);
        request->wait_until = std::chrono::steady_clock::now() + patience;
        net::http_exchange().run(*request, net::http_exchange::mode::background);
        return request;
    };
    constexpr int given_up = 20;
    for (int number = 0; number < given_up; ++number) {
        const auto request =
            run_until(stalling.url("/silent?" + std::to_string(number)), std::chrono::milliseconds(50));
        EXPECT_EQ(request->status, static_cast<std::uint32_t>(ERROR_INTERNET_TIMEOUT)) << number;
    }
    ASSERT_TRUE(pump_until([&] { return stalling.requests().size() >= 8; }));
    Sleep(200);
    EXPECT_EQ(stalling.requests().size(), 8u);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run_until(server.url("/quick"), std::chrono::milliseconds(5000))->data_text(), "x");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));

    // One that waits for room is aborted as any other.
    net::http_exchange waiting;
    std::thread abort_soon([&] {
        Sleep(200);
        waiting.abort();
    });
    const auto aborted = request_for("/quick");
    aborted->url = stalling.url("/silent?aborted");
    const auto aborting = std::chrono::steady_clock::now();
    waiting.run(*aborted, net::http_exchange::mode::background);
    abort_soon.join();
    EXPECT_EQ(aborted->status, static_cast<std::uint32_t>(ERROR_INTERNET_OPERATION_CANCELLED));
    EXPECT_LT(std::chrono::steady_clock::now() - aborting, std::chrono::milliseconds(1000));
    EXPECT_EQ(stalling.requests().size(), 8u);

    // Once the calls of those given up run out of time, the server is asked again.
    run_until(stalling.url("/silent?later"), std::chrono::milliseconds(6000));
    EXPECT_EQ(stalling.requests().size(), 9u);
    platform::options.connect_timeout = kept_timeout;
}

TEST_F(http, keeps_few_threads_of_the_exchanges_given_up_however_many_servers_are_named) {
    // A server is cheap to name afresh; eight for each of nine servers would be 72, and the process keeps 64.
    const int kept_timeout = platform::options.connect_timeout.exchange(6000);
    std::vector<std::unique_ptr<test::http_server>> stalling;
    for (int number = 0; number < 9; ++number) {
        stalling.push_back(std::make_unique<test::http_server>());
        stalling.back()->serve_raw("/silent", "", ending::stall);
    }
    const auto sent = [&] {
        std::size_t all = 0;
        for (const auto& each : stalling)
            all += each->requests().size();
        return all;
    };
    // A server's eight at once, and server after server, as a server's pages that leave give them up; none of those
    // given up runs out of time before the last is sent.
    const view::origin asking_page = view::origin::of_url("http://pages.test/");
    std::atomic<int> timed_out = 0;
    for (const auto& each : stalling) {
        std::vector<std::thread> giving_up;
        for (int number = 0; number < 8; ++number) {
            giving_up.emplace_back([&, url = each->url("/silent?" + std::to_string(number))] {
                const auto request = tool::make_handle<data_request>(url, data_kind::element_data);
                request->requested_as = asking_page;
                request->wait_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
                net::http_exchange().run(*request, net::http_exchange::mode::background);
                timed_out += request->status == ERROR_INTERNET_TIMEOUT;
            });
        }
        for (std::thread& thread : giving_up)
            thread.join();
    }
    EXPECT_EQ(timed_out, 72);
    ASSERT_TRUE(pump_until([&] { return sent() >= 64; }));
    Sleep(200);
    EXPECT_EQ(sent(), 64u);

    // Until the calls of those given up run out of time, every server waits for what a server's page asks of it; then
    // there is room again. What the host or a local page asks for waits only for its own server's, at any time.
    server.serve("/quick", "text/plain", "x");
    const auto held = tool::make_handle<data_request>(server.url("/quick"), data_kind::element_data);
    held->requested_as = asking_page;
    held->wait_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    net::http_exchange().run(*held, net::http_exchange::mode::background);
    EXPECT_EQ(held->status, static_cast<std::uint32_t>(ERROR_INTERNET_TIMEOUT));
    EXPECT_TRUE(server.requests().empty());
    const auto local = tool::make_handle<data_request>(server.url("/quick"), data_kind::element_data);
    local->wait_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3000);
    const auto asking = std::chrono::steady_clock::now();
    EXPECT_TRUE(net::request_http_sync(*local));
    EXPECT_EQ(local->data_text(), "x");
    EXPECT_LT(std::chrono::steady_clock::now() - asking, std::chrono::milliseconds(2000));
    const auto later = tool::make_handle<data_request>(server.url("/quick"), data_kind::element_data);
    later->requested_as = asking_page;
    later->wait_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(40000);
    net::http_exchange().run(*later, net::http_exchange::mode::background);
    EXPECT_EQ(later->data_text(), "x");
    platform::options.connect_timeout = kept_timeout;
}

} // namespace

namespace {

/// The handles of WinINet of a type open in the process, as Wine numbers them.
std::set<UINT_PTR> open_handles(DWORD of_type) {
    std::set<UINT_PTR> handles;
    for (UINT_PTR value = 1; value < 4096; ++value) {
        DWORD type = 0, size = sizeof type;
        if (InternetQueryOptionA(reinterpret_cast<HINTERNET>(value), INTERNET_OPTION_HANDLE_TYPE, &type, &size) &&
            type == of_type)
            handles.insert(value);
    }
    return handles;
}

int open_sessions() {
    return static_cast<int>(open_handles(INTERNET_HANDLE_TYPE_INTERNET).size());
}

/// How many of a type are open that were not among those given.
int opened_since(const std::set<UINT_PTR>& before, DWORD of_type) {
    return static_cast<int>(
        std::ranges::count_if(open_handles(of_type), [&](UINT_PTR each) { return !before.contains(each); }));
}

// Under Wine, WinINet keeps the connections of a session in a list that it changes without a lock: exchanges on
// several threads that shared one session corrupted it now and then, and a connection faulted as it closed.
TEST_F(http, gives_exchanges_under_way_at_once_sessions_of_their_own) {
    server.serve("/short", "text/plain", "body");
    static std::atomic<int> calls;
    static std::atomic<int> most_sessions;
    calls = 0;
    most_sessions = 0;
    net::http_exchange::before_waiting_call = [](HINTERNET) {
        // The first exchange waits until the other is under way too.
        ++calls;
        for (int wait = 0; calls < 2 && wait < 500; ++wait)
            Sleep(10);
        const int sessions = open_sessions();
        for (int most = most_sessions; sessions > most && !most_sessions.compare_exchange_weak(most, sessions);) {
        }
    };
    std::vector<std::thread> threads;
    for (int number = 0; number < 2; ++number) {
        threads.emplace_back([this] {
            const auto request = request_for("/short");
            net::http_exchange().run(*request, net::http_exchange::mode::background);
            EXPECT_EQ(request->data_text(), "body");
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    net::http_exchange::before_waiting_call = nullptr;
    EXPECT_GE(most_sessions, 2);
}

// Whatever becomes of an exchange, the session that it opened is closed with its other handles, once, on its own
// thread: answered, redirected to another server, refused, aborted before it began, or given up while its call waits.
TEST_F(http, closes_the_handles_of_every_exchange_however_it_ends) {
    const int kept_timeout = platform::options.connect_timeout.exchange(500);
    test::http_server other;
    other.serve("/there", "text/plain", "there");
    server.serve("/short", "text/plain", "body");
    server.serve_raw("/away", "HTTP/1.0 302 Found\r\nLocation: " + other.url("/there") + "\r\n\r\n", ending::close);
    server.serve_raw("/silent", "", ending::stall);
    const DWORD types[] = {INTERNET_HANDLE_TYPE_INTERNET, INTERNET_HANDLE_TYPE_CONNECT_HTTP,
                           INTERNET_HANDLE_TYPE_HTTP_REQUEST};
    std::vector<std::set<UINT_PTR>> before;
    for (const DWORD type : types)
        before.push_back(open_handles(type));
    const auto still_open = [&] {
        int open = 0;
        for (std::size_t type = 0; type < before.size(); ++type)
            open += opened_since(before[type], types[type]);
        return open;
    };
    struct run_case {
        std::string url;
        bool aborted_first;
        std::chrono::milliseconds patience;
        std::string answer;
    };
    const run_case cases[] = {
        {server.url("/short"), false, std::chrono::milliseconds(5000), "body"},
        {server.url("/away"), false, std::chrono::milliseconds(5000), "there"},
        {"http://127.0.0.1:9/refused", false, std::chrono::milliseconds(5000), ""},
        {server.url("/short"), true, std::chrono::milliseconds(5000), ""},
        {server.url("/silent"), false, std::chrono::milliseconds(100), ""},
    };
    for (int round = 0; round < 4; ++round) {
        for (const run_case& each : cases) {
            const auto request = tool::make_handle<data_request>(each.url, data_kind::element_data);
            request->wait_until = std::chrono::steady_clock::now() + each.patience;
            net::http_exchange exchange;
            if (each.aborted_first)
                exchange.abort();
            exchange.run(*request, net::http_exchange::mode::background);
            EXPECT_EQ(request->data_text(), each.answer) << each.url;
        }
    }
    // Those given up end once their calls run out of time.
    EXPECT_TRUE(pump_until([&] { return still_open() == 0; })) << still_open();
    platform::options.connect_timeout = kept_timeout;
}

// An abort that comes during a call closes the request's handle alone, which cuts the call short where WinINet can.
// The connection and the session are left to the exchange's own thread, which closes them once its call has returned:
// closing the connection walks its list of handles, out of which the returning call takes the request.
TEST_F(http, leaves_all_but_the_request_to_the_exchange_that_is_aborted_during_a_call) {
    const int kept_timeout = platform::options.connect_timeout.exchange(1000);
    test::http_server stalling;
    stalling.serve_raw("/silent", "", ending::stall);
    // Exchanges given up before may still end meanwhile: only those opened after this point are counted.
    std::array<std::set<UINT_PTR>, 3> before;
    const DWORD types[] = {INTERNET_HANDLE_TYPE_INTERNET, INTERNET_HANDLE_TYPE_CONNECT_HTTP,
                           INTERNET_HANDLE_TYPE_HTTP_REQUEST};
    for (int type = 0; type < 3; ++type)
        before[type] = open_handles(types[type]);
    const auto opened = [&] {
        std::array<int, 3> counts;
        for (int type = 0; type < 3; ++type)
            counts[type] = opened_since(before[type], types[type]);
        return counts;
    };
    net::http_exchange exchange;
    std::array<int, 3> after_abort{};
    std::thread aborting([&] {
        for (int wait = 0; stalling.requests().empty() && wait < 500; ++wait)
            Sleep(10);
        Sleep(50);
        exchange.abort();
        after_abort = opened();
    });
    const auto request = tool::make_handle<data_request>(stalling.url("/silent"), data_kind::element_data);
    exchange.run(*request, net::http_exchange::mode::background);
    aborting.join();

    EXPECT_EQ(request->status, static_cast<std::uint32_t>(ERROR_INTERNET_OPERATION_CANCELLED));
    ASSERT_EQ(stalling.requests().size(), 1u);
    // The session and the connection are open still; the request is not.
    EXPECT_THAT(after_abort, ElementsAre(1, 1, 0));
    // Once its call runs out of time, the exchange's thread closes the rest.
    EXPECT_TRUE(pump_until([&] { return opened() == std::array{0, 0, 0}; }));
    platform::options.connect_timeout = kept_timeout;
}

} // namespace
