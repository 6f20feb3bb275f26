#include "editor_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace test::editor_window;
using test::live_window;

constexpr std::string_view sheet = "richtext { width: 300px; height: 150px; padding: 0; border: none }"
                                   "button { width: 40px; height: 20px }";

constexpr std::string_view toolbar = "<div#bar>"
                                     "<button#undo command='richtext:undo'>U</button>"
                                     "<button#redo command='richtext:redo'>R</button>"
                                     "<button#p command='richtext:p'>P</button>"
                                     "<button#strong command='richtext:strong'>B</button>"
                                     "<button#rulers command='richtext:show-rulers'>S</button>"
                                     "</div>";

std::string fragment_of(live_window& window) {
    const std::string markup = markup_of(window["#e"]);
    const std::string start = "<!--StartFragment-->", end = "<!--EndFragment-->";
    const std::size_t from = markup.find(start), to = markup.rfind(end);
    return from == std::string::npos || to == std::string::npos
               ? markup
               : markup.substr(from + start.size(), to - from - start.size());
}

struct focused_step {
    const char* name;
    std::function<void(live_window&)> act;
    std::string content;
};

/// Takes the steps, reading the content back after each and expecting the editor to keep the focus; then Ctrl+Z goes
/// back to the first content, and Ctrl+Y forward again through the same contents to the last. (A word typed in a row
/// is one step of the history.)
void expect_focused_route(live_window& window, const std::vector<focused_step>& steps) {
    const std::string first = fragment_of(window);
    for (const auto& [name, act, content] : steps) {
        act(window);
        EXPECT_EQ(fragment_of(window), content) << name;
        EXPECT_TRUE(window["#e"].has_state(dom::element_state::focus)) << name;
    }
    const richtext::undo_stack& history = *editor_of(window["#e"]).history();
    std::vector<std::string> undone = {fragment_of(window)};
    for (int count = 0; count < 50 && history.can_undo(); ++count) {
        strike(window, {'Z', VK_CONTROL});
        undone.push_back(fragment_of(window));
    }
    EXPECT_EQ(undone.back(), first);
    std::vector<std::string> redone = {undone.back()};
    while (redone.size() < undone.size()) {
        strike(window, {'Y', VK_CONTROL});
        redone.push_back(fragment_of(window));
    }
    EXPECT_TRUE(std::equal(redone.begin(), redone.end(), undone.rbegin(), undone.rend()));
}

/// Clicks the button, which is greyed or not as given, and types a key.
auto click_then_type(std::string_view button, bool greyed, int key) {
    return [=](live_window& window) {
        EXPECT_EQ(window[button].has_state(dom::element_state::disabled), greyed) << button;
        window.click(window[button].border_box_in_view().center());
        strike(window, {key});
    };
}

auto keys_down_end() {
    return [](live_window& window) {
        strike(window, {VK_DOWN});
        strike(window, {VK_END});
    };
}

// A click on a button of the tool bar, greyed or not, leaves the keys with the editor and the caret where it was: what
// is typed next goes in there.
TEST(tool_bar_window, a_click_on_a_button_leaves_the_keys_with_the_editor) {
    live_window window(sheet, std::string(toolbar) + "<richtext#e toolbar='#bar'><pre>ab</pre><p>cd</p></richtext>");
    window.repaint();
    const gfx::rect editor = window["#e"].border_box_in_view();
    window.click({editor.left + 2, editor.top + 8});
    strike(window, {VK_END});
    ASSERT_TRUE(window["#e"].has_state(dom::element_state::focus));
    expect_focused_route(
        window,
        {
            {"P, greyed in a pre", click_then_type("#p", true, 'X'), "<pre>abx</pre><p>cd</p>"},
            {"Redo, greyed", click_then_type("#redo", true, 'Y'), "<pre>abxy</pre><p>cd</p>"},
            {"the rulers", click_then_type("#rulers", false, 'Z'), "<pre>abxyz</pre><p>cd</p>"},
            {"to the paragraph's end", keys_down_end(), "<pre>abxyz</pre><p>cd</p>"},
            {"B", click_then_type("#strong", false, 'Q'), "<pre>abxyz</pre><p>cd<strong>q</strong></p>"},
            {"P, in a paragraph", click_then_type("#p", false, 'R'), "<pre>abxyz</pre><p>cd<strong>qr</strong></p>"},
        });
}

// The buttons of the history take a step back and forth, and what is typed then goes on where the caret was.
TEST(tool_bar_window, undo_and_redo_buttons_leave_the_keys_with_the_editor) {
    live_window window(sheet, std::string(toolbar) + "<richtext#e toolbar='#bar'><p>ab</p></richtext>");
    window.repaint();
    const gfx::rect editor = window["#e"].border_box_in_view();
    window.click({editor.left + 2, editor.top + 8});
    strike(window, {VK_END});
    expect_focused_route(window, {
                                     {"Redo, greyed", click_then_type("#redo", true, 'X'), "<p>abx</p>"},
                                     {"Undo", click_then_type("#undo", false, 'Y'), "<p>aby</p>"},
                                     {"Undo again", click_then_type("#undo", false, VK_END), "<p>ab</p>"},
                                     {"Redo", click_then_type("#redo", false, 'Z'), "<p>abyz</p>"},
                                     {"Undo of the word", click_then_type("#undo", false, VK_HOME), "<p>ab</p>"},
                                 });
}

/// Clicks the element and takes the keys that a person would: into the menu that the click opens, for example.
auto click_then_keys(std::string_view element, std::vector<stroke> strokes) {
    return [=](live_window& window) {
        window.click(window[element].border_box_in_view().center());
        keys(strokes)(window);
    };
}

// Every kind of button of the tool bar serves the editor: one without a command (which a page's script runs), a greyed
// one, a check box, and a drop-down menu, whose items run their commands. None takes the keys from the editor.
TEST(tool_bar_window, every_kind_of_button_of_the_tool_bar_leaves_the_keys_with_the_editor) {
    const std::string bar = "<div#bar>"
                            "<button#plain>N</button>"
                            "<button#greyed disabled>G</button>"
                            "<button#check type=checkbox command='richtext:strong'>B</button>"
                            "<button#headings type=menu>H<menu.popup>"
                            "<li command='richtext:h1'>H1</li><li command='richtext:h2'>H2</li>"
                            "</menu></button>"
                            "</div>";
    live_window window(sheet, "<richtext#e toolbar='#bar'><p>ab</p></richtext>" + bar);
    window.repaint();
    window.click({2, 8});
    strike(window, {VK_END});
    ASSERT_TRUE(window["#e"].has_state(dom::element_state::focus));
    expect_focused_route(
        window,
        {
            {"a button without a command", click_then_type("#plain", false, 'X'), "<p>abx</p>"},
            {"a greyed one", click_then_type("#greyed", true, 'Y'), "<p>abxy</p>"},
            {"a check box", click_then_type("#check", false, 'Z'), "<p>abxy<strong>z</strong></p>"},
            {"the second item of the drop-down", click_then_keys("#headings", {{VK_DOWN}, {VK_DOWN}, {VK_RETURN}}),
             "<h2>abxy<strong>z</strong></h2>"},
            {"typed after it", keys({{'Q'}}), "<h2>abxy<strong>zq</strong></h2>"},
            {"the drop-down closed again", click_then_keys("#headings", {{VK_ESCAPE}, {'R'}}),
             "<h2>abxy<strong>zqr</strong></h2>"},
        });
}

// A page's own button that runs a command of the editor through a script, or inserts markup, gives the keys back to
// the editor, as a button of its tool bar does.
TEST(tool_bar_window, a_page_button_that_scripts_a_command_gives_the_keys_back) {
    const std::string_view scripts =
        "#h1 { click!: $1(#e).setBlock(\"h1\", null); }"
        "#em { click!: $1(#e).setForeSpan(\"em\", null); }"
        "#code { click!: $1(#e).setBackSpan(\"code\", null); }"
        "#indent { click!: $1(#e).indentPlus(true); }"
        "#outdent { click!: $1(#e).indentMinus(true); }"
        "#table { click!: $1(#e).insert(\"<table><tr><td>1</td><td>2</td></tr></table>\"); }"
        "#para { click!: $1(#e).insert(\"<p>new</p>\"); }"
        "#word { click!: $1(#e).insert(\"w\"); }";
    live_window window(std::string(sheet) + std::string(scripts),
                       "<richtext#e><p>ab</p></richtext><button#h1>H1</button><button#em>I</button>"
                       "<button#code>C</button><button#indent>+</button><button#outdent>-</button>"
                       "<button#table>T</button><button#para>P</button><button#word>W</button>");
    window.repaint();
    window.click({2, 8});
    strike(window, {VK_END});
    ASSERT_TRUE(window["#e"].has_state(dom::element_state::focus));
    expect_focused_route(
        window, {
                    {"I", click_then_type("#em", false, 'X'), "<p>ab<em>x</em></p>"},
                    {"C", click_then_type("#code", false, 'Y'), "<p>ab<em>x</em><code><em>y</em></code></p>"},
                    {"+", click_then_type("#indent", false, 'Z'),
                     "<blockquote>ab<em>x</em><code><em>yz</em></code></blockquote>"},
                    {"-", click_then_type("#outdent", false, 'Q'), "<p>ab<em>x</em><code><em>yzq</em></code></p>"},
                    {"H1", click_then_type("#h1", false, 'R'), "<h1>ab<em>x</em><code><em>yzqr</em></code></h1>"},
                    {"inserted text", click_then_type("#word", false, 'S'),
                     "<h1>ab<em>x</em><code><em>yzqr</em></code>ws</h1>"},
                    {"an inserted paragraph", click_then_type("#para", false, 'T'),
                     "<h1>ab<em>x</em><code><em>yzqr</em></code>wsnewt</h1>"},
                    {"an inserted table", click_then_type("#table", false, 'U'),
                     "<h1>ab<em>x</em><code><em>yzqr</em></code>wsnewt</h1>" + table_of({{"1", "2"}}) + "<h1>u</h1>"},
                });
}

// The same with scripts that run on the press, while the editor still has the keys: the press leaves them there.
TEST(tool_bar_window, a_page_button_that_scripts_a_command_on_the_press_gives_the_keys_back) {
    const std::string_view scripts = "#em { active-on!: $1(#e).setForeSpan(\"em\", null); }"
                                     "#word { active-on!: $1(#e).insert(\"w\"); }";
    live_window window(std::string(sheet) + std::string(scripts),
                       "<richtext#e><p>ab</p></richtext><button#em>I</button><button#word>W</button>");
    window.repaint();
    window.click({2, 8});
    strike(window, {VK_END});
    ASSERT_TRUE(window["#e"].has_state(dom::element_state::focus));
    expect_focused_route(window, {
                                     {"inserted text", click_then_type("#word", false, 'S'), "<p>abws</p>"},
                                     {"I", click_then_type("#em", false, 'X'), "<p>abws<em>x</em></p>"},
                                 });
}

} // namespace

namespace {

// Before the editor has a caret, a page's button that inserts markup inserts nothing: there is no place for it. The
// keys go to the editor all the same, and what is typed then goes in at the document's start.
TEST(tool_bar_window, an_insert_before_the_editor_has_a_caret_inserts_nothing) {
    live_window window(std::string(sheet) + "#para { click!: $1(#e).insert(\"<p>x</p><p>y</p>\"); }",
                       "<richtext#e><p>ab</p><pre>cd</pre></richtext><button#para>P</button>");
    window.repaint();
    ASSERT_FALSE(window["#e"].has_state(dom::element_state::focus));
    window.click(window["#para"].border_box_in_view().center());
    EXPECT_EQ(fragment_of(window), "<p>ab</p><pre>cd</pre>");
    EXPECT_FALSE(editor_of(window["#e"]).history()->can_undo());
    EXPECT_TRUE(window["#e"].has_state(dom::element_state::focus));
    strike(window, {'K'});
    EXPECT_EQ(fragment_of(window), "<p>kab</p><pre>cd</pre>");
}

} // namespace
