// Processes that end while their windows are at work: requests in flight, timers and animations running.

#include "endurance/process_census.h"
#include "host/host.h"
#include "runner/crash_report.h"
#include "runner/http_server.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace test {
namespace {

/// Tells a run of this program that it is the process that ends, and where its server is.
constexpr const char* server_variable = "PELORID_ENDING_SERVER";
/// How that process ends.
constexpr const char* way_variable = "PELORID_ENDING_WAY";

enum class ending_way {
    /// With windows open, their requests in flight and their timers running.
    with_windows_open,
    /// Right after many windows are closed, with their objects still held.
    right_after_closing,
    /// After the module is unloaded, once every object is let go.
    after_unloading,
    /// While another thread of the host loads pages into a window of its own, so that the process ends with the
    /// module's code running on that thread too.
    with_a_window_thread_at_work,
    /// From within the module's window procedure: the host is asked about a closing window and ends there.
    from_a_window_procedure,
    /// From a thread of the host's own while its window thread goes on at work.
    from_another_thread,
    /// By returning from `main` with windows open: the host's own statics go first, then the process.
    returning_from_main,
    /// With windows open, the module having been loaded by another library, which lets go of it as it is detached, and
    /// which sees there whether the module has let go of what it keeps for the thread that ends the process.
    loaded_by_a_library,
};
constexpr int way_count = 8;

constexpr int connect_timeout_ms = 300;

/// Pictures and a sheet whose servers never finish, a page's timer and an animation that never ends. A server that
/// feeds an answer's head a byte at a time holds the exchange for as long as it does, since nothing ends a call of
/// WinINet that is under way: the process that waits for its threads leaves those out.
std::string busy_page(const std::string& server, int number, bool with_slow_heads) {
    std::string page =
        "<style>"
        "div.tick { assigned!: self.start-timer(5); timer!: self.n = int(self.n) + 1; }"
        "div.move { assigned!: self.start-animation(); animation-step!: self:checked = !self:checked, 1; }"
        "div.move:checked { background: red; }"
        "</style><div.tick>t</div><div.move>m</div>"
        // The window's thread lists the element of an access key.
        "<a href='#' accesskey='k'>k</a>";
    for (const char* path : {"/stall.png", "/endless.png", "/late.css", "/drip.png"}) {
        if (with_slow_heads || std::string_view(path) != "/drip.png")
            page += "<img src='" + server + path + "?" + std::to_string(number) + "'>";
    }
    return page + "<p style='background-image:url(" + server + "/endless.png?b" + std::to_string(number) + ")'>p</p>";
}

/// A document whose host ends the process when the module asks it, from the window's last message, whether it may let
/// the document go.
class ending_client : public client {
public:
    using client::client;
    HRESULT QueryUnload(const wchar_t* url) override {
        if (std::wstring_view(url) == L"final-message")
            ExitProcess(testing::Test::HasFailure() ? 3 : 0);
        return client::QueryUnload(url);
    }
};

/// Has the library beside the test programs load the module, as a host's own library would.
HMODULE load_through_a_library() {
    const HMODULE loader = LoadLibraryW((binary_folder() / "ending_loader.dll").c_str());
    EXPECT_NE(loader, nullptr);
    using load_function = BOOL (*)(const wchar_t*);
    const auto load = reinterpret_cast<load_function>(reinterpret_cast<void*>(GetProcAddress(loader, "load_module")));
    EXPECT_NE(load, nullptr);
    EXPECT_TRUE(load && load((binary_folder() / "pelorid.dll").c_str()));
    return loader;
}

/// Has that library watch what the module keeps of the calling thread, which is about to end the process.
void watch_the_ending_thread(HMODULE loader) {
    using watch_function = void (*)();
    const auto watch =
        reinterpret_cast<watch_function>(reinterpret_cast<void*>(GetProcAddress(loader, "watch_the_ending_thread")));
    ASSERT_NE(watch, nullptr);
    watch();
}

/// The process that ends: it is this program again, started by the test below.
TEST(ending, DISABLED_a_process_at_work) {
    const char* const server = std::getenv(server_variable);
    const char* const way_number = std::getenv(way_variable);
    ASSERT_TRUE(server && way_number);
    const auto way = static_cast<ending_way>(std::atoi(way_number));
    // As a host that ends: at once, without letting go of anything that it holds.
    const auto end_now = [] { ExitProcess(testing::Test::HasFailure() ? 3 : 0); };
    constexpr int window_count = 8;

    const HMODULE loader = way == ending_way::loaded_by_a_library ? load_through_a_library() : nullptr;
    // A host that ends without unloading the module is the common case.
    auto* const module = new library;
    // A stalled exchange that a closed window cuts short ends within the time-outs, which are short here.
    EXPECT_EQ(module->make<IWindow>(class_id::window)->SetHtmlOption(html_option::connect_timeout, connect_timeout_ms),
              S_OK);
    auto windows = std::make_unique<std::vector<std::unique_ptr<host_window>>>();
    const long threads_before = count_threads();
    for (int number = 0; number < window_count; ++number)
        windows->push_back(
            std::make_unique<host_window>(*module, busy_page(server, number, way != ending_way::after_unloading)));
    pump_for(150);

    if (way == ending_way::from_a_window_procedure) {
        host_window ending(*module, Ref(new ending_client(busy_page(server, window_count, true))).Get());
        pump_for(50);
        ending->DestroyWindow();
        ADD_FAILURE() << "the process went on after its host ended it";
        end_now();
    }
    if (way == ending_way::from_another_thread) {
        std::thread([end_now] {
            Sleep(100);
            end_now();
        }).detach();
        pump_for(10'000);
        ADD_FAILURE() << "the process went on after its host ended it";
        end_now();
    }
    if (way == ending_way::returning_from_main)
        std::exit(testing::Test::HasFailure() ? 3 : 0);
    if (way == ending_way::loaded_by_a_library) {
        watch_the_ending_thread(loader);
        end_now();
    }

    if (way == ending_way::with_a_window_thread_at_work) {
        std::atomic<int> loads = 0;
        // Never joined: it is at work until the process ends.
        std::thread([module, &loads, server] {
            host_window shown(*module, busy_page(server, window_count, true));
            for (int number = 0;; ++number) {
                const Ref<client> next(new client(busy_page(server, window_count + number % 4, number % 2 == 0)));
                shown->LoadHtml(next.Get());
                ++loads;
                pump_until([] { return true; });
            }
        }).detach();
        EXPECT_TRUE(pump_until([&] { return loads.load() >= 20; }));
        end_now();
    }

    // Half the windows close at once, while their requests are in flight.
    for (int number = 0; number < window_count; number += 2)
        (*windows)[number]->object->DestroyWindow();
    pump_for(10);
    if (way == ending_way::with_windows_open)
        end_now();

    for (int number = 1; number < window_count; number += 2)
        (*windows)[number]->object->DestroyWindow();
    if (way == ending_way::right_after_closing)
        end_now();

    windows.reset();
    EXPECT_EQ(module->object_count(), 0);
    // Nothing of the module runs on once its windows are gone, but the exchanges that were under way, within their
    // time-outs.
    const ULONGLONG closed = GetTickCount64();
    EXPECT_TRUE(pump_until([&] { return count_threads() <= threads_before; }));
    EXPECT_LT(GetTickCount64() - closed, 5u * connect_timeout_ms + 2000)
        << count_threads() << " threads, " << threads_before << " before the windows";
    delete module;
    EXPECT_EQ(GetModuleHandleW((binary_folder() / "pelorid.dll").c_str()), nullptr);
    end_now();
}

// A host may end its process as soon as it has closed its windows, and a thread still ending then can bring the process
// down: so by the time a window is closed, nothing that its requests started is left ending. (An exchange that WinINet
// keeps in a call is left to end by itself; these, refused at once, are not.)
TEST(ending, leaves_no_thread_of_a_closed_window_ending) {
    const std::string refused = http_server().url("/");
    library module;
    for (int round = 0; round < 5; ++round) {
        const long before = count_threads();
        const std::string query = "?" + std::to_string(round);
        host_window window(module, "<img src='" + refused + "a.png" + query + "'><p style='background-image:url(" +
                                       refused + "b.png" + query + ")'>p</p>");
        pump_for(300);
        window->DestroyWindow();
        EXPECT_EQ(count_threads(), before) << "round " << round;
    }
}

/// Runs the process above; answers its exit code, or nothing when it did not end within `patience`.
std::optional<DWORD> run_ending(const std::string& server, ending_way way, DWORD patience) {
    return run_test_alone("ending.DISABLED_a_process_at_work",
                          {{server_variable, server}, {way_variable, std::to_string(static_cast<int>(way))}}, patience);
}

TEST(ending, of_processes_whose_windows_are_at_work_is_orderly) {
    const int rounds = rounds_from_environment("PELORID_ENDURANCE_ROUNDS", 2) * way_count;
    set_deadline(std::chrono::seconds(60 + 20 * rounds));
    http_server server;
    const std::string png_head = "HTTP/1.0 200 OK\r\nContent-Type: image/png\r\n\r\n";
    server.serve_raw("/drip.png", png_head + plain_png(0xFF0000), http_server::ending::drip);
    server.serve_raw("/stall.png", png_head, http_server::ending::stall);
    server.serve_raw("/endless.png", png_head + "\x89PNG", http_server::ending::endless);
    server.serve_raw("/late.css", "HTTP/1.0 200 OK\r\nContent-Type: text/css\r\n\r\np{}", http_server::ending::stall);
    for (int round = 0; round < rounds; ++round) {
        const auto way = static_cast<ending_way>(round % way_count);
        // 3: a check of the ending process failed; 4: the module let go of a handle of the thread that ended it.
        EXPECT_EQ(run_ending(server.url(""), way, 30000), 0u) << "round " << round << ", way " << static_cast<int>(way);
    }
}

} // namespace
} // namespace test
