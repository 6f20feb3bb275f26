#include "view/host/window_messages.h"

#include "platform/thread_slot.h"
#include "view/host/window_queries.h"

namespace view {
namespace {

/// Where the question that this thread is asking wants its answer.
tool::thread_slot<dom::element**> awaited_slot;

} // namespace

UINT whois_message() {
    static const UINT id = RegisterWindowMessageA("TessaformWhois3-lib");
    return id;
}

UINT transfer_focus_message() {
    static const UINT id = RegisterWindowMessageA("TessaformTransferFocus3-lib");
    return id;
}

dom::element* document_of_window(HWND window) {
    if (!is_window_of_this_thread(window))
        return nullptr;
    dom::element* element = nullptr;
    dom::element** const outer = awaited_slot.exchange(&element);
    const LRESULT answer = SendMessageA(window, whois_message(), 0, reinterpret_cast<LPARAM>(&element));
    awaited_slot = outer;
    return answer == identification_answer ? element : nullptr;
}

LRESULT answer_whois(LPARAM slot, dom::element* element) {
    if (dom::element** const awaited = awaited_slot; awaited && slot == reinterpret_cast<LPARAM>(awaited))
        *awaited = element;
    return identification_answer;
}

} // namespace view
