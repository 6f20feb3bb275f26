#include "view/host/window_proc.h"

#include "tool/eval/budget.h"
#include "tool/numbers.h"
#include "view/actor.h"
#include "view/host/host_channel.h"
#include "view/host/hwnd_registry.h"
#include "view/host/window_messages.h"

namespace view {
namespace {

/// The ANSI code page of the input language.
constinit std::atomic<UINT> input_code_page = CP_ACP;

void on_input_language_changed(LANGID language) {
    char digits[6]{};
    GetLocaleInfoA(language, LOCALE_IDEFAULTANSICODEPAGE, digits, sizeof digits);
    input_code_page = static_cast<UINT>(tool::to_int(digits));
}

wchar_t widen_typed_byte(WPARAM character) {
    const auto byte = static_cast<char>(character);
    wchar_t unit = 0;
    MultiByteToWideChar(input_code_page, 0, &byte, 1, &unit, 1);
    return unit;
}

void create_view(HWND window) {
    // The view lays the document out from the right itself, so Windows must not mirror it again.
    const LONG extended_style = GetWindowLongA(window, GWL_EXSTYLE);
    const bool right_to_left = (extended_style & WS_EX_LAYOUTRTL) != 0;
    if (right_to_left)
        SetWindowLongA(window, GWL_EXSTYLE, extended_style & ~WS_EX_LAYOUTRTL);
    hwnd_registry::instance().add(window, *tool::make_handle<host_view>(window, right_to_left));
}

void destroy_view(HWND window, host_view& view) {
    // Hosts that are told of the end still find the view by its window, and an error does not keep it registered.
    struct registration {
        HWND window;
        ~registration() { hwnd_registry::instance().remove(window); }
    } const ending{window};
    view.leave_window();
}

/// The messages whose answer does not depend on the view, and those that have one without it.
std::optional<LRESULT> answer_without_view(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_IME_CHAR: // Its text came with WM_IME_COMPOSITION.
    case layered_refresh_message: return 0;
    case WM_INPUTLANGCHANGEREQUEST: return DefWindowProcA(window, message, wparam, lparam);
    case WM_INPUTLANGCHANGE: on_input_language_changed(LOWORD(lparam)); return {};
    case function_table_message: return current_host_channel().function_table(wparam, lparam);
    }
    if (message == whois_message())
        return identification_answer;
    return {};
}

std::optional<LRESULT> dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // A message that a loop dispatches comes from the user or the host; the loops that the engine runs while code acts
    // say so themselves. One that Windows or the engine sends while code acts is sent for what that code does (the
    // keyboard that the window takes back for its focus, a size, a popup's showing), and is answered for that code;
    // one that another thread sends is that thread's. A tick of the animations is a timer's too.
    std::optional<actor_scope> from_elsewhere;
    if (InSendMessage())
        from_elsewhere.emplace(actor());
    const tool::eval::message_pass pass(message == WM_TIMER || message == WM_PAINT ||
                                        message == animation_tick_message);
    const tool::handle<host_view> view = hwnd_registry::instance().find_view(window);
    if (!view) {
        if (message == WM_CREATE || message == WM_INITDIALOG)
            create_view(window);
        return answer_without_view(window, message, wparam, lparam);
    }
    // A message that comes while a tick of the animations gathers what its steps invalidate (one that a step sends,
    // or one of a loop that a step runs) paints what it changes as it would outside the tick.
    const ungathered_invalidations ungathered(*view);
    if (message == WM_DESTROY) {
        destroy_view(window, *view);
        return {};
    }

    if (message == WM_CHAR && !IsWindowUnicode(window))
        wparam = widen_typed_byte(wparam);
    const tool::critical_section_guard locked(view->lock);
    const std::optional<LRESULT> answer = view->on_message(message, wparam, lparam);
    return answer || message == WM_SIZE ? answer : answer_without_view(window, message, wparam, lparam);
}

} // namespace

LRESULT window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool& handled) {
    std::optional<LRESULT> answer;
    try {
        answer = dispatch(window, message, wparam, lparam);
    } catch (...) {
        // No exception may unwind through Windows. The message gets its default processing.
    }
    handled = answer.has_value();
    return answer.value_or(0);
}

LRESULT CALLBACK ansi_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    bool handled = false;
    const LRESULT answer = window_proc(window, message, wparam, lparam, handled);
    return handled ? answer : DefWindowProcA(window, message, wparam, lparam);
}

LRESULT CALLBACK wide_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    bool handled = false;
    const LRESULT answer = window_proc(window, message, wparam, lparam, handled);
    return handled ? answer : DefWindowProcW(window, message, wparam, lparam);
}

} // namespace view
