#include "load_trace.h"

#include "engine.h"
#include "page_metrics.h"
#include "stopwatch.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct traced_message {
    double start;
    double duration;
    UINT message;
    int depth;
};

std::vector<traced_message>* trace = nullptr;
WNDPROC engine_procedure = nullptr;
int depth = 0;

LRESULT CALLBACK traced_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const double start = now_milliseconds();
    ++depth;
    const LRESULT result = CallWindowProcW(engine_procedure, window, message, wparam, lparam);
    --depth;
    if (trace)
        trace->push_back({start, now_milliseconds() - start, message, depth});
    return result;
}

const char* message_name(UINT message) {
    switch (message) {
    case WM_NCCALCSIZE: return "WM_NCCALCSIZE";
    case WM_WINDOWPOSCHANGING: return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED: return "WM_WINDOWPOSCHANGED";
    case WM_SIZE: return "WM_SIZE";
    case WM_MOVE: return "WM_MOVE";
    case WM_NCPAINT: return "WM_NCPAINT";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_PAINT: return "WM_PAINT";
    case WM_STYLECHANGING: return "WM_STYLECHANGING";
    case WM_STYLECHANGED: return "WM_STYLECHANGED";
    case WM_TIMER: return "WM_TIMER";
    case WM_NCHITTEST: return "WM_NCHITTEST";
    case WM_SETCURSOR: return "WM_SETCURSOR";
    case WM_CTLCOLORSCROLLBAR: return "WM_CTLCOLORSCROLLBAR";
    }
    static char number[16];
    std::snprintf(number, sizeof number, "0x%04x", message);
    return number;
}

void print_trace(const std::string& title, double total, double start, const std::vector<traced_message>& messages) {
    std::printf("%s %.3f ms\n", title.c_str(), total);
    for (const traced_message& message : messages)
        std::printf("  %8.3f %*s%-22s %7.3f\n", message.start - start, 2 * message.depth, "",
                    message_name(message.message), message.duration);
}

} // namespace

void measure_trace(const std::wstring& path, const std::string& name) {
    const std::string bytes = read_file(path);
    const std::wstring url = url_of(path);
    const engine module;
    {
        bench_window warm_up(module, bench_width, bench_height);
        warm_up.load(url_of(L"warm-up.htm"), "<html><body><p>warm <b>up</b></p></body></html>");
    }
    const char* const runs_text = std::getenv("BENCH_TRACE_RUNS");
    const int runs = runs_text ? std::atoi(runs_text) : 4;
    for (int run = 0; run < runs; ++run) {
        bench_window window(module, bench_width, bench_height);
        engine_procedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window.handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(traced_procedure)));
        std::vector<traced_message> messages;
        trace = &messages;
        const double start = now_milliseconds();
        window.load(url, bytes);
        const double total = now_milliseconds() - start;
        trace = nullptr;
        if (run < runs - 1)
            continue;
        print_trace(name + ": load", total, start, messages);

        messages.clear();
        trace = &messages;
        const double resize_start = now_milliseconds();
        window.resize(resized_width, bench_height);
        const double resize_total = now_milliseconds() - resize_start;
        trace = nullptr;
        print_trace(name + ": resize", resize_total, resize_start, messages);
    }
}
