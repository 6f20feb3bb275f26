#include "view/host/window_messages.h"

#include "tool/scoped_value.h"
#include "view/host/window_queries.h"

namespace view {
namespace {

/// Where the question that this thread is asking wants its answer.
thread_local dom::element** awaited_slot = nullptr;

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
    const tool::scoped_value asking(awaited_slot, &element);
    const LRESULT answer = SendMessageA(window, whois_message(), 0, reinterpret_cast<LPARAM>(&element));
    return answer == identification_answer ? element : nullptr;
}

LRESULT answer_whois(LPARAM slot, dom::element* element) {
    if (awaited_slot && slot == reinterpret_cast<LPARAM>(awaited_slot))
        *awaited_slot = element;
    return identification_answer;
}

} // namespace view
