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

} // namespace
