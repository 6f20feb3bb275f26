#include "busy_metrics.h"

#include "engine.h"
#include "page_metrics.h"
#include "report.h"
#include "stopwatch.h"

#include "runner/http_server.h"

#include <psapi.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <vector>

using namespace pelorid;

namespace {

constexpr DWORD busy_milliseconds = 20'000;
constexpr DWORD click_limit_milliseconds = 60'000;
constexpr int clicks = 5;
constexpr double megabyte = 1024.0 * 1024.0;

double working_set_megabytes() {
    PROCESS_MEMORY_COUNTERS counters{sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.WorkingSetSize) / megabyte;
}

/// The processor time, user and kernel, that the calling thread has spent, in milliseconds: what the view's work
/// costs whatever else the machine runs, where a timer's rate falls with the machine's load.
double thread_cpu_milliseconds() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME& time) {
        return static_cast<double>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 10'000.0;
}

/// The longest that one message's dispatch has held the thread: no click and no timer of the page is answered
/// meanwhile, and the clicks that the busy time sends wait for it to end before they are even sent.
ULONGLONG longest_dispatch = 0;

/// Dispatches one message at a time until `done` or the time is up, so that a queue that is never empty still ends.
template <typename Done>
bool pump_until(DWORD milliseconds, Done done) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return false;
        if (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            const ULONGLONG dispatched = GetTickCount64();
            DispatchMessageW(&message);
            longest_dispatch = std::max(longest_dispatch, GetTickCount64() - dispatched);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 10)),
                                      QS_ALLINPUT);
        }
    }
    return true;
}

/// The number in an attribute; 0 without one.
int number_in(IElement& element, const char* attribute) {
    const wchar_t* text = nullptr;
    return element.GetAttribute(attribute, &text) == S_OK && text ? static_cast<int>(std::wcstol(text, nullptr, 10))
                                                                  : 0;
}

Ref<IElement> element_by_id(bench_window& window, const char* id) {
    Ref<IElement> found;
    if (window.root()->GetElementByID(id, found.Put()) != S_OK)
        return {};
    return found;
}

/// Clicks the element with the real mouse and answers the milliseconds until its script counted the click; the limit
/// when it never did.
double click_wait(bench_window& window, IElement& target) {
    RECT box{};
    target.GetElementLocation(&box, location_area::border_box | location_origin::view);
    POINT point{box.left + 2, box.top + 2};
    ClientToScreen(window.handle(), &point);
    SetCursorPos(point.x, point.y);
    const int before = number_in(target, "clicks");
    const ULONGLONG start = GetTickCount64();
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    pump_until(click_limit_milliseconds, [&] { return number_in(target, "clicks") > before; });
    return static_cast<double>(GetTickCount64() - start);
}

/// Where a document names "{served}" followed by a file's name, the server's address stands in its place, and the
/// server sends that file of the folder: the page stays local, and what it shows of them comes from a server. When
/// the page names one, the server sends every document, sheet and image of the folder, for what the served documents
/// show and the frames that they hold, with the same placeholder replaced in each; slow.png answers a byte at a time, a
/// fifth of a second apart, whatever its query.
std::string serve_named_files(const std::wstring& path, std::string bytes, test::http_server& server) {
    constexpr std::string_view placeholder = "{served}";
    const std::string url = server.url("/");
    const auto with_server = [&](std::string text) {
        for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
            text.replace(at, placeholder.size(), url);
            at += url.size();
        }
        return text;
    };
    if (bytes.find(placeholder) == std::string::npos)
        return bytes;
    const std::wstring folder = path.substr(0, path.find_last_of(L"\\/") + 1);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = "/" + entry.path().filename().string();
        if (entry.path().extension() == L".gif")
            server.serve(name, "image/gif", read_file(entry.path().wstring()));
        else if (entry.path().extension() == L".png")
            server.serve(name, "image/png", read_file(entry.path().wstring()));
        else if (entry.path().extension() == L".css")
            server.serve(name, "text/css", read_file(entry.path().wstring()));
        else if (entry.path().extension() == L".htm")
            server.serve(name, "text/html", with_server(read_file(entry.path().wstring())));
    }
    server.serve_raw("/slow.png", "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n",
                     test::http_server::ending::drip);
    return with_server(std::move(bytes));
}

/// The number of elements below `root` that match `selector`.
int count_of(IElement& root, const char* selector) {
    Ref<ICollection> found;
    return root.Find(selector, found.Put()) == S_OK ? static_cast<int>(found->GetCount()) : 0;
}

/// The elements of the page and of the documents of its frames that run an animation: what the busy scripts set
/// going, so that a figure is known to measure it.
int animating_count(bench_window& window) {
    constexpr char animating[] = ":animating";
    int count = count_of(*window.root(), animating);
    Ref<ICollection> frames;
    if (window.root()->Find("frame", frames.Put()) != S_OK)
        return count;
    for (UINT index = 0; index < frames->GetCount(); ++index) {
        Ref<IElement> frame, shown;
        if (frames->GetItem(index, IElement::iid, frame.PutVoid()) == object_result::ok &&
            frame->GetNthChild(0, shown.Put()) == S_OK)
            count += count_of(*shown, animating);
    }
    return count;
}

} // namespace

void measure_busy(const std::wstring& path, const std::string& name) {
    test::http_server server;
    const std::string bytes = serve_named_files(path, read_file(path), server);
    const engine module;
    warm_up(module);

    const double before = working_set_megabytes();
    double peak = before;
    bench_window window(module, bench_width, bench_height);
    // The load, frames included, holds the thread from the start: what its passes set going must leave room for
    // the user from the first moment.
    // The served restyle is given the address of a server, so that the page's own code is a server's; the other
    // served pages are local, with a frame or an include that the server sends.
    const std::wstring url = name == "busy-served-restyled"
                                 ? L"http://served.test/" + std::filesystem::path(path).filename().wstring()
                                 : url_of(path);
    report(name, "busy-load-ms", time_of([&] { window.load(url, bytes); }));
    if (const Ref<IElement> target = element_by_id(window, "target"))
        report(name, "busy-first-click-ms", click_wait(window, *target));
    // The page's timers and the user's clicks are measured all through the busy time, while what the page set going
    // runs, and not in a rest after it: the clicks come at even times within it.
    const Ref<IElement> slow = element_by_id(window, "slow");
    const Ref<IElement> ticking = element_by_id(window, "ticking");
    const Ref<IElement> target = element_by_id(window, "target");
    const int slow_before = slow ? number_in(*slow, "ticks") : 0;
    const int ticks_before = ticking ? number_in(*ticking, "ticks") : 0;
    const auto keep_peak = [&] { return peak = std::max(peak, working_set_megabytes()), false; };
    const double cpu_start = thread_cpu_milliseconds();
    longest_dispatch = 0;
    const ULONGLONG busy_start = GetTickCount64();
    std::vector<double> waits;
    for (int click = 0; click < clicks; ++click) {
        pump_until(busy_milliseconds / (clicks + 1), keep_peak);
        if (target)
            waits.push_back(click_wait(window, *target));
    }
    const ULONGLONG busy_end = busy_start + busy_milliseconds;
    if (const ULONGLONG now = GetTickCount64(); now < busy_end)
        pump_until(static_cast<DWORD>(busy_end - now), keep_peak);
    const double busy_seconds = static_cast<double>(GetTickCount64() - busy_start) / 1000.0;
    const double busy_cpu = thread_cpu_milliseconds() - cpu_start;
    if (slow)
        report(name, "busy-slow-timer-ticks", (number_in(*slow, "ticks") - slow_before) / busy_seconds);
    if (ticking) {
        const int ticks = number_in(*ticking, "ticks") - ticks_before;
        report(name, "busy-timer-ticks", ticks / busy_seconds);
        if (ticks > 0)
            report(name, "busy-tick-cpu-ms", busy_cpu / ticks);
    }
    if (!waits.empty())
        report(name, "busy-click-ms", *std::ranges::max_element(waits));
    report(name, "busy-longest-dispatch-ms", static_cast<double>(longest_dispatch));
    report(name, "busy-memory", peak - before);
    report(name, "busy-animating", animating_count(window));
    // What the served documents asked the server for: their frames, includes and pictures.
    report(name, "busy-requests", static_cast<double>(server.requests().size()));
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}
