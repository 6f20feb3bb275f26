#include "richtext/behaviors/richtext_behavior.h"
#include "richtext/editing/plain_text.h"
#include "support/live_window.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view sheet = "richtext { width: 300px; height: 200px; padding: 0; border: none }";

std::string text_of(dom::element& element) {
    auto& editor = *static_cast<richtext::richtext_behavior*>(element.find_behavior("richtext"));
    return richtext::plain_text(*editor.document()).to_utf8().c_str();
}

TEST(richtext_window, edits_through_window_messages) {
    test::live_window window(sheet, "<richtext#e><p>xy</p></richtext>");
    window.repaint();
    window.click({2, 8});
    ASSERT_TRUE(window["#e"].has_state(dom::element_state::focus));
    for (const wchar_t unit : std::wstring_view(L"ab"))
        SendMessageW(window.handle(), WM_CHAR, unit, 0);
    window.settle();
    EXPECT_EQ(text_of(window["#e"]), "abxy");

    window.press(VK_RIGHT);
    window.press(VK_BACK);
    EXPECT_EQ(text_of(window["#e"]), "aby");

    // The caret blinks while the editor has the focus: its timer ticks and is answered.
    auto& editor = *static_cast<richtext::richtext_behavior*>(window["#e"].find_behavior("richtext"));
    EXPECT_TRUE(editor.on_timer(window.view(), window["#e"], 0));
    // Another timer of the element is the page's.
    EXPECT_FALSE(editor.on_timer(window.view(), window["#e"], 7));
}

/// A key pressed while Ctrl is held down on the real keyboard.
void press_with_ctrl(test::live_window& window, int key) {
    keybd_event(VK_CONTROL, 0, 0, 0);
    window.settle();
    window.press(key);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    window.settle();
}

std::string value_of(dom::element& element) {
    tool::value value;
    element.get_value(value);
    return value.to_text().to_utf8().c_str();
}

TEST(richtext_window, formats_and_undoes_with_ctrl_shortcuts) {
    test::live_window window(sheet, "<richtext#e><p>xy</p></richtext>");
    window.repaint();
    window.click({2, 8});
    press_with_ctrl(window, 'A');
    press_with_ctrl(window, 'B');
    EXPECT_NE(value_of(window["#e"]).find("<strong>xy</strong>"), std::string::npos) << value_of(window["#e"]);
    press_with_ctrl(window, VK_NUMPAD1);
    EXPECT_NE(value_of(window["#e"]).find("<h1>"), std::string::npos) << value_of(window["#e"]);
    press_with_ctrl(window, 'Z');
    press_with_ctrl(window, 'Z');
    EXPECT_EQ(value_of(window["#e"]).find("strong"), std::string::npos) << value_of(window["#e"]);
    // Ctrl with a letter types nothing.
    EXPECT_EQ(text_of(window["#e"]), "xy");
}

} // namespace
