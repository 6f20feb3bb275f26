/*
 * Shows where the time of a load or a resize goes, message by message, and what a bare system
 * scroll bar costs for comparison. The trace replaces the window procedure of the Pelorid window
 * with one that times each message around the original. Recording goes through global pointers,
 * which a measurement sets just before the work and clears right after. The sent messages are
 * counted by a hook in a separate load, so that the hook does not slow the traced one.
 */
#include "load_trace.h"

#include "engine.h"
#include "page_metrics.h"
#include "stopwatch.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

struct traced_message {
    double start;
    double duration;
    UINT message;
    int depth;
};

// Null while nothing is recorded; it points to a local vector of measure_trace, so it has to be
// cleared before that vector goes.
std::vector<traced_message>* trace = nullptr;
// One procedure is kept for all traced windows, which works because a single traced window lives
// at a time.
WNDPROC engine_procedure = nullptr;
int depth = 0;

LRESULT CALLBACK traced_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const double start = now_milliseconds();
    ++depth;
    const LRESULT result = CallWindowProcW(engine_procedure, window, message, wparam, lparam);
    --depth;
    // An entry is added when its message has been answered, so a nested message stands before the
    // one that enclosed it. With WM_SIZE sent inside WM_WINDOWPOSCHANGED, WM_SIZE comes first at
    // depth 1, then its parent at depth 0 with the earlier start.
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
    case WM_NOTIFY: return "WM_NOTIFY";
    }
    // Unlisted messages share this buffer, so the text lasts until the next such call; print it
    // before asking for another.
    static char number[16];
    std::snprintf(number, sizeof number, "0x%04x", message);
    return number;
}

/// The messages sent to any window of the thread during the traced load, by message, with a count of each.
std::map<UINT, int>* sent = nullptr;

LRESULT CALLBACK count_sent(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION && sent)
        ++(*sent)[reinterpret_cast<const CWPSTRUCT*>(lparam)->message];
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

constexpr wchar_t plain_class_name[] = L"PeloridBenchPlain";

/// A window that paints its client area white and leaves its frame to the system, as the least that a window does.
LRESULT CALLBACK plain_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Answering 1 says that the background is dealt with; the fill in WM_PAINT does the drawing.
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint also validates the window; without it WM_PAINT would keep coming.
        const HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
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
    warm_up(module);
    const char* const runs_text = std::getenv("BENCH_TRACE_RUNS");
    // Text that is no number gives 0 here, and then nothing is loaded or printed.
    const int runs = runs_text ? std::atoi(runs_text) : 4;
    for (int run = 0; run < runs; ++run) {
        bench_window window(module, bench_width, bench_height);
        // Done after the window is built, so its creation is not traced.
        engine_procedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window.handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(traced_procedure)));
        std::vector<traced_message> messages;
        trace = &messages;
        const double start = now_milliseconds();
        window.load(url, bytes);
        const double total = now_milliseconds() - start;
        // The vector is destroyed before the window, whose closing messages still pass through
        // traced_procedure; they must find no trace.
        trace = nullptr;
        if (run < runs - 1)
            continue;
        print_trace(name + ": load", total, start, messages);

        // Once more, untimed, with the messages sent in the thread counted by a hook.
        bench_window counted(module, bench_width, bench_height);
        std::map<UINT, int> counts;
        // Set after the second window exists, so its creation is not counted.
        const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, count_sent, nullptr, GetCurrentThreadId());
        sent = &counts;
        counted.load(url, bytes);
        sent = nullptr;
        UnhookWindowsHookEx(hook);
        std::printf("%s: messages sent in a load:", name.c_str());
        for (const auto& [message, count] : counts)
            std::printf(" %s %d", message_name(message), count);
        std::printf("\n");

        messages.clear();
        trace = &messages;
        const double resize_start = now_milliseconds();
        // This is the first window again, still traced and holding its loaded document.
        window.resize(resized_width, bench_height);
        const double resize_total = now_milliseconds() - resize_start;
        trace = nullptr;
        print_trace(name + ": resize", resize_total, resize_start, messages);
    }
}

void measure_plain_bar(const std::wstring&, const std::string& name) {
    const engine module; // Only for a frame window like the one that the documents are measured in.
    const bench_window frame(module, bench_width, bench_height);
    WNDCLASSW plain_class{};
    plain_class.lpfnWndProc = plain_procedure;
    plain_class.hInstance = GetModuleHandleW(nullptr);
    plain_class.lpszClassName = plain_class_name;
    RegisterClassW(&plain_class);
    const HWND parent = GetParent(frame.handle());
    // The Pelorid window fills the same area of the parent and would otherwise overlap the plain
    // one.
    ShowWindow(frame.handle(), SW_HIDE);

    constexpr int runs = 20;
    double shown = 0, frame_with_bar = 0, frame_without_bar = 0;
    for (int run = 0; run < runs; ++run) {
        // A new window for each run, since a bar can be shown for the first time only once.
        const HWND window =
            CreateWindowExW(0, plain_class_name, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                            0, bench_width, bench_height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        UpdateWindow(window);
        // Finishes the first painting, so that it does not fall into the timings.
        pump_messages();
        const auto redraw_frame = [&] {
            return time_of([&] { RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW); });
        };
        // Has to come before SetScrollInfo, while the window has no bar.
        frame_without_bar += redraw_frame();
        // The range must exceed the page for the bar to appear: were bench_height 600, it would
        // run from 0 to 1199 with a page of 600.
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 2 * bench_height - 1, bench_height, 0, 0};
        shown += time_of([&] { SetScrollInfo(window, SB_VERT, &info, TRUE); });
        frame_with_bar += redraw_frame();
        DestroyWindow(window);
        pump_messages();
    }
    std::printf("%s: showing a vertical bar %.3f ms; the frame drawn again with it %.3f ms, without it %.3f ms\n",
                name.c_str(), shown / runs, frame_with_bar / runs, frame_without_bar / runs);
}
