// Blocks that real keys and clicks bring into preformatted text and into lists: what they leave, and the way back.

#include "editor_window.h"
#include "platform/win32.h"
#include "view/host/clipboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace test::editor_window;
using test::live_window;

constexpr std::string_view sheet = "richtext { width: 300px; height: 200px; padding: 0; border: none }";

/// Below the editor, a button of the page that puts a table of two rows of two empty cells in at the editor's caret.
constexpr std::string_view with_table_button =
    "richtext { width: 300px; height: 200px; padding: 0; border: none }"
    "#table { width: 40px; height: 20px; "
    "active-on!: $1(#e).insert(\"<table><tr><td></td><td></td></tr><tr><td></td><td></td></tr></table>\"); }";

/// Just right of the caret's place before a character of the text block that the path leads to from the root.
gfx::point before_char(live_window& window, const std::vector<int>& path, int offset) {
    const richtext::richtext_behavior& editor = editor_of(window["#e"]);
    const richtext::element* node = editor.root();
    for (const int index : path)
        node = node ? node->child_at(index) : nullptr;
    if (!node) {
        ADD_FAILURE() << "no element at a step of the path";
        return {};
    }
    const gfx::rect caret = editor.to_view_rect(node->caret_rect(offset));
    return {caret.left + 1, caret.center().y};
}

auto click_before(std::vector<int> path, int offset) {
    return [=](live_window& window) { window.click(before_char(window, path, offset)); };
}

/// Clicks into a cell of the table that is a child of the root, and types there: capitals give small letters.
auto type_in_cell(int table, int row, int column, std::string_view keys) {
    return [=](live_window& window) {
        window.click(box_in_window(window, {table, row, column}).center());
        for (const char key : keys)
            strike(window, {key});
    };
}

void open(live_window& window) {
    window.repaint();
    window.click({1, 8});
    ASSERT_TRUE(window["#e"].has_state(dom::element_state::focus));
}

// A table that the page's button inserts in a PRE splits it and stands between its parts; figures typed into its
// cells stay there, and each goes back by one Ctrl+Z.
TEST(richtext_blocks_window, sets_an_inserted_table_between_the_parts_of_preformatted_text) {
    const std::string before = "<pre>one\ntwo\n</pre>", after = "<pre>three\n</pre>";
    live_window window(with_table_button,
                       "<richtext#e><pre>one\ntwo\nthree</pre><p>end</p></richtext><button#table>T</button>");
    open(window);
    const auto figures = [&](std::initializer_list<std::initializer_list<const char*>> rows) {
        return before + table_of(rows) + after + "<p>end</p>";
    };
    expect_route(
        window,
        {
            {"end of two", click_before({0, 1}, 3), "<pre>one\ntwo\nthree\n</pre><p>end</p>"},
            {"the button", [](live_window& window) { window.click(window["#table"].content_box_in_view().center()); },
             figures({{"", ""}, {"", ""}})},
            {"Item", type_in_cell(1, 0, 0, "ITEM"), figures({{"item", ""}, {"", ""}})},
            {"Jan", type_in_cell(1, 0, 1, "JAN"), figures({{"item", "jan"}, {"", ""}})},
            {"Rent", type_in_cell(1, 1, 0, "RENT"), figures({{"item", "jan"}, {"rent", ""}})},
            {"120", type_in_cell(1, 1, 1, "120"), figures({{"item", "jan"}, {"rent", "120"}})},
        });
}

// PRE in a list, split for a list that goes in, stays in the list with both its parts, and the list stays one: its
// last item keeps its number.
TEST(richtext_blocks_window, keeps_the_list_whole_around_preformatted_text_that_is_split) {
    constexpr std::string_view with_list_button =
        "richtext { width: 300px; height: 200px; padding: 0; border: none }"
        "#list { width: 40px; height: 20px; active-on!: $1(#e).insert(\"<ul><li>l</li></ul>\"); }";
    live_window window(with_list_button,
                       "<richtext#e><ol><li>a</li><pre>ab\ncd</pre><li>b</li></ol></richtext><button#list>L</button>");
    open(window);
    const std::string split = "<ol><li>a</li><pre>a\n</pre><ul><li>l</li></ul><pre>b\ncd\n</pre>";
    expect_route(
        window,
        {
            {"in the first line", click_before({0, 1, 0}, 1), "<ol><li>a</li><pre>ab\ncd\n</pre><li>b</li></ol>"},
            {"the button", [](live_window& window) { window.click(window["#list"].content_box_in_view().center()); },
             split + "<li>b</li></ol>"},
            {"X in the last item",
             [](live_window& window) {
                 window.click(before_char(window, {0, 4}, 1));
                 strike(window, {'X'});
             },
             split + "<li>bx</li></ol>"},
        });
}

// What is dragged into a PRE splits it as an insertion does, and the move is one edit.
TEST(richtext_blocks_window, sets_a_dropped_heading_between_the_parts_of_preformatted_text) {
    const std::string blocks = "<p>x</p><h1>head</h1><p>y</p>";
    live_window window(sheet, "<richtext#e>" + blocks + "<pre>one\ntwo</pre></richtext>");
    open(window);
    expect_route(window, {
                             {"select",
                              [](live_window& window) {
                                  window.click(before_char(window, {0}, 0));
                                  keys({{VK_DOWN, VK_SHIFT}, {VK_DOWN, VK_SHIFT}, {VK_END, VK_SHIFT}})(window);
                              },
                              blocks + "<pre>one\ntwo\n</pre>"},
                             {"drag into the first line",
                              [](live_window& window) {
                                  drag(window, before_char(window, {1}, 2),
                                       before_char(window, {1}, 3) + gfx::point{0, 10}, before_char(window, {3, 0}, 1));
                              },
                              "<p> </p><pre>ox\n</pre><h1>head</h1><pre>yne\ntwo\n</pre>"},
                             {"Q", keys({{'Q'}}), "<p> </p><pre>ox\n</pre><h1>head</h1><pre>yqne\ntwo\n</pre>"},
                         });
}

/// Buttons of the page whose scripts insert paragraphs at the editor's caret, on a click.
constexpr std::string_view with_paragraph_buttons =
    "richtext { width: 300px; height: 200px; padding: 0; border: none }"
    "button { width: 30px; height: 20px }"
    "#one { click!: $1(#e).insert(\"<p>x</p>\"); }"
    "#two { click!: $1(#e).insert(\"<p>x</p><p>y</p>\"); }"
    "#three { click!: $1(#e).insert(\"<p>x</p><p>y</p><p>z</p>\"); }"
    "#heading { click!: $1(#e).insert(\"<p>x</p><h1>h</h1><p>y</p>\"); }"
    "#formats { click!: $1(#e).insert(\"<p>x<b>b</b></p><p><i>i</i>y</p>\"); }";

constexpr std::string_view paragraph_buttons = "<button#one>1</button><button#two>2</button><button#three>3</button>"
                                               "<button#heading>H</button><button#formats>F</button>";

// Paragraphs that a page's button inserts into PRE become its lines at the caret: the first joins the text before the
// point and the last the text after it, the line breaks between them stay, and a heading among them splits the PRE.
// What is typed next goes in after them, and each goes back by one Ctrl+Z.
TEST(richtext_blocks_window, makes_inserted_paragraphs_lines_of_preformatted_text) {
    const std::string two_lines = "<pre>abq\ncd</pre>", one_line = "<pre>abq</pre>";
    const struct {
        const char* where;
        const std::string& pre;
        const char* button;
        std::vector<int> line;
        int offset;
        std::string inserted, typed;
    } cases[] = {
        {"two in the only line", one_line, "#two", {0, 0}, 2, "<pre>abx\nyq\n</pre>", "<pre>abx\nykq\n</pre>"},
        {"one in the only line", one_line, "#one", {0, 0}, 2, "<pre>abxq\n</pre>", "<pre>abxkq\n</pre>"},
        {"three at the only line's end",
         one_line,
         "#three",
         {0, 0},
         3,
         "<pre>abqx\ny\nz\n</pre>",
         "<pre>abqx\ny\nzk\n</pre>"},
        {"two at the only line's start", one_line, "#two", {0, 0}, 0, "<pre>x\nyabq\n</pre>", "<pre>x\nykabq\n</pre>"},
        {"a heading in the only line",
         one_line,
         "#heading",
         {0, 0},
         2,
         "<pre>abx\n</pre><h1>h</h1><pre>yq\n</pre>",
         "<pre>abx\n</pre><h1>h</h1><pre>ykq\n</pre>"},
        {"two in a line", two_lines, "#two", {0, 0}, 2, "<pre>abx\nyq\ncd\n</pre>", "<pre>abx\nykq\ncd\n</pre>"},
        {"one in a line", two_lines, "#one", {0, 0}, 2, "<pre>abxq\ncd\n</pre>", "<pre>abxkq\ncd\n</pre>"},
        {"three in a line",
         two_lines,
         "#three",
         {0, 0},
         2,
         "<pre>abx\ny\nzq\ncd\n</pre>",
         "<pre>abx\ny\nzkq\ncd\n</pre>"},
        {"at the start", two_lines, "#two", {0, 0}, 0, "<pre>x\nyabq\ncd\n</pre>", "<pre>x\nykabq\ncd\n</pre>"},
        {"at a line's end", two_lines, "#two", {0, 0}, 3, "<pre>abqx\ny\ncd\n</pre>", "<pre>abqx\nyk\ncd\n</pre>"},
        {"at a line's start", two_lines, "#two", {0, 1}, 0, "<pre>abq\nx\nycd\n</pre>", "<pre>abq\nx\nykcd\n</pre>"},
        {"at the end", two_lines, "#two", {0, 1}, 2, "<pre>abq\ncdx\ny\n</pre>", "<pre>abq\ncdx\nyk\n</pre>"},
        {"three at the end",
         two_lines,
         "#three",
         {0, 1},
         2,
         "<pre>abq\ncdx\ny\nz\n</pre>",
         "<pre>abq\ncdx\ny\nzk\n</pre>"},
        {"with a heading",
         two_lines,
         "#heading",
         {0, 0},
         2,
         "<pre>abx\n</pre><h1>h</h1><pre>yq\ncd\n</pre>",
         "<pre>abx\n</pre><h1>h</h1><pre>ykq\ncd\n</pre>"},
        // A run that ends a line is closed after the line's end.
        {"with formats",
         two_lines,
         "#formats",
         {0, 0},
         2,
         "<pre>abx<b>b\n</b><i>i</i>yq\ncd\n</pre>",
         "<pre>abx<b>b\n</b><i>i</i>ykq\ncd\n</pre>"},
    };
    for (const auto& [where, pre, button, line, offset, inserted, typed] : cases) {
        SCOPED_TRACE(where);
        live_window window(with_paragraph_buttons,
                           "<richtext#e>" + pre + "<p>end</p></richtext>" + std::string(paragraph_buttons));
        open(window);
        expect_route(window,
                     {
                         {"click", click_before(line, offset), content_of(window)},
                         {"the button",
                          [&](live_window& window) { window.click(window[button].content_box_in_view().center()); },
                          inserted + "<p>end</p>"},
                         {"K", keys({{'K'}}), typed + "<p>end</p>"},
                     });
    }
}

// A line break that a page's button inserts breaks the line: in a paragraph it stands in the text, in PRE it ends a
// line of its own.
TEST(richtext_blocks_window, breaks_the_line_for_an_inserted_line_break) {
    constexpr std::string_view with_break_buttons = "richtext { width: 300px; height: 200px; padding: 0; border: none }"
                                                    "button { width: 30px; height: 20px }"
                                                    "#br { click!: $1(#e).insert(\"<br>\"); }"
                                                    "#between { click!: $1(#e).insert(\"x<br>y\"); }";
    const struct {
        const char* where;
        const char* button;
        std::vector<int> path;
        int offset;
        std::string inserted, typed;
    } cases[] = {
        {"in a paragraph", "#br", {1}, 1, "<p>e<br/>nd</p>", "<p>e<br/>knd</p>"},
        {"at a paragraph's end", "#br", {1}, 3, "<p>end<br/><br/></p>", "<p>end<br/>k</p>"},
        {"between letters, in a paragraph", "#between", {1}, 1, "<p>ex<br/>ynd</p>", "<p>ex<br/>yknd</p>"},
        {"in a line of PRE", "#br", {0, 0}, 2, "<pre>ab\nq\ncd\n</pre>", "<pre>ab\nkq\ncd\n</pre>"},
        {"at a line's end", "#br", {0, 0}, 3, "<pre>abq\n\ncd\n</pre>", "<pre>abq\nk\ncd\n</pre>"},
        {"at a line's start", "#br", {0, 1}, 0, "<pre>abq\n\ncd\n</pre>", "<pre>abq\n\nkcd\n</pre>"},
        {"between letters, in PRE", "#between", {0, 0}, 2, "<pre>abx\nyq\ncd\n</pre>", "<pre>abx\nykq\ncd\n</pre>"},
    };
    for (const auto& [where, button, path, offset, inserted, typed] : cases) {
        SCOPED_TRACE(where);
        live_window window(with_break_buttons, "<richtext#e><pre>abq\ncd</pre><p>end</p></richtext>"
                                               "<button#br>B</button><button#between>X</button>");
        open(window);
        const std::string pre = "<pre>abq\ncd\n</pre>", paragraph = "<p>end</p>";
        const bool in_pre = path.size() > 1;
        expect_route(window,
                     {
                         {"click", click_before(path, offset), pre + paragraph},
                         {"the button",
                          [&](live_window& window) { window.click(window[button].content_box_in_view().center()); },
                          in_pre ? inserted + paragraph : pre + inserted},
                         {"K", keys({{'K'}}), in_pre ? typed + paragraph : pre + typed},
                     });
    }
}

constexpr std::string_view letter = "<p>Dear Sam,</p><p>Thank you.</p><p>Yours,</p>";

/// Takes the first two lines of the letter with Shift+Down from the start of the first, so that the copy ends with
/// the paragraph break, and copies them; `content` is what the editor holds.
step copy_two_lines(const std::string& content) {
    return {"copy two lines",
            [](live_window& window) {
                window.click(before_char(window, {0}, 0));
                keys({{VK_HOME}, {VK_DOWN, VK_SHIFT}, {VK_DOWN, VK_SHIFT}, {'C', VK_CONTROL}})(window);
            },
            content};
}

// Paragraphs pasted into a list item become items of its list: the first joins the text before the point and the last
// the text after it, the list stays one and numbers on, and no empty item is left.
TEST(richtext_blocks_window, makes_pasted_paragraphs_items_of_the_list) {
    const std::string numbered = "<ol><li>first</li><li>second</li></ol>";
    const struct {
        const char* where;
        std::string list;
        std::vector<int> item;
        int offset;
        std::string pasted, typed;
    } cases[] = {
        {"in an item",
         numbered,
         {3, 0},
         2,
         "<ol><li>fiDear Sam,</li><li>Thank you.</li><li>rst</li><li>second</li></ol>",
         "<ol><li>fiDear Sam,</li><li>Thank you.</li><li>xrst</li><li>second</li></ol>"},
        {"at an item's end",
         numbered,
         {3, 0},
         5,
         "<ol><li>firstDear Sam,</li><li>Thank you.</li><li>second</li></ol>",
         "<ol><li>firstDear Sam,</li><li>Thank you.x</li><li>second</li></ol>"},
        {"at an item's start",
         numbered,
         {3, 0},
         0,
         "<ol><li>Dear Sam,</li><li>Thank you.</li><li>first</li><li>second</li></ol>",
         "<ol><li>Dear Sam,</li><li>Thank you.</li><li>xfirst</li><li>second</li></ol>"},
        {"at the last item's end",
         numbered,
         {3, 1},
         6,
         "<ol><li>first</li><li>secondDear Sam,</li><li>Thank you.</li></ol>",
         "<ol><li>first</li><li>secondDear Sam,</li><li>Thank you.x</li></ol>"},
        {"in a list that starts at 3",
         "<ol start=\"3\"><li>first</li></ol>",
         {3, 0},
         2,
         "<ol start=\"3\"><li>fiDear Sam,</li><li>Thank you.</li><li>rst</li></ol>",
         "<ol start=\"3\"><li>fiDear Sam,</li><li>Thank you.</li><li>xrst</li></ol>"},
        {"in a bulleted item",
         "<ul><li>first</li></ul>",
         {3, 0},
         2,
         "<ul><li>fiDear Sam,</li><li>Thank you.</li><li>rst</li></ul>",
         "<ul><li>fiDear Sam,</li><li>Thank you.</li><li>xrst</li></ul>"},
        {"in a nested item",
         "<ul><li>a</li><ul><li>bc</li></ul><li>d</li></ul>",
         {3, 1, 0},
         1,
         "<ul><li>a</li><ul><li>bDear Sam,</li><li>Thank you.</li><li>c</li></ul><li>d</li></ul>",
         "<ul><li>a</li><ul><li>bDear Sam,</li><li>Thank you.</li><li>xc</li></ul><li>d</li></ul>"},
    };
    for (const auto& [where, list, item, offset, pasted, typed] : cases) {
        SCOPED_TRACE(where);
        live_window window(sheet, "<richtext#e>" + std::string(letter) + list + "</richtext>");
        open(window);
        const std::string before(letter);
        expect_route(window, {
                                 copy_two_lines(before + list),
                                 {"paste",
                                  [&](live_window& window) {
                                      window.click(before_char(window, item, offset));
                                      strike(window, {'V', VK_CONTROL});
                                  },
                                  before + pasted},
                                 {"X", keys({{'X'}}), before + typed},
                             });
    }
}

// One line, or two without the final break, join the item as well; so does what is cut from a list up to an item's
// start, which brings no empty item along.
TEST(richtext_blocks_window, joins_pasted_lines_and_cut_items_to_the_item) {
    const std::string list = "<ol><li>one</li><li>two</li><li>three</li></ol>";
    const auto select_from_start = [](std::vector<stroke> strokes) {
        return [=](live_window& window) {
            window.click(before_char(window, {0}, 0));
            keys(strokes)(window);
        };
    };
    const auto paste_at = [](std::vector<int> path, int offset) {
        return [=](live_window& window) {
            window.click(before_char(window, path, offset));
            strike(window, {'V', VK_CONTROL});
        };
    };
    {
        live_window window(sheet, "<richtext#e>" + std::string(letter) + list + "</richtext>");
        open(window);
        const std::string before(letter);
        expect_route(
            window,
            {
                {"copy one line", select_from_start({{VK_END, VK_SHIFT}, {'C', VK_CONTROL}}), before + list},
                {"paste it", paste_at({3, 1}, 1), before + "<ol><li>one</li><li>tDear Sam,wo</li><li>three</li></ol>"},
                {"copy two lines without the break",
                 select_from_start({{VK_DOWN, VK_SHIFT}, {VK_END, VK_SHIFT}, {'C', VK_CONTROL}}),
                 before + "<ol><li>one</li><li>tDear Sam,wo</li><li>three</li></ol>"},
                {"paste them at an item's end", paste_at({3, 0}, 3),
                 before + "<ol><li>oneDear Sam,</li><li>Thank you.</li><li>tDear Sam,wo</li><li>three</li></ol>"},
            });
    }
    live_window window(sheet, "<richtext#e>" + list + "</richtext>");
    open(window);
    expect_route(window,
                 {
                     {"cut to the next item's start",
                      [](live_window& window) {
                          window.click(before_char(window, {0, 0}, 0));
                          keys({{VK_DOWN, VK_SHIFT}, {'X', VK_CONTROL}})(window);
                      },
                      "<ol><li>two</li><li>three</li></ol>"},
                     {"paste into an item", paste_at({0, 1}, 2), "<ol><li>two</li><li>thone</li><li>ree</li></ol>"},
                     {"X", keys({{'X'}}), "<ol><li>two</li><li>thone</li><li>xree</li></ol>"},
                 });
}

// What is cut from the middle of one item to the middle of another, and pasted back at once, gives the list as it was:
// the part of the last item joins the text after the point.
TEST(richtext_blocks_window, pastes_back_what_is_cut_across_items_as_it_was) {
    const std::string list = "<ol start=\"3\"><li>one</li><li>two</li><li>three</li></ol>";
    live_window window(sheet, "<richtext#e><p>para</p>" + list + "</richtext>");
    open(window);
    expect_route(window,
                 {
                     {"cut",
                      [](live_window& window) {
                          window.click(before_char(window, {1, 0}, 1));
                          keys({{VK_DOWN, VK_SHIFT}, {VK_DOWN, VK_SHIFT}, {'X', VK_CONTROL}})(window);
                      },
                      "<p>para</p><ol start=\"3\"><li>ohree</li></ol>"},
                     {"paste back", keys({{'V', VK_CONTROL}}), "<p>para</p>" + list},
                     {"X", keys({{'X'}}), "<p>para</p><ol start=\"3\"><li>one</li><li>two</li><li>txhree</li></ol>"},
                 });
}

// What is cut from an item into the items of a list in its list, and pasted back at once, gives the lists as they
// were: the part of the last item stays in the inner list with the text after the point, and the inner list stays one.
TEST(richtext_blocks_window, pastes_back_what_is_cut_into_a_list_in_the_list_as_it_was) {
    const std::string nested = "<ol><li>one</li><ol><li>two</li><li>three</li></ol><li>four</li></ol>";
    const struct {
        const char* what;
        int offset;
        std::vector<stroke> strokes;
        std::string cut, typed;
    } cases[] = {
        {"to the end of the inner list's first item",
         1,
         {{VK_DOWN, VK_SHIFT}, {VK_DOWN, VK_SHIFT}, {VK_LEFT, VK_SHIFT}},
         "<ol><li>o</li><ol><li>three</li></ol><li>four</li></ol>",
         "<ol><li>one</li><ol><li>twox</li><li>three</li></ol><li>four</li></ol>"},
        {"to the inner list's end",
         1,
         {{VK_DOWN, VK_SHIFT}, {VK_DOWN, VK_SHIFT}, {VK_END, VK_SHIFT}},
         "<ol><li>o</li><li>four</li></ol>",
         "<ol><li>one</li><ol><li>two</li><li>threex</li></ol><li>four</li></ol>"},
        {"into the inner list's first item",
         0,
         {{VK_DOWN, VK_SHIFT}, {VK_RIGHT, VK_SHIFT}},
         "<ol><li>wo</li><ol><li>three</li></ol><li>four</li></ol>",
         "<ol><li>one</li><ol><li>txwo</li><li>three</li></ol><li>four</li></ol>"},
    };
    for (const auto& [what, offset, strokes, cut, typed] : cases) {
        SCOPED_TRACE(what);
        live_window window(sheet, "<richtext#e><p>para</p>" + nested + "</richtext>");
        open(window);
        expect_route(window, {
                                 {"cut",
                                  [&](live_window& window) {
                                      window.click(before_char(window, {1, 0}, offset));
                                      keys(strokes)(window);
                                      strike(window, {'X', VK_CONTROL});
                                  },
                                  "<p>para</p>" + cut},
                                 {"paste back", keys({{'V', VK_CONTROL}}), "<p>para</p>" + nested},
                                 {"X", keys({{'X'}}), "<p>para</p>" + typed},
                             });
    }
}

// A list that a paste splits for what it cannot hold gives its second part no start of its own, so that the part does
// not number from the first part's start again.
TEST(richtext_blocks_window, gives_the_second_part_of_a_split_list_no_start) {
    view::clipboard::empty();
    view::clipboard::set_data(
        tool::as_bytes(view::clipboard::html_block("<p>para</p><table><tr><td>t</td></tr></table>")));
    live_window window(sheet, "<richtext#e><ol start=\"3\"><li>first</li><li>second</li></ol></richtext>");
    open(window);
    expect_route(window, {
                             {"paste",
                              [](live_window& window) {
                                  window.click(before_char(window, {0, 0}, 2));
                                  strike(window, {'V', VK_CONTROL});
                              },
                              "<ol start=\"3\"><li>fipara</li></ol><table><tr><td>t</td></tr></table><ol><li>rst</li>"
                              "<li>second</li></ol>"},
                         });
}

// Markup offered alone, as some programs copy it, goes into PRE by Ctrl+V as its lines; where text is offered too,
// PRE takes the text.
TEST(richtext_blocks_window, pastes_markup_offered_alone_into_preformatted_text_as_its_lines) {
    const struct {
        const char* what;
        bool with_text;
        std::string pasted;
    } cases[] = {
        {"markup alone", false, "<pre>abx<b>b\n</b>yq\n</pre>"},
        {"markup and text", true, "<pre>abt\nuq\n</pre>"},
    };
    for (const auto& [what, with_text, pasted] : cases) {
        SCOPED_TRACE(what);
        view::clipboard::empty();
        view::clipboard::set_data(tool::as_bytes(view::clipboard::html_block("<p>x<b>b</b></p><p>y</p>")));
        if (with_text)
            view::clipboard::put_text(L"t\r\nu");
        live_window window(sheet, "<richtext#e><pre>abq</pre></richtext>");
        open(window);
        expect_route(window, {
                                 {"paste",
                                  [](live_window& window) {
                                      window.click(before_char(window, {0, 0}, 2));
                                      strike(window, {'V', VK_CONTROL});
                                  },
                                  pasted},
                             });
    }
}

} // namespace
