#include "editor_window.h"

#include "platform/win32.h"

#include <gtest/gtest.h>

namespace test::editor_window {

richtext::richtext_behavior& editor_of(dom::element& element) {
    return *static_cast<richtext::richtext_behavior*>(element.find_behavior("richtext"));
}

std::string value_of(dom::element& element) {
    tool::value value;
    element.get_value(value);
    return value.to_text().to_utf8().c_str();
}

std::string markup_of(dom::element& element) {
    std::string markup;
    bool at_line_start = false;
    for (const char unit : value_of(element)) {
        at_line_start = unit == '\r' || unit == '\n' || (at_line_start && unit == ' ');
        if (!at_line_start)
            markup += unit;
    }
    return markup;
}

void strike(live_window& window, const stroke& step) {
    if (step.with)
        keybd_event(static_cast<BYTE>(step.with), 0, 0, 0);
    window.press(step.key);
    if (step.with)
        keybd_event(static_cast<BYTE>(step.with), 0, KEYEVENTF_KEYUP, 0);
    window.settle();
}

gfx::rect box_in_window(live_window& window, std::initializer_list<int> path) {
    const richtext::richtext_behavior& editor = editor_of(window["#e"]);
    const richtext::element* node = editor.root();
    for (const int index : path) {
        node = node ? node->child_at(index) : nullptr;
        if (!node) {
            ADD_FAILURE() << "no element at a step of the path";
            return {};
        }
    }
    return editor.to_view_rect(node->document_border_rect());
}

} // namespace test::editor_window
