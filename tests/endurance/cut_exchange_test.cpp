// Exchanges that a page leaves stalled as the host moves on: what they took comes back once they have ended.
//
// The servers run in this process and the host that is measured in another, so that the threads and handles of the
// servers' own stalled connections are not counted against the module.

#include "endurance/process_census.h"
#include "host/host.h"
#include "runner/http_server.h"

#include <wininet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace test {
namespace {

using ending = http_server::ending;

/// Tells a run of this program that it is the measured host, and where the stalling server and the pages' server are.
constexpr const char* stalling_variable = "PELORID_CUT_STALLING";
constexpr const char* pages_variable = "PELORID_CUT_PAGES";

/// Short, so that a stalled exchange ends within a second or two, yet longer than a page is shown: the pictures of
/// each page are still in flight when the next replaces it.
constexpr int connect_timeout_ms = 1000;
constexpr DWORD shown_ms = 300;
/// Loads measured after the warming ones; what they leave must not grow with their number.
const int measured_loads = rounds_from_environment("PELORID_ENDURANCE_LOADS", 12);
constexpr int stalled_pictures = 6;

long handles_of(const process_census& census, const wchar_t* type) {
    const auto found = census.handles.find(type);
    return found == census.handles.end() ? 0 : found->second;
}

/// The heap blocks that the system's network library keeps for each exchange it has performed, whatever became of
/// it: measured here by the same calls, made without the module, against `server`.
long system_blocks_per_exchange(const std::string& server) {
    // The servers' URLs are of the loopback's address and a port: "http://127.0.0.1:port/".
    const std::size_t colon = server.rfind(':');
    const std::string host = server.substr(7, colon - 7);
    const auto port = static_cast<INTERNET_PORT>(std::atoi(server.c_str() + colon + 1));
    const HINTERNET session = InternetOpenA("census", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    const auto exchange = [&](int number) {
        const HINTERNET connection =
            InternetConnectA(session, host.c_str(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        const char* types[] = {"*/*", nullptr};
        const std::string target = "/ready.png?census-" + std::to_string(number);
        const HINTERNET request = HttpOpenRequestA(connection, "GET", target.c_str(), "HTTP/1.0", "", types,
                                                   INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT, 0);
        if (HttpSendRequestA(request, nullptr, 0, nullptr, 0)) {
            char piece[4096];
            for (DWORD count = 1; count != 0 && InternetReadFile(request, piece, sizeof piece, &count);) {
            }
        }
        InternetCloseHandle(request);
        InternetCloseHandle(connection);
    };
    // The first calls make what the library keeps for good; those that follow keep their share each.
    constexpr int exchanges = 20;
    for (int number = 0; number < exchanges; ++number)
        exchange(number);
    process_census::take(); // Whose first call makes what it keeps too.
    const long before = process_census::take().heap_blocks;
    for (int number = exchanges; number < 2 * exchanges; ++number)
        exchange(number);
    const long kept = process_census::take().heap_blocks - before;
    InternetCloseHandle(session);
    return std::max(0L, (kept + exchanges - 1) / exchanges);
}

/// Loads a few times to warm up, takes a census, loads `measured_loads` times more, waits until the exchanges that
/// the loads left have ended, and expects the process to hold about what it held before: nothing that grows with the
/// number of loads but the heap blocks that the system's network library keeps of each exchange (at most `exchanges`
/// a load, `system_blocks` each). `load` answers false when it could not load.
void expect_nothing_kept(const std::function<bool(int round)>& load, long exchanges, long system_blocks,
                         const char* what) {
    // Past the time limit of a call that waits for the network, after which a stalled exchange has ended.
    const auto settle = [] {
        pump_for(5 * connect_timeout_ms / 2);
        return count_threads();
    };
    int round = 0;
    for (; round < 3; ++round)
        ASSERT_TRUE(load(round)) << what << ", load " << round;
    const long threads = settle();
    const process_census before = process_census::take();
    for (const int last = round + measured_loads; round < last; ++round)
        ASSERT_TRUE(load(round)) << what << ", load " << round;
    // Every exchange outlasted by its time limits has ended by then.
    EXPECT_TRUE(pump_until([&] { return count_threads() <= threads; })) << what << ": " << count_threads();
    settle();
    const process_census after = process_census::take();
    const auto message = [&] {
        return std::string(what) + "\nbefore: " + testing::PrintToString(before) +
               "\nafter:  " + testing::PrintToString(after);
    };
    EXPECT_LE(handles_of(after, L"Thread"), handles_of(before, L"Thread") + 1) << message();
    EXPECT_LE(after.committed_kb, before.committed_kb + 1024) << message();
    EXPECT_LE(after.heap_blocks, before.heap_blocks + 100 + measured_loads * exchanges * system_blocks) << message();
}

/// The measured host, which the test below runs as a process of its own; its servers are the test's.
TEST(cut_exchanges, DISABLED_a_host_that_moves_on) {
    const char* const stalling_server = std::getenv(stalling_variable);
    const char* const pages_server = std::getenv(pages_variable);
    ASSERT_TRUE(stalling_server && pages_server);
    const std::string stalling = stalling_server, pages = pages_server;
    const long system_blocks = system_blocks_per_exchange(pages);
    std::printf("The system's network library keeps %ld heap blocks of each exchange.\n", system_blocks);
    const library module;
    ASSERT_EQ(module.make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, connect_timeout_ms),
              S_OK);

    {
        // Served pages whose pictures stall, some after their head and some before a byte, each replaced by the next
        // while its pictures are in flight.
        const host_window window(module, "<p>first</p>");
        const auto load = [&](int round) {
            std::string page = "<html><body>";
            for (int picture = 0; picture < stalled_pictures; ++picture) {
                const std::string query = "?" + std::to_string(round) + "-" + std::to_string(picture);
                page += "<img src='" + stalling + (picture % 2 ? "silent.png" : "head.png") + query + "'>";
            }
            page += "<img src='" + pages + "ready.png?" + std::to_string(round) + "'></body></html>";
            if (window->LoadHtml(Ref(new one_page_client(pages + "page.htm?" + std::to_string(round), page)).Get()) !=
                S_OK)
                return false;
            pump_for(shown_ms);
            return true;
        };
        expect_nothing_kept(load, stalled_pictures + 1, system_blocks, "pages left with stalled pictures");
    }
    {
        // Markup that the host appends, whose sheet imports from a server that stalls.
        const host_window window(module, Ref(new one_page_client(pages + "page.htm", "<div id=d></div>")).Get());
        pump_for(100);
        const auto load = [&](int round) {
            const std::string markup =
                "<style>@import url(" + stalling + "head.css?" + std::to_string(round) + ");</style><p>appended</p>";
            const Ref<IElement> target = window.find("#d");
            return target && SUCCEEDED(target->AppendHtml(markup.data(), UINT(markup.size())));
        };
        expect_nothing_kept(load, 1, system_blocks, "appended sheets that stall");
    }
}

/// A host that loads page after page, or appends markup again and again, while the servers they name stall: the
/// exchanges that it cuts short, and those that run out of time, give back their threads, handles and memory once
/// they have ended, however many there were.
TEST(cut_exchanges, give_back_what_stalled_exchanges_took) {
    http_server stalling, pages;
    stalling.serve_raw("/head.png", "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n",
                       ending::stall);
    stalling.serve_raw("/silent.png", "", ending::stall);
    stalling.serve_raw("/head.css", "HTTP/1.1 200 OK\r\nContent-Type: text/css\r\nContent-Length: 100000\r\n\r\n",
                       ending::stall);
    pages.serve("/ready.png", "image/png", plain_png(0x00FF00));
    EXPECT_EQ(run_test_alone("cut_exchanges.DISABLED_a_host_that_moves_on",
                             {{stalling_variable, stalling.url("/")}, {pages_variable, pages.url("/")}}, 120'000),
              0u);
    // Each page's pictures and each appended sheet were asked for.
    EXPECT_GE(stalling.requests().size(), std::size_t(2 * (3 + measured_loads)));
}

/// Tells a run of this program that it is the host whose threads are counted, and the stalling server of each route
/// by which it cuts exchanges short, and the pages' server, each URL after a space.
constexpr const char* routes_variable = "PELORID_CUT_ROUTES";

/// Long enough that what a route cuts is still stalled when the route ends.
constexpr int held_connect_timeout_ms = 5000;
constexpr int route_steps = 60;
constexpr DWORD step_ms = 50;
constexpr int pictures_a_step = 20;
/// The threads that one route may add: those of the exchanges given up that a server keeps, those that its window's
/// workers and exchanges under way hold, and a few more of the system's.
constexpr long most_added_threads = 40;

struct cut_route {
    const char* what;
    std::function<void(const std::string& stalling, const std::string& pages, int step)> start;
    std::function<void(const std::string& stalling, const std::string& pages, int step)> step;
    std::function<void()> finish;
};

std::string stalled_pictures_page(const std::string& stalling, int step) {
    std::string page = "<html><body>";
    for (int picture = 0; picture < pictures_a_step; ++picture)
        page += "<img src='" + stalling + "silent.png?" + std::to_string(step) + "-" + std::to_string(picture) + "'>";
    return page + "</body></html>";
}

/// The measured host, which the test below runs as a process of its own; its servers are the test's.
TEST(cut_exchanges, DISABLED_a_host_that_cuts_exchanges_by_every_route) {
    const char* const given = std::getenv(routes_variable);
    ASSERT_TRUE(given);
    std::vector<std::string> servers;
    for (std::istringstream words(given); !words.eof();)
        words >> servers.emplace_back();
    const library module;
    ASSERT_EQ(
        module.make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, held_connect_timeout_ms),
        S_OK);
    const std::string pages = servers.back();
    std::optional<host_window> window;
    const auto client = [&](const std::string& url, std::string page) { return Ref(new one_page_client(url, page)); };
    const auto load = [&](const std::string& url, std::string page) {
        EXPECT_EQ((*window)->LoadHtml(client(url, std::move(page)).Get()), S_OK);
    };
    const auto set_each = [&](const char* selector, const char* name, const std::function<std::string(int)>& value) {
        for (int index = 0; index < pictures_a_step; ++index) {
            const Ref<IElement> element = window.value().find((selector + std::to_string(index)).c_str());
            const std::string text = value(index);
            if (element)
                element->SetAttributeValue(name, std::wstring(text.begin(), text.end()).c_str());
        }
    };
    const auto numbered = [](const char* tag, const std::string& attributes) {
        std::string markup;
        for (int index = 0; index < pictures_a_step; ++index)
            markup += "<" + std::string(tag) + " id=e" + std::to_string(index) + " " + attributes + "></" + tag + ">";
        return markup;
    };
    const cut_route routes[] = {
        {"pages replaced", [&](const std::string&, const std::string&, int) { window.emplace(module, "<p>first</p>"); },
         [&](const std::string& stalling, const std::string&, int step) {
             load(pages + "page.htm?" + std::to_string(step), stalled_pictures_page(stalling, step));
         },
         [&] { window.reset(); }},
        {"pictures given another source",
         [&](const std::string&, const std::string&, int) {
             window.emplace(
                 module, client(pages + "pictures.htm", "<html><body>" + numbered("img", "") + "</body></html>").Get());
         },
         [&](const std::string& stalling, const std::string&, int step) {
             set_each("#e", "src", [&](int index) {
                 return stalling + "silent.png?" + std::to_string(step) + "-" + std::to_string(index);
             });
         },
         [&] { window.reset(); }},
        {"frames sent elsewhere by their page's code",
         [&](const std::string& stalling, const std::string&, int) {
             std::string rules = "frame { display: block; width: 20px; height: 20px }", frames;
             for (int index = 0; index < pictures_a_step; ++index) {
                 const std::string one = stalling + "silent.htm?" + std::to_string(index) + "-one";
                 const std::string two = stalling + "silent.htm?" + std::to_string(index) + "-two";
                 const std::string id = "f" + std::to_string(index);
                 rules += "#" + id + " { assigned!: self.start-timer(50); timer!: self.src = self.src == \"" + one +
                          "\" ? \"" + two + "\" # \"" + one + "\"; }";
                 frames += "<frame id=" + id + " src='" + one + "'></frame>";
             }
             window.emplace(module,
                            client(pages + "frames.htm",
                                   "<html><head><style>" + rules + "</style></head><body>" + frames + "</body></html>")
                                .Get());
         },
         [](const std::string&, const std::string&, int) {}, [&] { window.reset(); }},
        {"windows closed", [](const std::string&, const std::string&, int) {},
         [&](const std::string& stalling, const std::string&, int step) {
             window.emplace(
                 module,
                 client(pages + "page.htm?" + std::to_string(step), stalled_pictures_page(stalling, step)).Get());
         },
         [&] { window.reset(); }},
    };
    ASSERT_EQ(servers.size(), std::size(routes) + 1);
    for (std::size_t route = 0; route < std::size(routes); ++route) {
        const cut_route& cutting = routes[route];
        const std::string& stalling = servers[route];
        cutting.start(stalling, pages, 0);
        pump_for(200);
        const process_census before = process_census::take();
        long most_threads = before.threads;
        for (int step = 0; step < route_steps; ++step) {
            cutting.step(stalling, pages, step);
            pump_for(step_ms);
            most_threads = std::max(most_threads, count_threads());
        }
        const process_census after = process_census::take();
        cutting.finish();
        long handles_before = 0, handles_after = 0;
        for (const auto& [type, count] : before.handles)
            handles_before += count;
        for (const auto& [type, count] : after.handles)
            handles_after += count;
        std::printf("%s: at most %ld threads more, %ld more at the end, %ld handles and %ld KB more\n", cutting.what,
                    most_threads - before.threads, after.threads - before.threads, handles_after - handles_before,
                    after.committed_kb - before.committed_kb);
        EXPECT_LE(most_threads, before.threads + most_added_threads) << cutting.what;
        // What this route left stalled ends before the next route begins.
        pump_for(held_connect_timeout_ms + 1500);
    }
}

/// A host that cuts exchanges short as fast as it can by every route, against servers that never answer: the threads
/// of what it gave up stay few, whatever the number of exchanges cut.
TEST(cut_exchanges, keep_the_threads_of_what_was_given_up_few) {
    std::vector<std::unique_ptr<http_server>> stalling;
    std::string routes;
    for (int route = 0; route < 4; ++route) {
        http_server& server = *stalling.emplace_back(std::make_unique<http_server>());
        server.serve_raw("/silent.png", "", ending::stall);
        server.serve_raw("/silent.htm", "", ending::stall);
        routes += server.url("/") + " ";
    }
    http_server pages;
    routes += pages.url("/");
    EXPECT_EQ(run_test_alone("cut_exchanges.DISABLED_a_host_that_cuts_exchanges_by_every_route",
                             {{routes_variable, routes}}, 180'000),
              0u);
    for (const auto& server : stalling) {
        std::printf("%zu exchanges asked for\n", server->requests().size());
        EXPECT_FALSE(server->requests().empty());
    }
}

} // namespace
} // namespace test
