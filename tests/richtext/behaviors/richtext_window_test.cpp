#include "editor_window.h"
#include "richtext/behaviors/richtext_behavior.h"
#include "richtext/behaviors/script_methods.h"
#include "richtext/document/text/text_block.h"
#include "richtext/editing/plain_text.h"
#include "support/live_window.h"
#include "support/spy.h"
#include "view/element_search.h"
#include "view/host/clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using namespace test::editor_window;

constexpr std::string_view sheet = "richtext { width: 300px; height: 200px; padding: 0; border: none }";

std::string text_of(dom::element& element) {
    return richtext::plain_text(*editor_of(element).document()).to_utf8().c_str();
}

/// The text of the block that a position stands in; empty outside text.
std::string text_of_block(const richtext::bookmark& position) {
    const richtext::text_block* block = position.element ? position.element->as<richtext::text_block>() : nullptr;
    return block ? tool::ustring(block->text()).to_utf8().c_str() : "";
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
    auto& editor = editor_of(window["#e"]);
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

/// Counts into `ticks` the hold ticks that reach `element`, for as long as it lives.
void count_hold_ticks(dom::element& element, int& ticks) {
    test::spy::on(element).mouse = [&ticks](dom::element&, view::mouse_event& event) {
        ticks += event.is_bubbling(view::mouse_code::hold_tick) ? 1 : 0;
        return false;
    };
}

TEST(richtext_window, scrolls_while_a_drag_is_held_outside_the_editor_in_the_window) {
    // The editor stands apart from the window's edges, and its content is taller and wider than it.
    constexpr std::string_view apart = "richtext { width: 200px; height: 100px; padding: 0; border: none; "
                                       "margin: 60px 0 0 60px }";
    std::string body = "<richtext#e><p>" + std::string(80, 'm') + "</p>";
    for (int line = 0; line < 60; ++line)
        body += "<p>line</p>";
    body += "</richtext>";

    const struct {
        const char* direction;
        gfx::point hold;
        bool from_far_end, drags_selection;
        gfx::point sign;
    } cases[] = {
        {"down", {160, 230}, false, false, {0, 1}},
        {"right", {330, 110}, false, false, {1, 0}},
        {"up", {160, 20}, true, false, {0, -1}},
        {"left", {20, 110}, true, false, {-1, 0}},
        {"down and right", {330, 230}, false, false, {1, 1}},
        {"down, dragging the selection", {160, 230}, false, true, {0, 1}},
    };
    for (const auto& [direction, hold, from_far_end, drags_selection, sign] : cases) {
        test::live_window window(apart, body);
        window.repaint();
        auto& editor = editor_of(window["#e"]);
        const gfx::rect box = window["#e"].content_box_in_view();
        ASSERT_FALSE(box.contains(hold)) << direction;
        window.click(box.origin() + gfx::point{4, 4});
        if (drags_selection) {
            // Selecting all shows its end; the case starts where the others do, with the whole way down before it.
            press_with_ctrl(window, 'A');
            editor.scroll_to({0, 0});
        }
        if (from_far_end)
            editor.scroll_to({1 << 20, 1 << 20});
        const gfx::point far_end = editor.scroll_position();
        // Where the editor and its caret stood at the first tick once the pointer had gone beyond. Ticks may come
        // while the move is still being dispatched, so they are taken from there rather than from after it.
        bool moved_out = false;
        std::optional<std::pair<gfx::point, int>> at_first_tick_out;
        int hold_ticks = 0;
        test::spy::on(window["#e"]).mouse = [&](dom::element&, view::mouse_event& event) {
            if (!event.is_bubbling(view::mouse_code::hold_tick))
                return false;
            ++hold_ticks;
            if (moved_out && !at_first_tick_out)
                at_first_tick_out.emplace(editor.scroll_position(), editor.selection().caret_rect().top);
            return false;
        };

        window.move_mouse(box.center());
        const held_button button(window);
        // As a person does, the pointer selects inside the editor for a moment before it goes beyond.
        ASSERT_TRUE(window.settle_until([&] { return hold_ticks > 0; })) << direction;
        EXPECT_EQ(editor.scroll_position(), far_end) << direction;
        moved_out = true;
        window.move_mouse(hold);
        // What the move itself scrolled does not count: the editor goes on while the pointer rests.
        const auto went_on = [&] {
            if (!at_first_tick_out)
                return false;
            const gfx::point moved = editor.scroll_position() - at_first_tick_out->first;
            return (sign.x == 0 || moved.x * sign.x > 0) && (sign.y == 0 || moved.y * sign.y > 0);
        };
        ASSERT_TRUE(window.settle_until(went_on)) << direction;
        // The selection follows the pointer as the view goes by; a dragged one stays where it is.
        if (!drags_selection) {
            EXPECT_GT((editor.selection().caret_rect().top - at_first_tick_out->second) * sign.y, sign.y == 0 ? -1 : 0)
                << direction;
        }
    }
}

constexpr std::string_view ends_in_table = "<p>ab</p><table><tr><td>c1</td><td>c2</td></tr></table>";
constexpr std::string_view ends_in_list = "<p>ab</p><ul><li>i1</li><li>i2</li></ul>";
constexpr std::string_view two_rows_then_text =
    "<table><tr><td>c1</td><td>c2</td></tr><tr><td>c3</td><td>c4</td></tr></table><p>after</p>";

// Every way that a user has of moving the caret ends where the next key typed goes in.
TEST(richtext_window, moves_the_caret_only_to_where_text_goes_in) {
    const struct {
        std::string_view body;
        std::vector<stroke> keys;
        const char* typed;
    } cases[] = {
        {ends_in_table, {{VK_END, VK_CONTROL}}, "<td>c2x</td>"},
        {ends_in_list, {{VK_END, VK_CONTROL}}, "<li>i2x</li>"},
        {ends_in_table, {{VK_NEXT}}, "<td>c2x</td>"},
        {ends_in_list, {{VK_NEXT}}, "<li>i2x</li>"},
        {ends_in_table, {{VK_DOWN}}, "<td>xc1</td>"},
        {ends_in_table, {{VK_DOWN}, {VK_DOWN}}, "</table><p>x</p>"},
        {ends_in_list, {{VK_DOWN}, {VK_DOWN}, {VK_DOWN}}, "<li>i2x</li>"},
        {ends_in_table, {{VK_END}, {VK_RIGHT}}, "<td>xc1</td>"},
        {ends_in_table, {{VK_END}, {VK_RIGHT}, {VK_LEFT}}, "<p>abx</p>"},
        {ends_in_table, {{VK_END, VK_CONTROL}, {VK_RIGHT}}, "</table><p>x</p>"},
        {two_rows_then_text, {{VK_END}, {VK_RIGHT}, {VK_END}, {VK_RIGHT}}, "<td>c2x</td>"},
        {two_rows_then_text, {{VK_END}, {VK_RIGHT}, {VK_END}, {VK_RIGHT}, {VK_RIGHT}}, "<td>xc3</td>"},
        {two_rows_then_text, {{VK_DOWN}, {VK_LEFT}}, "<td>c2x</td>"},
        {two_rows_then_text, {{VK_HOME, VK_CONTROL}, {VK_LEFT}}, "<p>x</p><table>"},
        {two_rows_then_text, {{VK_END, VK_CONTROL}, {VK_HOME}, {VK_LEFT}}, "<td>c4x</td>"},
        {two_rows_then_text, {{VK_END, VK_CONTROL}, {VK_HOME}, {VK_BACK}}, "<td>c4x</td>"},
        {two_rows_then_text, {{VK_END, VK_CONTROL}, {VK_HOME}, {VK_UP}}, "<td>xc3</td>"},
        {two_rows_then_text, {{VK_PRIOR}}, "<td>xc1</td>"},
        {ends_in_list, {{VK_END, VK_CONTROL}, {VK_RETURN}}, "<li>i2</li><li>x</li>"},
        {"<p>ab</p><hr>", {{VK_END, VK_CONTROL}}, "<hr/><p>x</p>"},
    };
    for (const auto& [body, keys, typed] : cases) {
        test::live_window window(sheet, "<richtext#e>" + std::string(body) + "</richtext>");
        window.repaint();
        window.click({1, 8});
        for (const stroke& step : keys)
            strike(window, step);
        window.press('X');
        EXPECT_NE(markup_of(window["#e"]).find(typed), std::string::npos) << body << "\n" << markup_of(window["#e"]);
    }
}

// A click below the content, or beside it, puts the caret into the nearest text.
TEST(richtext_window, places_the_caret_in_text_wherever_the_click_lands) {
    const struct {
        std::string_view body;
        gfx::point point;
        const char* typed;
    } cases[] = {
        {ends_in_table, {150, 190}, "<td>c2x</td>"},    {ends_in_list, {150, 190}, "<li>i2x</li>"},
        {ends_in_table, {290, 40}, "<td>c2x</td>"},     {two_rows_then_text, {290, 12}, "<td>c2x</td>"},
        {two_rows_then_text, {290, 0}, "<td>c2x</td>"},
    };
    for (const auto& [body, point, typed] : cases) {
        test::live_window window(sheet, "<richtext#e>" + std::string(body) + "</richtext>");
        window.repaint();
        window.click(point);
        window.press('X');
        EXPECT_NE(markup_of(window["#e"]).find(typed), std::string::npos) << body << "\n" << markup_of(window["#e"]);
    }
}

TEST(richtext_window, scrolls_while_held_outside_the_editor_and_stops_when_released) {
    // The editor stands from 60 to 160 px in a window 300 px tall: the pointer rests below the editor in the window,
    // and below and above the window.
    std::string paragraphs, lines;
    for (int line = 0; line < 80; ++line) {
        paragraphs += "<p>line</p>";
        lines += "line\n";
    }
    const struct {
        const char* editor;
        const char* behavior;
        gfx::point hold;
        bool from_far_end;
    } cases[] = {
        {"<richtext#e>", "richtext", {100, 360}, false},
        {"<richtext#e readonly>", "richtext", {100, 250}, false},
        {"<richtext#e readonly>", "richtext", {100, -60}, true},
        {"<plaintext#e>", "plaintext", {100, 250}, false},
        {"<plaintext#e>", "plaintext", {100, -60}, true},
    };
    for (const auto& [editor_tag, behavior, hold, from_far_end] : cases) {
        SCOPED_TRACE(editor_tag + std::to_string(hold.y));
        const std::string tag = std::string(behavior);
        test::live_window window(tag + " { width: 200px; height: 100px; padding: 0; border: none; margin: 60px }",
                                 editor_tag + (tag == "plaintext" ? lines : paragraphs) + "</" + tag + ">");
        auto& editor = *static_cast<richtext::richtext_behavior*>(window["#e"].find_behavior(behavior));
        const gfx::rect box = window["#e"].content_box_in_view();
        // The focus comes first: gaining it puts the caret at the start.
        window.click(box.origin() + gfx::point{4, 4});
        if (from_far_end)
            editor.scroll_to({0, 1 << 20});
        const gfx::point start = editor.scroll_position();
        int hold_ticks = 0;
        count_hold_ticks(window["#e"], hold_ticks);
        window.move_mouse(box.center());
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        // The button is held inside the editor until the ticks begin, and then the pointer goes beyond it.
        ASSERT_TRUE(window.settle_until([&] { return hold_ticks > 0; }));
        window.move_mouse(hold);
        const gfx::point after_move = editor.scroll_position();
        EXPECT_TRUE(window.settle_until(
            [&] { return (editor.scroll_position().y - after_move.y) * (hold.y < 0 ? -1 : 1) > 0; }));
        EXPECT_NE(editor.scroll_position(), start);

        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        window.settle();
        const gfx::point released = editor.scroll_position();
        const int ticks = hold_ticks;
        window.settle_until([] { return false; }, 600);
        EXPECT_EQ(editor.scroll_position(), released);
        EXPECT_EQ(hold_ticks, ticks);
        EXPECT_NE(GetCapture(), window.handle());
        EXPECT_EQ(window.view().capture_element(), nullptr);
    }
}

// A document's own selection may stand where no text goes in; what is typed there goes where a move would take the
// caret, and Enter at a row's edge still adds a row.
TEST(richtext_window, types_where_a_loaded_selection_leaves_the_caret_outside_text) {
    constexpr std::string_view here = "<!--StartSelection--><!--EndSelection-->";
    const std::string row_end = "<table><tr><td>a</td><td>b</td>" + std::string(here) + "</tr></table><p>z</p>";
    const std::string row_start = "<table><tr>" + std::string(here) + "<td>a</td><td>b</td></tr></table><p>z</p>";
    const std::string list_end = "<ul><li>i1</li><li>i2</li>" + std::string(here) + "</ul><p>z</p>";
    const struct {
        const std::string& body;
        std::vector<stroke> keys;
        const char* typed;
    } cases[] = {
        {row_end, {}, "<td>bx</td>"},
        {row_end, {{VK_BACK}}, "<td>x</td>"},
        {row_end, {{VK_DELETE}}, "<td>bx</td>"},
        {row_end, {{VK_RETURN, VK_SHIFT}}, "<td>b<br/>x</td>"},
        {row_end, {{VK_RETURN}}, "<tr><td>a</td><td>b</td></tr><tr><td>x</td><td></td></tr>"},
        {row_start, {}, "<td>xa</td>"},
        {row_start, {{VK_DELETE}}, "<td>x</td><td>b</td>"},
        {row_start, {{VK_RETURN}}, "<tr><td>x</td><td></td></tr><tr><td>a</td>"},
        {list_end, {}, "<li>i2x</li>"},
        {list_end, {{VK_RETURN}}, "<li>i2</li><li>x</li></ul>"},
    };
    for (const auto& [body, keys, typed] : cases) {
        test::live_window window(sheet, "<richtext#e>" + body + "</richtext>");
        window.repaint();
        window.view().set_focus(&window["#e"]);
        window.settle();
        for (const stroke& step : keys)
            strike(window, step);
        window.press('X');
        EXPECT_NE(markup_of(window["#e"]).find(typed), std::string::npos) << body << "\n" << markup_of(window["#e"]);
    }
}

// Up and Down go through a table line by line, from the left edge of the text as from any other column.
TEST(richtext_window, walks_through_tables_line_by_line) {
    const std::string body = "<p>ab</p><table border=1><tr><td>c1</td><td>c2</td></tr><tr><td>c3</td><td>c4</td></tr>"
                             "<tr><td>c5</td><td>c6</td></tr></table><p>after</p>";
    const struct {
        std::vector<stroke> keys;
        const char* typed;
    } cases[] = {
        {{{VK_DOWN}}, "<td>xc1</td>"},
        {{{VK_DOWN}, {VK_DOWN}}, "<td>xc3</td>"},
        {{{VK_DOWN}, {VK_DOWN}, {VK_DOWN}}, "<td>xc5</td>"},
        {{{VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_DOWN}}, "<p>xafter</p>"},
        {{{VK_HOME, VK_CONTROL}, {VK_DOWN}, {VK_DOWN}}, "<td>xc3</td>"},
        {{{VK_END, VK_CONTROL}, {VK_HOME}, {VK_UP}}, "<td>xc5</td>"},
        {{{VK_END, VK_CONTROL}, {VK_HOME}, {VK_UP}, {VK_UP}}, "<td>xc3</td>"},
        {{{VK_END, VK_CONTROL}, {VK_HOME}, {VK_UP}, {VK_UP}, {VK_UP}, {VK_UP}}, "<p>xab</p>"},
    };
    for (const auto& [keys, typed] : cases) {
        test::live_window window(sheet, "<richtext#e>" + body + "</richtext>");
        window.repaint();
        window.click({1, 8});
        for (const stroke& step : keys)
            strike(window, step);
        window.press('X');
        EXPECT_NE(markup_of(window["#e"]).find(typed), std::string::npos) << typed << "\n" << markup_of(window["#e"]);
    }

    // A cell of several lines, and a table inside a cell, are walked line by line from the left edge too; a click left
    // of a cell's line puts the caret on that line.
    const std::string lines = "<p>ab</p><table border=1><tr><td>l1<br>l2<br>l3</td><td>c2</td></tr><tr><td>m1<table "
                              "border=1><tr><td>n1</td></tr><tr><td>n2</td></tr></table></td><td>c4</td></tr></table>"
                              "<p>after</p>";
    const auto down = [](int count) { return std::vector<stroke>(count, {VK_DOWN}); };
    const auto up_from_end = [](int count) {
        std::vector<stroke> keys = {{VK_END, VK_CONTROL}, {VK_HOME}};
        keys.insert(keys.end(), count, {VK_UP});
        return keys;
    };
    const struct {
        std::vector<stroke> keys;
        const char* typed;
    } line_cases[] = {
        {down(2), "<td>l1<br/>xl2"},         {down(3), "l2<br/>xl3</td>"},       {down(4), "<td>xm1"},
        {down(5), "<td>xn1</td>"},           {down(6), "<td>xn2</td>"},          {down(7), "<p>xafter</p>"},
        {up_from_end(1), "<td>xn2</td>"},    {up_from_end(2), "<td>xn1</td>"},   {up_from_end(3), "<td>xm1"},
        {up_from_end(4), "l2<br/>xl3</td>"}, {up_from_end(5), "<td>l1<br/>xl2"},
    };
    for (const auto& [keys, typed] : line_cases) {
        test::live_window window(sheet, "<richtext#e>" + lines + "</richtext>");
        window.repaint();
        window.click({1, 8});
        for (const stroke& step : keys)
            strike(window, step);
        window.press('X');
        EXPECT_NE(markup_of(window["#e"]).find(typed), std::string::npos) << typed << "\n" << markup_of(window["#e"]);
    }
    {
        test::live_window window(sheet, "<richtext#e>" + lines + "</richtext>");
        window.repaint();
        window.click({1, box_in_window(window, {1, 0, 0}).bottom - 4});
        window.press('X');
        EXPECT_NE(markup_of(window["#e"]).find("l2<br/>xl3</td>"), std::string::npos) << markup_of(window["#e"]);
    }

    // Shift held, the selection grows row by row from the paragraph above.
    test::live_window window(sheet, "<richtext#e>" + body + "</richtext>");
    window.repaint();
    window.click({1, 8});
    const richtext::richtext_behavior& editor = editor_of(window["#e"]);
    for (const char* cell : {"c1", "c3", "c5"}) {
        strike(window, {VK_DOWN, VK_SHIFT});
        EXPECT_EQ(text_of_block(editor.selection().caret_bookmark()), cell);
    }
}

// Down and Up go through each wrapped line of a cell in turn, also where the column lies right of a short line's end,
// and what is typed there goes in at that line's end.
TEST(richtext_window, walks_through_the_wrapped_lines_of_a_cell) {
    const std::string body =
        "<p>abcdefghijk</p><table><tr><td width=90>Pears and plums from the south</td></tr></table>"
        "<p>after</p>";
    test::live_window window(sheet, "<richtext#e>" + body + "</richtext>");
    window.repaint();
    window.click({1, 8});
    for (int step = 0; step < 10; ++step)
        strike(window, {VK_RIGHT});
    const richtext::richtext_behavior& editor = editor_of(window["#e"]);
    strike(window, {VK_DOWN});
    const richtext::bookmark first = editor.selection().caret_bookmark();
    ASSERT_EQ(text_of_block(first), "Pears and plums from the south");
    EXPECT_EQ(first.offset, 9);

    std::vector<int> tops;
    for (const richtext::text_run& run : first.element->as<richtext::text_block>()->runs()) {
        const int top = run.y + first.element->document_origin().y;
        if (tops.empty() || tops.back() != top)
            tops.push_back(top);
    }
    ASSERT_GE(tops.size(), 3U);
    const auto expect_line = [&](std::size_t line) {
        EXPECT_EQ(editor.selection().caret_bookmark().element, first.element) << line;
        EXPECT_EQ(editor.selection().caret_rect().top, tops[line]) << line;
    };
    expect_line(0);
    for (std::size_t line = 1; line < tops.size(); ++line) {
        strike(window, {VK_DOWN});
        expect_line(line);
    }
    strike(window, {VK_DOWN});
    EXPECT_EQ(text_of_block(editor.selection().caret_bookmark()), "after");
    for (std::size_t line = tops.size(); line-- > 0;) {
        strike(window, {VK_UP});
        expect_line(line);
    }
    window.press('X');
    EXPECT_NE(markup_of(window["#e"]).find("<td width=\"90\">Pears andx plums"), std::string::npos)
        << markup_of(window["#e"]);

    // Shift held, the selection grows by one line of the cell at a time.
    test::live_window shifted(sheet, "<richtext#e>" + body + "</richtext>");
    shifted.repaint();
    shifted.click({1, 8});
    for (int step = 0; step < 10; ++step)
        strike(shifted, {VK_RIGHT});
    const richtext::richtext_behavior& extended = editor_of(shifted["#e"]);
    for (std::size_t line = 0; line < tops.size(); ++line) {
        strike(shifted, {VK_DOWN, VK_SHIFT});
        EXPECT_EQ(extended.selection().caret_rect().top -
                      extended.selection().caret_bookmark().element->document_origin().y,
                  tops[line] - first.element->document_origin().y)
            << line;
    }
}

// A click in a gap puts the caret into the text nearest to it.
TEST(richtext_window, puts_the_caret_into_the_text_nearest_to_a_click) {
    const std::string body = "<p>ab</p><table cellspacing=8 style='margin-top:20px'><tr><td width=60>c1</td>"
                             "<td width=60>c2</td></tr><tr><td>c3</td><td>c4</td></tr></table>"
                             "<table border=3><tr><td width=60>d1</td></tr></table>";
    // Where each click goes, given the boxes of the paragraph, the two rows, the second table and the cells.
    using boxes = std::function<gfx::point(test::live_window&)>;
    const auto in_c2 = [](test::live_window& window) { return box_in_window(window, {1, 0, 1}).right - 2; };
    const struct {
        boxes point;
        const char* typed;
    } cases[] = {
        {[&](auto& window) {
             return gfx::point{in_c2(window), box_in_window(window, {0}).bottom + 2};
         },
         "<p>abx</p>"},
        {[&](auto& window) {
             return gfx::point{in_c2(window), box_in_window(window, {1, 0}).top - 3};
         },
         "c2x</td>"},
        {[&](auto& window) {
             return gfx::point{in_c2(window), box_in_window(window, {1, 0}).bottom + 3};
         },
         "c2x</td>"},
        {[&](auto& window) {
             return gfx::point{in_c2(window), box_in_window(window, {1, 1}).top - 3};
         },
         "c4x</td>"},
        {[&](auto& window) {
             return gfx::point{box_in_window(window, {2, 0, 0}).right - 2, box_in_window(window, {2, 0}).top - 2};
         },
         "d1x</td>"},
        {[&](auto& window) {
             return gfx::point{box_in_window(window, {1}).right + 20, box_in_window(window, {1, 1}).top - 2};
         },
         "c4x</td>"},
    };
    for (const auto& [point, typed] : cases) {
        test::live_window window(sheet, "<richtext#e>" + body + "</richtext>");
        window.repaint();
        window.click(point(window));
        window.press('X');
        EXPECT_NE(markup_of(window["#e"]).find(typed), std::string::npos) << typed << "\n" << markup_of(window["#e"]);
    }
}

// The end of a row is where a table grows: a click right of the row or Right past its last cell stands there, Enter
// adds a row and a pasted table its rows; a character typed there goes into the row's last cell.
TEST(richtext_window, grows_a_table_from_the_end_of_a_row) {
    constexpr std::string_view body =
        "<table><tr><td>c1</td><td>c2</td></tr><tr><td>c3</td><td>c4</td></tr></table><p>after</p>";
    const auto right_of_row = [](test::live_window& window, int row) {
        const gfx::rect box = box_in_window(window, {0, row});
        return gfx::point{box.right + 40, box.top + box.height() / 2};
    };
    const struct {
        int clicked_row;
        std::vector<stroke> keys;
        const char* typed;
    } cases[] = {
        {0, {{VK_RETURN}}, "<tr><td>c1</td><td>c2</td></tr><tr><td>x</td><td></td></tr><tr><td>c3</td>"},
        {1, {{VK_RETURN}}, "<tr><td>c3</td><td>c4</td></tr><tr><td>x</td><td></td></tr></table>"},
        {0, {}, "<td>c2x</td>"},
        {1, {}, "<td>c4x</td>"},
        {0, {{VK_RIGHT}}, "<td>xc3</td>"},
        {0, {{VK_LEFT}, {VK_RIGHT}, {VK_RETURN}}, "<tr><td>c1</td><td>c2</td></tr><tr><td>x</td><td></td></tr>"},
        {-1,
         {{VK_END}, {VK_RIGHT}, {VK_END}, {VK_RIGHT}, {VK_RETURN}},
         "<tr><td>c1</td><td>c2</td></tr><tr><td>x</td><td></td></tr><tr><td>c3</td>"},
        {0, {{'V', VK_CONTROL}}, "<tr><td>c1</td><td>c2</td></tr><tr><td>n1</td><td>n2x</td></tr><tr><td>c3</td>"},
    };
    for (const auto& [clicked_row, keys, typed] : cases) {
        view::clipboard::empty();
        view::clipboard::set_data(
            tool::as_bytes(view::clipboard::html_block("<table><tr><td>n1</td><td>n2</td></tr></table>")));
        test::live_window window(sheet, "<richtext#e>" + std::string(body) + "</richtext>");
        window.repaint();
        window.click(clicked_row < 0 ? gfx::point{1, 8} : right_of_row(window, clicked_row));
        for (const stroke& step : keys)
            strike(window, step);
        window.press('X');
        EXPECT_NE(markup_of(window["#e"]).find(typed), std::string::npos) << typed << "\n" << markup_of(window["#e"]);
    }
}

/// A step of real input, and the markup of the editor's body after it.
struct input_step {
    std::function<void(test::live_window&)> act;
    std::string markup;
};

/// Runs the steps, reading the markup back after each; then Ctrl+Z undoes everything, passing through the markup of
/// each step on the way back, and Ctrl+Y redoes it through the same markups.
void expect_input_steps(test::live_window& window, const std::vector<input_step>& steps) {
    const auto markup = [&] { return markup_of(window["#e"]); };
    const auto fragment = [](const std::string& body) { return "<!--StartFragment-->" + body + "<!--EndFragment-->"; };
    std::vector<std::string> after_steps;
    for (const auto& [act, expected] : steps) {
        act(window);
        after_steps.push_back(markup());
        EXPECT_EQ(after_steps.back(), fragment(expected));
    }

    const richtext::undo_stack& history = *editor_of(window["#e"]).history();
    std::vector<std::string> undone = {markup()};
    for (int step = 0; step < 100 && history.can_undo(); ++step) {
        press_with_ctrl(window, 'Z');
        undone.push_back(markup());
    }
    std::vector<std::string> redone = {undone.back()};
    while (redone.size() < undone.size()) {
        press_with_ctrl(window, 'Y');
        redone.push_back(markup());
    }
    EXPECT_TRUE(std::equal(redone.begin(), redone.end(), undone.rbegin(), undone.rend()));
    for (const std::string& seen : after_steps)
        EXPECT_NE(std::ranges::find(undone, seen), undone.end()) << seen;
}

/// The point in the window just right of the caret's place before a character of a block of the root.
gfx::point before_char(test::live_window& window, int block, int offset) {
    const richtext::richtext_behavior& editor = editor_of(window["#e"]);
    const gfx::rect caret = editor.to_view_rect(editor.root()->child_at(block)->caret_rect(offset));
    return window["#e"].content_box_in_view().origin() + gfx::point{caret.left + 1, caret.center().y};
}

auto click_at(std::function<gfx::point(test::live_window&)> point) {
    return [=](test::live_window& window) { window.click(point(window)); };
}

constexpr std::string_view figures = "<tr><td>Rent</td><td>120</td></tr><tr><td>Food</td><td>80</td></tr>";

TEST(richtext_window, leaves_a_table_at_the_edge_of_the_document) {
    const std::string rows(figures), table = "<table>" + rows + "</table>";
    {
        test::live_window window(sheet, "<richtext#e><p>Dear Sir,</p>" + table + "</richtext>");
        window.repaint();
        window.click({1, 8});
        expect_input_steps(window, {
                                       {keys({{VK_DOWN}, {VK_DOWN}}), "<p>Dear Sir,</p>" + table},
                                       {keys({{VK_DOWN}}), "<p>Dear Sir,</p>" + table + "<p> </p>"},
                                       {keys({{VK_DOWN}, {'X'}}), "<p>Dear Sir,</p>" + table + "<p>x</p>"},
                                   });
    }
    {
        test::live_window window(sheet, "<richtext#e>" + table + "<p>end</p></richtext>");
        window.repaint();
        window.click(box_in_window(window, {0, 0, 0}).center());
        expect_input_steps(window, {
                                       {keys({{VK_UP}}), "<p> </p>" + table + "<p>end</p>"},
                                       {keys({{VK_UP}, {'X'}}), "<p>x</p>" + table + "<p>end</p>"},
                                   });
    }
    // A table that ends a quotation or a list item at the document's end: the paragraph or item goes in after it.
    // Where text lies beyond the quotation, the caret goes there.
    const auto down = keys({{VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {'X'}});
    const auto up = keys({{VK_END, VK_CONTROL}, {VK_UP}, {VK_UP}, {VK_UP}, {'X'}});
    const struct {
        std::string body;
        std::function<void(test::live_window&)> act;
        std::string left;
    } nested[] = {
        {"<blockquote><p>q</p>" + table + "</blockquote>", down,
         "<blockquote><p>q</p>" + table + "<p>x</p></blockquote>"},
        {"<ol><li><p>q</p>" + table + "</li></ol>", down, "<ol><li>q</li>" + table + "<li>x</li></ol>"},
        {"<blockquote>" + table + "</blockquote><p>q</p>", keys({{VK_DOWN}, {VK_DOWN}, {'X'}}),
         "<blockquote>" + table + "</blockquote><p>qx</p>"},
        {"<p>q</p><blockquote>" + table + "</blockquote>", up, "<p>xq</p><blockquote>" + table + "</blockquote>"},
        {"<p>q</p><ol><li>" + table + "</li></ol>", up, "<p>qx</p><ol><li> </li>" + table + "</ol>"},
    };
    for (const auto& [body, act, left] : nested) {
        test::live_window window(sheet, "<richtext#e>" + body + "</richtext>");
        window.repaint();
        window.click({1, 8});
        expect_input_steps(window, {{act, left}});
    }
    // An empty paragraph after a table is read and kept.
    test::live_window window(sheet, "<richtext#e>" + table + "<p></p></richtext>");
    window.repaint();
    window.click({1, 8});
    expect_input_steps(window, {{keys({{VK_END, VK_CONTROL}, {'X'}}), table + "<p>x</p>"}});
}

// A block that an edit makes for text is a paragraph: what is typed into a document that has lost all that it held
// goes into one, whichever key took it.
TEST(richtext_window, types_into_a_paragraph_where_a_deletion_left_nothing) {
    const std::string rows(figures), table = "<table>" + rows + "</table>";
    // Ctrl+A selects the cells of a document that is only a table, where Backspace merges them.
    const std::vector<stroke> deletions[] = {{{VK_DELETE}}, {{VK_BACK}}, {{VK_DELETE, VK_SHIFT}}, {{'X', VK_CONTROL}}};
    for (const std::vector<stroke>& deletion : deletions) {
        for (const std::string& body : {table, "<p>Dear Sir,</p>" + table}) {
            if (body == table && deletion.front().key == VK_BACK)
                continue;
            test::live_window window(sheet, "<richtext#e>" + body + "</richtext>");
            window.repaint();
            window.click({1, 8});
            expect_input_steps(window, {
                                           {keys({{'A', VK_CONTROL}}), body},
                                           {keys(deletion), "<p> </p>"},
                                           {keys({{'X'}}), "<p>x</p>"},
                                       });
        }
    }
}

// The blank document's empty block is no paragraph, and an untouched blank editor saves as it always has. What is
// typed, pasted or inserted there goes into a paragraph, so that a letter's first line is no bare text; a document
// that brings bare text keeps it.
TEST(richtext_window, puts_what_goes_into_a_blank_document_into_a_paragraph) {
    const auto paste_text = [](const wchar_t* text) {
        return [=](test::live_window& window) {
            view::clipboard::empty();
            view::clipboard::put_text(text);
            press_with_ctrl(window, 'V');
        };
    };
    const auto insert = [](const char* markup) {
        return [=](test::live_window& window) {
            tool::value result, argument(tool::ustring::from_utf8(markup));
            richtext::call_script_method(editor_of(window["#e"]), window.view(), window["#e"], "insert", {&argument, 1},
                                         result);
        };
    };
    const struct {
        const char* name;
        std::string body;
        std::vector<step> steps;
    } cases[] = {
        {"typed",
         "",
         {{"x", keys({{'X'}}), "<p>x</p>"},
          {"Enter", keys({{VK_RETURN}}), "<p>x</p><p> </p>"},
          {"y", keys({{'Y'}}), "<p>x</p><p>y</p>"}}},
        {"Enter first",
         "",
         {{"Enter", keys({{VK_RETURN}}), "<p> </p><p> </p>"},
          {"up and x", keys({{VK_UP}, {'X'}}), "<p>x</p><p> </p>"}}},
        {"pasted", "", {{"x y", paste_text(L"x y"), "<p>x y</p>"}, {"z", keys({{'Z'}}), "<p>x yz</p>"}}},
        {"pasted lines", "", {{"x, y", paste_text(L"x\r\ny"), "<p>x</p><p>y</p>"}}},
        {"inserted",
         "",
         {{"x", insert("x"), "<p>x</p>"},
          {"Enter", keys({{VK_RETURN}}), "<p>x</p><p> </p>"},
          {"y", keys({{'Y'}}), "<p>x</p><p>y</p>"}}},
        {"an inserted paragraph", "", {{"x", insert("<p>x</p>"), "<p>x</p>"}}},
        {"an inserted table",
         "",
         {{"table", insert("<table><tr><td>1</td></tr></table>"), "<table><tr><td>1</td></tr></table><p> </p>"},
          {"x", keys({{'X'}}), "<table><tr><td>1</td></tr></table><p>x</p>"}}},
        {"bare text of the document",
         "ab",
         {{"x", keys({{VK_END}, {'X'}}), "abx"},
          {"Enter", keys({{VK_RETURN}}), "abx<p> </p>"},
          {"y", keys({{'Y'}}), "abx<p>y</p>"}}},
    };
    for (const auto& [name, body, steps] : cases) {
        SCOPED_TRACE(name);
        test::live_window window(sheet, "<richtext#e>" + body + "</richtext>");
        window.repaint();
        window.click({1, 8});
        const std::string untouched = value_of(window["#e"]);
        expect_route(window, steps);
        while (editor_of(window["#e"]).history()->can_undo())
            press_with_ctrl(window, 'Z');
        EXPECT_EQ(value_of(window["#e"]), untouched);
    }
}

// A tab that a document brings outside preformatted text stays in its text: what is read is what is written, also
// after an edit beside it.
TEST(richtext_window, keeps_the_tabs_that_a_document_brings_outside_preformatted_text) {
    const std::string tabbed = "<p>Rent&#9;120</p><table><tr><td>Food&#9;80</td></tr></table>";
    test::live_window window(sheet, "<richtext#e>" + tabbed + "</richtext>");
    window.repaint();
    window.click({1, 8});
    expect_input_steps(
        window,
        {
            {[](test::live_window&) {}, tabbed},
            {keys({{VK_END}, {'X'}}), "<p>Rent&#9;120x</p><table><tr><td>Food&#9;80</td></tr></table>"},
            {keys({{VK_DOWN}, {VK_END}, {'Y'}}), "<p>Rent&#9;120x</p><table><tr><td>Food&#9;80y</td></tr></table>"},
        });
    EXPECT_EQ(text_of(window["#e"]).find("Rent\t120x"), 0u) << text_of(window["#e"]);
}

// What the keys put at the end of a paragraph, an empty line or a space, is still there once the document is saved and
// read back: the next letter goes after it.
TEST(richtext_window, keeps_what_ends_a_paragraph_through_saving_and_loading) {
    const struct {
        const char* what;
        std::vector<stroke> strokes;
        const char* typed;
    } cases[] = {
        {"an empty line", {{VK_RETURN, VK_SHIFT}}, "<p>ab<br/>x</p><p>end</p>"},
        {"two empty lines", {{VK_RETURN, VK_SHIFT}, {VK_RETURN, VK_SHIFT}}, "<p>ab<br/><br/>x</p><p>end</p>"},
        {"a space", {{VK_SPACE}}, "<p>ab x</p><p>end</p>"},
        {"a line and a space", {{VK_RETURN, VK_SHIFT}, {VK_SPACE}}, "<p>ab<br/>&nbsp;x</p><p>end</p>"},
    };
    for (const auto& [what, strokes, typed] : cases) {
        SCOPED_TRACE(what);
        test::live_window window(sheet, "<richtext#e><p>ab</p><p>end</p></richtext>");
        window.repaint();
        window.click({1, 8});
        keys({{VK_END}})(window);
        keys(strokes)(window);
        // The caret goes elsewhere, so that no selection marks the paragraph's end.
        window.click(box_in_window(window, {1}).origin() + gfx::point{1, 8});
        const std::string saved = value_of(window["#e"]);
        ASSERT_TRUE(window["#e"].set_value(tool::value(tool::ustring::from_utf8(std::string_view(saved)))));
        window.repaint();
        EXPECT_EQ(value_of(window["#e"]), saved);
        window.click({1, 8});
        keys({{VK_END, VK_CONTROL}, {VK_HOME}, {VK_LEFT}, {'X'}})(window);
        EXPECT_EQ(content_of(window), typed);
    }
}

TEST(richtext_window, pastes_what_a_list_cannot_hold_after_it) {
    view::clipboard::empty();
    view::clipboard::set_data(tool::as_bytes(
        view::clipboard::html_block("<ol><li>x1</li><li>x2</li></ol><p>para</p><table><tr><td>t</td></tr></table>")));
    test::live_window window(sheet, "<richtext#e><ol><li>one</li><li>two</li></ol></richtext>");
    window.repaint();
    window.click({20, 8});
    expect_input_steps(window, {
                                   {keys({{VK_END}, {'V', VK_CONTROL}}),
                                    "<ol><li>one</li><li>x1</li><li>x2</li><li>para</li></ol><table><tr><td>t</td></tr>"
                                    "</table><ol><li>two</li></ol>"},
                               });
}

TEST(richtext_window, joins_a_paragraph_to_the_list_before_it) {
    constexpr std::string_view body = "<ol><li>one</li><li>two</li></ol><p>three</p>";
    const auto on_three = click_at([](auto& window) { return before_char(window, 1, 0); });
    const auto on_two = click_at([](auto& window) { return box_in_window(window, {0, 1}).center(); });
    const struct {
        std::function<void(test::live_window&)> to_the_break;
        std::vector<stroke> keys;
    } cases[] = {
        {on_three, {{VK_HOME}, {VK_BACK}}},
        {on_three, {{VK_HOME}, {VK_BACK, VK_CONTROL}}},
        {on_two, {{VK_END}, {VK_DELETE}}},
        {on_two, {{VK_END}, {VK_DELETE, VK_CONTROL}}},
    };
    for (const auto& [to_the_break, strokes] : cases) {
        test::live_window window(sheet, "<richtext#e>" + std::string(body) + "</richtext>");
        window.repaint();
        to_the_break(window);
        expect_input_steps(window, {
                                       {keys(strokes), "<ol><li>one</li><li>twothree</li></ol>"},
                                       {keys({{'X'}}), "<ol><li>one</li><li>twoxthree</li></ol>"},
                                   });
    }
}

TEST(richtext_window, sets_dropped_and_pasted_paragraphs_into_a_paragraph) {
    constexpr std::string_view body = "<p>abc</p><p>def</p><p>ghi</p>";
    const auto select_c_to_d =
        keys({{VK_HOME}, {VK_RIGHT}, {VK_RIGHT}, {VK_RIGHT, VK_SHIFT}, {VK_RIGHT, VK_SHIFT}, {VK_RIGHT, VK_SHIFT}});
    const auto into_ghi = [](test::live_window& window) { return before_char(window, 2, 2); };
    {
        test::live_window window(sheet, "<richtext#e>" + std::string(body) + "</richtext>");
        window.repaint();
        window.click({1, 8});
        select_c_to_d(window);
        expect_input_steps(window, {
                                       {[&](test::live_window& window) {
                                            drag(window, before_char(window, 0, 2) + gfx::point{2, 0},
                                                 before_char(window, 1, 2), into_ghi(window));
                                        },
                                        "<p>abef</p><p>ghc</p><p>di</p>"},
                                       {keys({{'X'}}), "<p>abef</p><p>ghc</p><p>dxi</p>"},
                                   });
    }
    // A copy of the same, and of whole paragraphs.
    const auto whole_two = keys({{VK_HOME}, {VK_DOWN, VK_SHIFT}, {VK_END, VK_SHIFT}});
    const struct {
        std::function<void(test::live_window&)> select;
        const char* pasted;
    } copies[] = {
        {select_c_to_d, "<p>abc</p><p>def</p><p>ghc</p><p>di</p>"},
        {whole_two, "<p>abc</p><p>def</p><p>ghabc</p><p>defi</p>"},
    };
    for (const auto& [select, pasted] : copies) {
        test::live_window window(sheet, "<richtext#e>" + std::string(body) + "</richtext>");
        window.repaint();
        window.click({1, 8});
        select(window);
        press_with_ctrl(window, 'C');
        expect_input_steps(window, {
                                       {[&](test::live_window& window) {
                                            window.click(into_ghi(window));
                                            press_with_ctrl(window, 'V');
                                        },
                                        pasted},
                                   });
    }
}

// The tabs of preformatted text are kept, and saved.
TEST(richtext_window, keeps_the_tabs_of_preformatted_text) {
    test::live_window window(sheet, "<richtext#e><pre>Rent\t120\nFood\t80</pre></richtext>");
    window.repaint();
    window.click({1, 8});
    expect_input_steps(window, {{keys({{VK_END}, {'X'}}), "<pre>Rent\t120xFood\t80</pre>"}});
    EXPECT_NE(value_of(window["#e"]).find("<pre>Rent\t120x\r\nFood\t80\r\n</pre>"), std::string::npos)
        << value_of(window["#e"]);
}

/// The engine's own context menu pastes for the user in a served page's editor, as the paste keys do: its items are
/// the module's, whatever page they are shown for.
TEST(richtext_window, pastes_from_its_own_context_menu_in_a_served_page) {
    for (const std::string_view url : {test::page::default_url, std::string_view("http://pages.example/page.htm")}) {
        test::live_window window;
        window.load_body(sheet, "<richtext#e><p>a</p></richtext>", url);
        window.repaint();
        window.click({2, 8});
        ASSERT_TRUE(window["#e"].has_state(dom::element_state::focus)) << url;
        view::clipboard::empty();
        view::clipboard::put_text(L"CLIP");
        ASSERT_TRUE(window.choose_from_context_menu({20, 8}, L"richtext:paste")) << url;
        EXPECT_NE(text_of(window["#e"]).find("CLIP"), std::string::npos) << url << " " << text_of(window["#e"]);
    }
}

} // namespace
