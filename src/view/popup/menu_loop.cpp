/*
 * Keeps the popup windows that a thread has open in one stack, and runs the message loop that
 * serves them. The first push creates the stack and forgetting the last window drops it, so an
 * empty slot means that no popup is open. While the loop runs, mouse messages are rewritten for
 * the owner, and a press outside the popups closes them all.
 */
#include "view/popup/menu_loop.h"

#include "platform/thread_slot.h"
#include "view/actor.h"
#include "view/host/mouse_messages.h"
#include "view/host/window_queries.h"

#include <memory>
#include <vector>

namespace view {
namespace {

/// The popups of a thread, from the opening of the first until none is left.
struct popup_stack {
    HWND owner = nullptr;
    HWND root = nullptr; ///< The owner's top-level window, which has to stay active.
    std::vector<HWND> windows;
    bool has_loop = false;

    /// Keeps the stack while it is the thread's; a thread's variable can have no destructor here.
    std::shared_ptr<popup_stack> self;

    bool holds(HWND window) const { return std::ranges::find(windows, window) != windows.end(); }
};

tool::thread_slot<popup_stack*> open_popups;

void redirect_to_owner(MSG& message, HWND owner) {
    // With the popup's client area at (300, 200) on the screen and the owner's at (100, 100), a
    // press at (10, 5) becomes (210, 105).
    const gfx::point point = map_point(message.hwnd, owner, message_point(message.lParam));
    message.lParam = MAKELPARAM(point.x, point.y);
    message.hwnd = owner;
}

void filter_message(const popup_stack& stack, MSG& message) {
    const auto is_on_popup = [&](HWND coordinates_of) {
        const gfx::point point = map_point(coordinates_of, nullptr, message_point(message.lParam));
        return stack.holds(WindowFromPoint(gfx::to_win32(point)));
    };
    switch (message.message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (is_on_popup(message.hwnd))
            redirect_to_owner(message, stack.owner);
        else
            close_all_popups();
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        // Non-client messages carry screen coordinates already, hence the null window.
        if (!is_on_popup(nullptr))
            close_all_popups();
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: redirect_to_owner(message, stack.owner); break;
    }
}

} // namespace

UINT start_menu_loop_message() {
    static const UINT id = RegisterWindowMessageA("K-DRIFT StartMenuLoop3-lib");
    return id;
}

void push_popup_window(HWND popup, HWND owner) {
    if (!open_popups) {
        const auto stack = std::make_shared<popup_stack>();
        stack->owner = owner;
        stack->root = GetAncestor(owner, GA_ROOT);
        stack->self = stack;
        open_popups = stack.get();
    }
    open_popups->windows.push_back(popup);
}

void forget_popup_window(HWND popup) {
    if (!open_popups)
        return;
    std::erase(open_popups->windows, popup);
    if (open_popups->windows.empty()) {
        // The slot is cleared first; the stack then dies with this local, unless a running loop
        // still holds it.
        const auto ended = std::move(open_popups.exchange(nullptr)->self);
        PostMessageA(nullptr, WM_NULL, 0, 0); // Wakes the loop.
    }
}

void close_all_popups() {
    // Those that listeners open meanwhile stay.
    const std::vector<HWND> closing = open_popups ? open_popups->windows : std::vector<HWND>();
    for (auto popup = closing.rbegin(); popup != closing.rend(); ++popup) {
        // Destroying one popup can run code that closes others or ends the stack, so each handle
        // is looked up again.
        if (open_popups && open_popups->holds(*popup)) {
            forget_popup_window(*popup);
            DestroyWindow(*popup);
        }
    }
}

HWND top_popup_window() {
    // The stack is dropped as soon as it has no windows, so `back` always finds one.
    return open_popups ? open_popups->windows.back() : nullptr;
}

HWND menu_owner() {
    return open_popups ? open_popups->owner : nullptr;
}

void run_menu_loop() {
    // A nested call returns at once, since one loop serves the whole stack.
    if (!open_popups || std::exchange(open_popups->has_loop, true))
        return;
    const std::shared_ptr<popup_stack> stack = open_popups->self;
    // Holding the stack keeps its address from being reused, so popups opened after it ended are
    // not mistaken for it.
    const auto is_open = [&] { return open_popups == stack.get(); };

    SendMessageA(stack->root, WM_ENTERMENULOOP, 0, 0);
    std::optional<int> exit_code;
    while (is_open() && IsWindow(stack->owner) && IsWindow(stack->root)) {
        // What the loop takes from the queue is the user's, or the host's, also when code opened the menu.
        const actor_scope by_user{actor()};
        MSG message{};
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            // The quit message is taken from the queue here, so its code is kept and posted again
            // for the outer loop.
            if (message.message == WM_QUIT)
                exit_code = static_cast<int>(message.wParam);
            break;
        }
        if (is_open() && GetActiveWindow() == stack->root)
            filter_message(*stack, message);
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // A quit, or the loss of the owner or its root, can end the loop with popups still open.
    if (is_open())
        close_all_popups();
    SendMessageA(stack->root, WM_EXITMENULOOP, 0, 0);
    if (exit_code)
        PostQuitMessage(*exit_code);
}

} // namespace view
