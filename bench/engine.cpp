/*
 * Hosts the Pelorid library for the measurements: it loads the DLL, makes windows inside a plain
 * frame, feeds them documents from memory and runs the thread's message loop. A load hands the
 * window a served_document and pumps messages until that object has been told that the document is
 * parsed and then complete. Paint and timer messages are tallied in counters shared by the whole
 * program, partly by the pump and partly by a hook. Failures are thrown as bench_failure.
 */
#include "engine.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

using namespace pelorid;

namespace {

constexpr ULONGLONG longest_load_milliseconds = 120'000;
constexpr wchar_t frame_class_name[] = L"PeloridBench";

// These counters are never reset, so what happened in a stretch of work is the difference between
// two readings.
int paints = 0;
int view_paints = 0;
int timers = 0;

/// Whether a window is Pelorid's, or one inside it, and not the frame around it.
bool is_in_view(HWND window) {
    // The buffer is one character longer than the frame's class name needs, so a longer name with
    // the same beginning is cut after the point where it differs: "PeloridBenchPlain" arrives as
    // "PeloridBenchP" and does not match. A window whose name cannot be read counts as in the
    // view.
    wchar_t name[std::size(frame_class_name) + 1] = {};
    return GetClassNameW(window, name, static_cast<int>(std::size(name))) == 0 ||
           std::wstring_view(name) != frame_class_name;
}

void count_paint(HWND window) {
    ++paints;
    view_paints += is_in_view(window);
}

// This kind of hook sees messages that are sent, not those taken from the queue, so a paint that
// pump_messages counts is not counted twice. The message is read only for HC_ACTION, and the call
// is passed on in either case.
LRESULT CALLBACK count_sent_paints(int code, WPARAM wparam, LPARAM lparam) {
    if (const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lparam); code == HC_ACTION && sent->message == WM_PAINT)
        count_paint(sent->hwnd);
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcW(window, message, wparam, lparam);
}

void register_frame_class() {
    // The static runs its initializer once for the program; a failure is remembered too, and later
    // calls throw again.
    static const bool registered = [] {
        WNDCLASSW frame_class{};
        frame_class.lpfnWndProc = frame_procedure;
        frame_class.hInstance = GetModuleHandleW(nullptr);
        frame_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        frame_class.lpszClassName = frame_class_name;
        return RegisterClassW(&frame_class) != 0;
    }();
    if (!registered)
        throw bench_failure("cannot register the frame's window class");
}

} // namespace

engine::engine() {
    // The flags limit the search to the program's folder and System32, so a copy in the current
    // directory is not picked up.
    const HMODULE library =
        LoadLibraryExW(L"pelorid.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library)
        throw bench_failure("cannot load pelorid.dll: it and tmL80U.dll belong beside this program");
    const auto get_factory =
        reinterpret_cast<GetFactoryFunction>(reinterpret_cast<void*>(GetProcAddress(library, "GetFactory")));
    if (!get_factory || FAILED(get_factory(class_id::window, windows_.Put())))
        throw bench_failure("pelorid.dll makes no windows");
}

Ref<IWindow> engine::make_window() const {
    Ref<IWindow> view;
    if (FAILED(windows_->CreateInstance(IWindow::iid, view.PutVoid())))
        throw bench_failure("cannot make a window object");
    return view;
}

HRESULT served_document::GetUrl(const wchar_t** out) {
    *out = url_.c_str();
    return S_OK;
}

// The first request gets the bytes whatever its URL.
HRESULT served_document::LoadData(const wchar_t*, IResource* resource) {
    // The documents name nothing else, and anything that they did name the engine would load by itself.
    if (std::exchange(served_, true))
        return S_FALSE;
    return resource->AssignData(bytes_.data(), static_cast<UINT>(bytes_.size()));
}

HRESULT served_document::OnDocumentParsed() {
    // Completion counts only after this: complete, parsed, complete leaves is_complete() false
    // until the third notice.
    parsed_ = true;
    return S_OK;
}

HRESULT served_document::OnDocumentComplete() {
    // The notice also comes when the style sheets have arrived, before the document is laid out.
    complete_ = parsed_;
    return S_OK;
}

bench_window::bench_window(const engine& module, int width, int height) : view_(module.make_window()) {
    register_frame_class();
    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT outer{0, 0, width, height};
    // Grows the wanted client size by borders and caption. Left and top become negative, which is
    // why the frame's size is taken as a difference.
    AdjustWindowRect(&outer, style, FALSE);
    frame_ = CreateWindowExW(0, frame_class_name, L"Pelorid bench", style, 0, 0, outer.right - outer.left,
                             outer.bottom - outer.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const RECT client{0, 0, width, height};
    if (!frame_ || FAILED(view_->CreateWindow(frame_, &client)) || FAILED(view_->GetHwnd(&handle_)))
        throw bench_failure("cannot create a window");
    ShowWindow(frame_, SW_SHOWNOACTIVATE);
    pump_messages();
}

bench_window::~bench_window() {
    // This destroys the Pelorid window too, which lets its document go.
    DestroyWindow(frame_);
    // Dispatches what the teardown left in the queue, so that it does not fall into the next
    // measurement.
    pump_messages();
}

void bench_window::load(const std::wstring& url, const std::string& bytes) {
    const Ref<served_document> document(new served_document(url, bytes));
    if (view_->LoadHtml(document.Get()) != S_OK)
        throw bench_failure("the window refused the document");
    const ULONGLONG deadline = GetTickCount64() + longest_load_milliseconds;
    while (!document->is_complete()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            throw bench_failure("the document did not finish loading");
        // PeekMessageW also delivers sent messages, which the count leaves out, so the document
        // can complete during a pump that answers 0. Without the second test the loop could then
        // sleep until other input or the deadline.
        if (pump_messages() == 0 && !document->is_complete())
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    }
    paint();
}

void bench_window::paint() const {
    view_->UpdateWindow();
    // GDI batches drawing calls; flushing them keeps their cost inside the time of the paint that
    // made them.
    GdiFlush();
}

void bench_window::resize(int width, int height) const {
    view_->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    paint();
}

// Throws rather than answer an empty reference, so callers use the result without a test.
Ref<IElement> bench_window::root() const {
    Ref<IElement> element;
    if (FAILED(view_->GetRootElement(element.Put())) || !element)
        throw bench_failure("the window has no document");
    return element;
}

int pump_messages() {
    int count = 0;
    // Returns once the queue is empty, so time limits in load and pump_messages_for are tested
    // only between calls.
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        if (message.message == WM_PAINT)
            count_paint(message.hwnd);
        timers += message.message == WM_TIMER;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return count;
}

sent_paint_counting::sent_paint_counting()
    : hook_(SetWindowsHookExW(WH_CALLWNDPROC, count_sent_paints, nullptr, GetCurrentThreadId())) {
    if (!hook_)
        throw bench_failure("cannot watch the messages sent to the windows");
}

sent_paint_counting::~sent_paint_counting() {
    UnhookWindowsHookEx(hook_);
}

int paint_count() {
    return paints;
}

int view_paint_count() {
    return view_paints;
}

void pump_messages_for(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        pump_messages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
    // Takes what arrived during the last wait; even a time of 0 dispatches the waiting messages
    // once.
    pump_messages();
}

int timer_count() {
    return timers;
}

std::string read_file(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The iterators read the buffer directly and leave the stream's state alone, so this catches a
    // file that did not open, while an empty one reaches the next test.
    if (!file && !file.eof())
        throw bench_failure("cannot read a document");
    if (bytes.empty())
        throw bench_failure("a document is empty or missing");
    return bytes;
}

std::wstring url_of(const std::wstring& path) {
    std::wstring url = L"file://";
    // Both characters have a meaning in a URL: a file named "a%b#1.htm" ends up as
    // "a%25b%231.htm".
    for (const wchar_t c : std::filesystem::absolute(path).generic_wstring())
        url += c == L'%' ? L"%25" : c == L'#' ? L"%23" : std::wstring(1, c);
    return url;
}
