/*
 * Drives an engine window with the system's own mouse and keyboard input and reads the result back
 * from the screen. The constructor puts the engine's window as a child into a frame window, looks
 * up its view and hooks the view's notifications. Input goes into the system's queue, so each
 * input method ends in `settle`, which dispatches messages until none is left. Cursor, focus and
 * screen belong to the whole desktop, so other windows can disturb what is sent and captured here.
 */
#include "support/live_window.h"

#include "gfx/bitmap_graphics.h"
#include "platform/module.h"
#include "support/engine.h"
#include "view/element_search.h"
#include "view/host/hwnd_registry.h"
#include "view/host/window_queries.h"
#include "view/popup/menu_loop.h"

namespace test {
namespace {

constexpr UINT loading_notices[] = {api::nc_load_data, api::nc_data_loaded, api::nc_document_parsed,
                                    api::nc_document_complete};

const wchar_t* frame_class() {
    static const WNDCLASSW description{.lpfnWndProc = DefWindowProcW, .lpszClassName = L"TestFrame"};
    [[maybe_unused]] static const ATOM registered = RegisterClassW(&description);
    return description.lpszClassName;
}

// A timer callback gets no pointer of ours, so the steps wait in this single slot.
std::function<void()> pending_steps;

void CALLBACK run_pending_steps(HWND window, UINT, UINT_PTR id, DWORD) {
    // A timer repeats until it is killed, and the steps may run a message loop in which it would
    // fire again. The slot is emptied before the call, so the steps can schedule others.
    KillTimer(window, id);
    std::exchange(pending_steps, nullptr)();
}

} // namespace

live_window::live_window(gfx::rect on_screen, DWORD extended_style)
    : frame_(CreateWindowExW(0, frame_class(), L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, on_screen.left,
                             on_screen.top, on_screen.width(), on_screen.height(), nullptr, nullptr, nullptr,
                             nullptr)) {
    start_engine();
    // Takes the cursor out of the default place, which starts at (100, 100), so that no element
    // there starts out hovered.
    SetCursorPos(0, 0);
    const HWND window =
        CreateWindowExW(extended_style, api::register_wide_classes(), L"", WS_CHILD | WS_VISIBLE, 0, 0,
                        on_screen.width(), on_screen.height(), frame_, nullptr, api::module_handle(), nullptr);
    view_ = ::view::hwnd_registry::instance().find_view(window);
    view_->notify_callback = hear;
    view_->notify_data = this;
    SetForegroundWindow(frame_);
    SetFocus(window);
    settle();
}

live_window::live_window(std::string_view sheet, std::string_view body, gfx::rect on_screen) : live_window(on_screen) {
    load_body(sheet, body);
}

live_window::~live_window() {
    // Closing the popups and the window can still notify, and the test's handler may refer to
    // locals that are already gone.
    on_notice = nullptr;
    ::view::close_all_popups();
    DestroyWindow(frame_);
    settle();
}

LRESULT live_window::hear(UINT, WPARAM, NMHDR* record, void* self) {
    live_window& window = *static_cast<live_window*>(self);
    // Recorded before the handler runs, so the handler already finds its own code in `notices`.
    if (std::ranges::count(loading_notices, record->code) != 0)
        window.notices.push_back(record->code);
    return window.on_notice ? window.on_notice(*record) : 0;
}

void live_window::load_body(std::string_view sheet, std::string_view body, std::string_view url) {
    view_->load_html(tool::as_bytes(document_with_body(sheet, body)), url);
    settle();
}

picture live_window::capture() {
    settle();
    const auto pixels = tool::make_handle<gfx::dib_bitmap>(view_->size());
    const gfx::memory_dc target(pixels->hbitmap());
    const gfx::window_dc screen(nullptr);
    const gfx::point origin = view_->client_origin();
    BitBlt(target.get(), 0, 0, view_->size().width, view_->size().height, screen.get(), origin.x, origin.y, SRCCOPY);
    // GDI may batch calls, so the copy has to be finished before the bitmap's bytes are read
    // directly.
    GdiFlush();
    return picture(pixels);
}

picture live_window::repaint() {
    // This only marks the area as stale; the paint message is dispatched by the `settle` with
    // which `capture` begins.
    InvalidateRect(handle(), nullptr, FALSE);
    return capture();
}

void live_window::move_mouse(gfx::point point) {
    const gfx::point on_screen = point + view_->client_origin();
    SetCursorPos(on_screen.x, on_screen.y);
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    settle();
}

void live_window::click(gfx::point point) {
    move_mouse(point);
    // The press is handled completely before the release is sent.
    for (const DWORD change : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
        mouse_event(change, 0, 0, 0, 0);
        settle();
    }
}

void live_window::press(int key) {
    for (const DWORD change : {0, KEYEVENTF_KEYUP}) {
        keybd_event(static_cast<BYTE>(key), 0, change, 0);
        settle();
    }
}

bool live_window::choose_from_context_menu(gfx::point point, std::wstring_view command) {
    move_mouse(point);
    for (const DWORD change : {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP}) {
        mouse_event(change, 0, 0, 0, 0);
        settle();
    }
    if (!view_->has_popups())
        return false;
    dom::element& menu = *view_->popups.back().popup;
    const auto current = [&] {
        const dom::element_list items = ::view::select_elements(&menu, L"li:current");
        return items.empty() ? tool::ustring() : items.front()->attributes.get(html::attr::command);
    };
    // The item is checked before each key, so one that is already current needs none. After at
    // most eight keys the check below decides.
    for (int step = 0; step < 8 && current() != command; ++step)
        press(VK_DOWN);
    if (current() != command)
        return false;
    press(VK_RETURN);
    settle();
    return true;
}

void live_window::settle() {
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
        if (message.message != ::view::start_menu_loop_message()) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool live_window::settle_until(const std::function<bool()>& done, DWORD timeout_ms) {
    for (const ULONGLONG end = GetTickCount64() + timeout_ms; GetTickCount64() < end;) {
        settle();
        if (done())
            return true;
        // Sleeps until a message comes, but at most 10 ms, so that `done` is also asked again when
        // its condition changes without a message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return done();
}

void live_window::in_next_loop(std::function<void()> steps) {
    // A second call before the timer fires replaces the steps and restarts the same timer, so only
    // the later steps run.
    pending_steps = std::move(steps);
    SetTimer(frame_, 1, 50, run_pending_steps);
}

} // namespace test
