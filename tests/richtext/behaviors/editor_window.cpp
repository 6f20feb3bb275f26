/*
 * Drives an editor in a live window with synthetic mouse and keyboard input, and reads the outcome
 * back as markup. expect_route joins the parts: it runs each step, compares content_of with the
 * expected content, and then walks the recorded contents by undo and redo. Buttons and modifiers
 * are global input state, so each press here is paired with a release, and strike settles the
 * window before anything is read.
 */
#include "editor_window.h"

#include "platform/win32.h"

#include <gtest/gtest.h>

namespace test::editor_window {

// The element must already carry the behaviour, since the result is dereferenced unconditionally.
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
        // Spaces are dropped only while they follow a line break directly: "a\n  b c" becomes "ab
        // c". Leading spaces of the whole value stay, as the flag starts out false.
        at_line_start = unit == '\r' || unit == '\n' || (at_line_start && unit == ' ');
        if (!at_line_start)
            markup += unit;
    }
    return markup;
}

std::string table_of(std::initializer_list<std::initializer_list<const char*>> rows) {
    std::string html = "<table>";
    for (const auto& row : rows) {
        html += "<tr>";
        for (const char* cell : row)
            html += std::string("<td>") + cell + "</td>";
        html += "</tr>";
    }
    return html + "</table>";
}

void strike(live_window& window, const stroke& step) {
    if (step.with)
        keybd_event(static_cast<BYTE>(step.with), 0, 0, 0);
    window.press(step.key);
    if (step.with)
        keybd_event(static_cast<BYTE>(step.with), 0, KEYEVENTF_KEYUP, 0);
    window.settle();
}

held_button::held_button(live_window& window) : window_(window) {
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    window_.settle();
}

held_button::~held_button() {
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    window_.settle();
}

void drag(live_window& window, gfx::point from, gfx::point by, gfx::point to) {
    window.move_mouse(from);
    // Constructed after the move to the start, so the press lands there; destroyed at the end of
    // the function, so the release lands on the last point.
    const held_button button(window);
    window.move_mouse(by);
    window.move_mouse(to);
}

std::function<void(live_window&)> keys(std::vector<stroke> strokes) {
    // The strokes are captured by copy, so the step can run long after the caller's list is gone.
    return [=](live_window& window) {
        for (const stroke& each : strokes)
            strike(window, each);
    };
}

std::string content_of(live_window& window) {
    const std::string value = value_of(window["#e"]);
    const std::string_view start = "<!--StartFragment-->", end = "<!--EndFragment-->";
    const std::size_t from = value.find(start), to = value.rfind(end);
    // Without both markers in order, the whole value counts as the body. For "ab" between the
    // markers, from is 0, to is 22 and the start marker is 20 long, which leaves 2 characters. The
    // view points into value, which has to outlive it.
    const std::string_view body = from == std::string::npos || to == std::string::npos || to < from
                                      ? std::string_view(value)
                                      : std::string_view(value).substr(from + start.size(), to - from - start.size());
    std::string content;
    bool at_line_start = false, in_pre = false;
    for (std::size_t at = 0; at < body.size(); ++at) {
        const char unit = body[at];
        if (body.substr(at).starts_with("<pre"))
            in_pre = true;
        else if (body.substr(at).starts_with("</pre>"))
            in_pre = false;
        // Inside preformatted text breaks and blanks are content, so only '\r' goes and "\r\n"
        // reads as '\n'.
        if (in_pre) {
            if (unit != '\r')
                content += unit;
            continue;
        }
        at_line_start = unit == '\r' || unit == '\n' || (at_line_start && unit == ' ');
        if (!at_line_start)
            content += unit;
    }
    return content;
}

void expect_route(live_window& window, const std::vector<step>& steps) {
    std::vector<std::string> contents = {content_of(window)};
    for (const auto& [name, act, content] : steps) {
        act(window);
        EXPECT_EQ(content_of(window), content) << name;
        // A step that changes nothing adds no entry, because it must not need an undo. One Ctrl+Z
        // is struck per entry, so a step that types several keys has to undo as one change.
        if (content != contents.back())
            contents.push_back(content);
    }
    // With contents A, B, C this visits index 1 and then 0, so B and A; with a single content it
    // does not run.
    for (std::size_t index = contents.size() - 1; index-- > 0;) {
        strike(window, {'Z', VK_CONTROL});
        EXPECT_EQ(content_of(window), contents[index]) << "undo to " << index;
    }
    strike(window, {'Z', VK_CONTROL});
    EXPECT_EQ(content_of(window), contents.front()) << "nothing more to undo";
    for (std::size_t index = 1; index < contents.size(); ++index) {
        strike(window, {'Y', VK_CONTROL});
        EXPECT_EQ(content_of(window), contents[index]) << "redo to " << index;
    }
}

gfx::rect box_in_window(live_window& window, std::initializer_list<int> path) {
    const richtext::richtext_behavior& editor = editor_of(window["#e"]);
    const richtext::element* node = editor.root();
    for (const int index : path) {
        node = node ? node->child_at(index) : nullptr;
        if (!node) {
            // ADD_FAILURE does not stop the test, so the caller goes on with an empty box.
            ADD_FAILURE() << "no element at a step of the path";
            return {};
        }
    }
    return editor.to_view_rect(node->document_border_rect());
}

} // namespace test::editor_window
