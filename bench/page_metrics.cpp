#include "page_metrics.h"

#include "engine.h"
#include "report.h"
#include "stopwatch.h"

#include <psapi.h>

#include <memory>
#include <optional>

using namespace pelorid;

namespace {

constexpr int load_runs = 5;
constexpr int quick_runs = 9;
constexpr DWORD idle_milliseconds = 1000;
constexpr double megabyte = 1024.0 * 1024.0;
constexpr char warm_up_document[] = "<html><body><p>warm <b>up</b> <i>the</i> <a href=#>engine</a></p></body></html>";

double working_set_megabytes() {
    PROCESS_MEMORY_COUNTERS counters{sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.WorkingSetSize) / megabyte;
}

double cpu_milliseconds() {
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    const auto ticks = [](FILETIME time) {
        return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10'000.0;
}

/// The element in the middle of the document: below the body, past every element that has one child, the middle
/// child of the first that has several.
Ref<IElement> middle_element(IElement& root) {
    Ref<IElement> element;
    if (root.FindFirstElement("body", element.Put()) != S_OK)
        throw bench_failure("the document has no body");
    for (int count = 0; SUCCEEDED(element->GetChildrenCount(&count)) && count > 0;) {
        Ref<IElement> child;
        if (FAILED(element->GetNthChild(count / 2, child.Put())))
            break;
        element = child;
        if (count > 1)
            break;
    }
    return element;
}

void measure_load(const engine& module, const std::wstring& url, const std::string& bytes, const std::string& name) {
    std::unique_ptr<bench_window> window;
    report(name, "load",
           median_time(
               load_runs,
               [&] {
                   window.reset();
                   window = std::make_unique<bench_window>(module, bench_width, bench_height);
               },
               [&] { window->load(url, bytes); }));
}

void measure_changes(bench_window& window, const std::string& name) {
    report(name, "resize",
           median_time(
               load_runs, [&] { window.resize(bench_width, bench_height); },
               [&] { window.resize(resized_width, bench_height); }));
    window.resize(bench_width, bench_height);

    report(name, "repaint",
           median_time(
               quick_runs, [&] { InvalidateRect(window.handle(), nullptr, FALSE); }, [&] { window.paint(); }));

    const Ref<IElement> changed = middle_element(*window.root());
    changed->ScrollToView(scroll_flag::to_top);
    window.paint();
    int changes = 0;
    const auto change = [&] {
        changed->SetStyleAttribute("color", ++changes % 2 ? L"#c01010" : L"#1010c0");
        window.paint();
    };
    report(name, "update",
           median_time(
               quick_runs, [] {}, change));

    // The same changes again, untimed, with their paints counted.
    const sent_paint_counting counting;
    const int paints_before = paint_count();
    for (int run = 0; run < quick_runs; ++run)
        change();
    report(name, "update-paints", static_cast<double>(paint_count() - paints_before) / quick_runs);
}

/// What the window does while nothing happens to it: timer messages and processor time over a second.
void measure_idle(const std::string& name) {
    const int timers_before = timer_count();
    const double cpu_before = cpu_milliseconds();
    pump_messages_for(idle_milliseconds);
    report(name, "idle-timers", timer_count() - timers_before);
    report(name, "idle-cpu", cpu_milliseconds() - cpu_before);
}

} // namespace

void warm_up(const engine& module) {
    bench_window window(module, bench_width, bench_height);
    window.load(url_of(L"warm-up.htm"), warm_up_document);
}

void measure_page(const std::wstring& path, const std::string& name) {
    const std::string bytes = read_file(path);
    const std::wstring url = url_of(path);
    const engine module;
    warm_up(module);

    // The hook takes memory of its own the first time, which is not the document's.
    std::optional<sent_paint_counting> counting(std::in_place);
    const double before = working_set_megabytes();
    bench_window window(module, bench_width, bench_height);
    const int paints_before = view_paint_count();
    window.load(url, bytes);
    report(name, "memory", working_set_megabytes() - before);
    // A load paints its window once: whatever it still has to paint comes within a second.
    pump_messages_for(idle_milliseconds);
    report(name, "load-paints", view_paint_count() - paints_before);
    counting.reset();

    measure_changes(window, name);
    measure_idle(name);
    measure_load(module, url, bytes, name);
}

void measure_startup(const std::wstring& path, const std::string& name) {
    const std::string bytes = read_file(path);
    const std::wstring url = url_of(path);
    std::unique_ptr<engine> module;
    std::unique_ptr<bench_window> window;
    report(name, "startup", time_of([&] {
               module = std::make_unique<engine>();
               window = std::make_unique<bench_window>(*module, bench_width, bench_height);
               window->load(url, bytes);
           }));
}
