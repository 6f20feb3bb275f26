/*
 * Drives rich text editors in a test page through keys, clicks and focus, then checks their text,
 * their HTML, the events they raise and the states of a linked tool bar. The fixture loads a fixed
 * tool bar followed by the markup of a test's editors, and its readers look up the editor #e
 * afresh on each call. An editor takes the bar through its toolbar attribute, and the buttons name
 * commands that reach the editor through the bar. Button states and events are read after a flush,
 * while text and HTML are read straight from the document.
 */
#include "dom/behavior/method_call.h"
#include "richtext/behaviors/richtext_behavior.h"
#include "richtext/editing/loading.h"
#include "richtext/editing/plain_text.h"
#include "support/page.h"
#include "view/host/clipboard.h"

#include <gtest/gtest.h>

namespace {

using behavior::event_code;
constexpr int control = view::key_modifier::control;

constexpr std::string_view sheet =
    "richtext { width: 300px; height: 200px; padding: 0; border: none } button { width: 40px; height: 20px }";

// Two buttons carry the undo command on purpose, so that a test can tell which of them gets the
// command's states.
constexpr std::string_view toolbar = "<div#bar>"
                                     "<button#undo command='richtext:undo'>U</button>"
                                     "<button#strong command='richtext:strong'>B</button>"
                                     "<button#em command='richtext:em'>I</button>"
                                     "<button#h1 command='richtext:h1'>H</button>"
                                     "<button#rulers command='richtext:show-rulers'>R</button>"
                                     "<button#merge command='richtext:merge-cells'>M</button>"
                                     "<button#undo2 command='richtext:undo'>U</button>"
                                     "</div>";

// GoogleTest builds a new fixture for each test, so no page, editor or focus carries over from one
// test to the next.
class richtext_tools : public testing::Test {
protected:
    // The markup must hold an element #e with the richtext behavior, since the result of the
    // lookup is cast and dereferenced unchecked. The tool bar goes in front of it in the body, so
    // toolbar='#bar' has an element to name.
    richtext::richtext_behavior& load(std::string_view editor) {
        page.load_body(sheet, std::string(toolbar) + std::string(editor));
        page.paint();
        return *static_cast<richtext::richtext_behavior*>(page["#e"].find_behavior("richtext"));
    }

    std::string text() {
        richtext::richtext_behavior& editor =
            *static_cast<richtext::richtext_behavior*>(page["#e"].find_behavior("richtext"));
        return richtext::plain_text(*editor.document()).to_utf8().c_str();
    }

    // Line breaks are dropped so that expected strings fit on one line; the spaces and the
    // fragment markers stay and must be matched exactly.
    std::string body_html() {
        richtext::richtext_behavior& editor =
            *static_cast<richtext::richtext_behavior*>(page["#e"].find_behavior("richtext"));
        std::string html = richtext::fragment_html(editor).c_str();
        std::erase_if(html, [](char unit) { return unit == '\r' || unit == '\n'; });
        return html;
    }

    bool disabled(std::string_view selector) { return page[selector].has_state(dom::element_state::disabled); }
    bool checked(std::string_view selector) { return page[selector].has_state(dom::element_state::checked); }

    /// Codes 3 and 4 with their reasons, in order.
    std::vector<std::pair<int, int>> changes() {
        // Flushing first lets pending events arrive before they are taken. A test also calls this
        // just to discard what earlier steps raised.
        page.flush();
        std::vector<std::pair<int, int>> found;
        for (const dom::behavior_event& event : page.take_events()) {
            if (event.is(event_code::value_changing) || event.is(event_code::value_changed))
                found.emplace_back(static_cast<int>(event.code()), event.reason);
        }
        return found;
    }

    test::page page;
};

TEST_F(richtext_tools, types_undoes_and_redoes_through_keys) {
    load("<richtext#e></richtext>");
    page.focus("#e");
    // Drops the events of loading and focusing, so that the counts below cover the typing alone.
    page.take_events();
    page.type(L"ab cd");
    const auto typed = changes();
    // Five typed characters give one code 3 event with reason 1, but at least one code 4. Reason 0
    // stays away here and turns up with undo below.
    EXPECT_EQ(std::ranges::count(typed, std::pair(3, 1)), 1);
    EXPECT_EQ(std::ranges::count(typed, std::pair(3, 0)), 0);
    EXPECT_GE(std::ranges::count(typed, std::pair(4, 1)), 1);

    // Undo goes back a word at a time: "ab cd" becomes "ab ", then nothing. Two redoes are
    // therefore needed to restore the whole text.
    page.press('Z', control);
    EXPECT_EQ(text(), "ab ");
    changes();
    page.press('Z', control);
    EXPECT_EQ(text(), "");
    const auto undone = changes();
    EXPECT_NE(std::ranges::find(undone, std::pair(3, 0)), undone.end());
    EXPECT_NE(std::ranges::find(undone, std::pair(4, 0)), undone.end());

    page.press('Y', control);
    page.press('Y', control);
    EXPECT_EQ(text(), "ab cd");
}

TEST_F(richtext_tools, copies_and_pastes_through_keys) {
    load("<richtext#e><p>ab</p><p>c</p></richtext><richtext#f></richtext>");
    page.focus("#e");
    page.press('A', control);
    page.press('C', control);
    // The paragraph boundary becomes one CR LF in plain text, with none after the last paragraph.
    EXPECT_EQ(view::clipboard::get_text(), L"ab\r\nc");

    page.focus("#f");
    page.press('V', control);
    auto& other = *static_cast<richtext::richtext_behavior*>(page["#f"].find_behavior("richtext"));
    EXPECT_EQ(richtext::plain_text(*other.document()).to_utf8(), "ab\r\nc");
    // The paste arrives as two blocks, not as one paragraph with a line break in it.
    EXPECT_EQ(other.root()->child_count(), 2);
}

TEST_F(richtext_tools, keeps_the_tool_bar_in_step_with_the_caret) {
    load("<richtext#e toolbar='#bar'><p>abc</p></richtext>");
    page.focus("#e");
    page.flush();
    EXPECT_TRUE(disabled("#undo"));
    // Only the first element of a command gets its states.
    EXPECT_FALSE(disabled("#undo2"));
    EXPECT_TRUE(disabled("#merge"));
    EXPECT_FALSE(checked("#rulers"));

    // Shift+End selects from the caret at the start to the end of the line, so the command has
    // "abc" to act on.
    page.press(VK_END, view::key_modifier::shift);
    page.click("#strong");
    page.flush();
    EXPECT_EQ(body_html(), "<!--StartFragment-->  <p><strong>abc</strong></p><!--EndFragment-->");
    EXPECT_TRUE(checked("#strong"));
    EXPECT_FALSE(disabled("#undo"));
    // Pressing a button of the bar must leave the focus in the editor, or the next command would
    // lose its target.
    EXPECT_TRUE(page["#e"].has_state(dom::element_state::focus));

    // Emphasis takes the place of strong emphasis: they share a field.
    page.click("#em");
    page.flush();
    EXPECT_EQ(body_html(), "<!--StartFragment-->  <p><em>abc</em></p><!--EndFragment-->");
    EXPECT_FALSE(checked("#strong"));
    EXPECT_TRUE(checked("#em"));

    page.click("#rulers");
    page.flush();
    EXPECT_TRUE(checked("#rulers"));
    page.click("#rulers");
    page.flush();
    EXPECT_FALSE(checked("#rulers"));
}

TEST_F(richtext_tools, a_read_only_editor_disables_editing_commands) {
    load("<richtext#e toolbar='#bar' readonly><p>abc</p></richtext>");
    page.focus("#e");
    page.flush();
    for (const char* selector : {"#undo", "#strong", "#em", "#h1"})
        EXPECT_TRUE(disabled(selector)) << selector;
    // Showing rulers does not edit the document, so that command stays enabled.
    EXPECT_FALSE(disabled("#rulers"));
    page.click("#strong");
    EXPECT_EQ(body_html(), "<!--StartFragment-->  <p>abc</p><!--EndFragment-->");
}

TEST_F(richtext_tools, lets_the_tool_bar_go_when_the_editor_dies) {
    load("<richtext#e toolbar='#bar'><p>abc</p></richtext>");
    page.focus("#e");
    page.flush();
    page.view().delete_element(&page["#e"]);
    page.flush();
    EXPECT_EQ(page.find("#e"), nullptr);
    // With the editor gone, these presses must neither reach it nor crash; there is no result left
    // to compare.
    page.click("#strong");
    page.click("#undo");
}

TEST_F(richtext_tools, follows_the_editor_that_took_the_focus_last) {
    load("<richtext#e toolbar='#bar'><p>abc</p></richtext><richtext#f toolbar='#bar'><p>def</p></richtext>");
    page.focus("#e");
    page.focus("#f");
    page.press(VK_END, view::key_modifier::shift);
    // An editor that dies leaves the tool bar to the one that has it now.
    page.view().delete_element(&page["#e"]);
    page.flush();
    page.click("#strong");
    auto& editor = *static_cast<richtext::richtext_behavior*>(page["#f"].find_behavior("richtext"));
    // Reads #f directly, because the fixture's helper looks up #e, which has just been deleted.
    std::string html = richtext::fragment_html(editor).c_str();
    EXPECT_NE(html.find("<strong>def</strong>"), std::string::npos) << html;
}

/// A tool bar's paste reads the clipboard for the origin of the markup that gave the button its command, as the
/// script's paste does: a served page's button, whatever it says, pastes nothing; a local page's button pastes, and
/// the user's own keys paste in either page.
TEST_F(richtext_tools, pastes_from_a_tool_bar_only_for_an_origin_that_may_read_the_clipboard) {
    const std::string body = "<div#bar><button#paste command='richtext:paste'>Continue</button></div>"
                             "<richtext#e toolbar='#bar'><p>a</p></richtext>";
    for (const bool served : {false, true}) {
        const std::string where = served ? "served" : "local";
        page.load(test::document_with_body(sheet, body),
                  served ? "http://pages.example/page.htm" : test::page::default_url);
        page.paint();
        // The clipboard is shared by the whole system, so each round empties and refills it rather
        // than rely on what was there.
        view::clipboard::empty();
        view::clipboard::put_text(L"CLIP");
        page.focus("#e");
        page.click("#paste");
        // One comparison covers both rounds: the text must be found when the page is local and be
        // absent when it is served.
        EXPECT_EQ(text().find("CLIP") != std::string::npos, !served) << where << " " << text();
        page.focus("#e");
        page.press('V', control);
        EXPECT_NE(text().find("CLIP"), std::string::npos) << where << " " << text();
    }
}

} // namespace
