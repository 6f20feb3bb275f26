#include "platform/win32.h"
#include "richtext/editing/executor.h"
#include "richtext/editing/keyboard.h"
#include "richtext/editing/mouse.h"
#include "richtext/editing/movement.h"
#include "test_editor.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using namespace richtext;
namespace modifier = view::key_modifier;

/// A key pressed with the modifiers held; a character key of 0 is none.
struct key_press {
    int key;
    int modifiers = 0;
};

void press(test_editor& subject, const std::vector<key_press>& keys) {
    for (const auto& [key, modifiers] : keys)
        on_key(subject, view::key_code::down, key, modifiers, {});
}

void type_char(test_editor& subject, wchar_t unit) {
    on_key(subject, view::key_code::character, unit, 0, {});
}

constexpr key_press right = {VK_RIGHT};
constexpr key_press word_back = {VK_BACK, modifier::control};
constexpr key_press word_delete = {VK_DELETE, modifier::control};

const std::string figures = "<p>Costs</p><table><tr><td>Rent</td><td>120</td></tr><tr><td>Food</td><td>80</td></tr>"
                            "</table><p>after</p>";

/// The figures with the caret put in at the first place of `text`, at `offset` within it.
std::string with_caret(const std::string& text, int offset) {
    std::string html = figures;
    return html.insert(html.find('>' + text + '<') + 1 + offset, "|");
}

// A deletion from a caret in a cell, or at a row's end as the end of the row's last cell, stays in that cell: at the
// cell's edge it deletes nothing and records nothing, and rows and cells stay as they are.
TEST(cell_keys, deletions_from_the_caret_keep_to_its_cell) {
    const std::string food_emptied =
        "<p>Costs</p><table><tr><td>Rent</td><td>120</td></tr><tr><td>|</td><td>80</td></tr></table><p>after</p>";
    const struct {
        std::string before;
        std::vector<key_press> keys;
        int steps;
        std::string after;
    } cases[] = {
        {with_caret("Food", 4), {word_back}, 1, food_emptied},
        {with_caret("Food", 4), {word_back, word_back}, 1, food_emptied},
        {with_caret("120", 3),
         {word_back, word_back},
         1,
         "<p>Costs</p><table><tr><td>Rent</td><td>|</td></tr><tr><td>Food</td><td>80</td></tr></table><p>after</p>"},
        {with_caret("120", 3), {right, word_delete}, 0, with_caret("120", 3)},
        {with_caret("120", 3), {right, {VK_DELETE}}, 0, with_caret("120", 3)},
        {with_caret("120", 3),
         {right, {VK_BACK}},
         1,
         "<p>Costs</p><table><tr><td>Rent</td><td>12|</td></tr><tr><td>Food</td><td>80</td></tr></table><p>after</p>"},
        {with_caret("80", 2), {right, word_delete}, 0, with_caret("80", 2)},
        {with_caret("120", 0), {{VK_BACK}}, 0, with_caret("120", 0)},
        {with_caret("120", 0), {word_back}, 0, with_caret("120", 0)},
        {with_caret("Food", 0), {word_back}, 0, with_caret("Food", 0)},
        {with_caret("Rent", 4), {{VK_DELETE}}, 0, with_caret("Rent", 4)},
        {with_caret("Rent", 4), {word_delete}, 0, with_caret("Rent", 4)},
        {with_caret("Rent", 0),
         {{VK_RIGHT}, {VK_RIGHT}, word_delete},
         1,
         "<p>Costs</p><table><tr><td>Re|</td><td>120</td></tr><tr><td>Food</td><td>80</td></tr></table><p>after</p>"},
        {with_caret("Costs", 5), {word_delete}, 0, with_caret("Costs", 5)},
    };
    for (const auto& [before, keys, steps, after] : cases) {
        SCOPED_TRACE(before);
        test_editor subject(before);
        press(subject, keys);
        EXPECT_EQ(subject.marked(), after);
        int undone = 0;
        for (; subject.history()->undo(); ++undone) {
        }
        EXPECT_EQ(undone, steps);
        subject.redo_all();
        subject.expect_reversible();
    }

    // An empty cell keeps its block, and the command that deletes forward keeps to the cell as the key does.
    for (const char* empty : {"<table><tr><td>a</td><td>|</td></tr><tr><td>b</td><td>c</td></tr></table>"}) {
        test_editor subject(empty);
        for (const key_press key : {key_press{VK_BACK}, {VK_DELETE}, word_back, word_delete})
            press(subject, {key});
        EXPECT_EQ(subject.marked(), empty);
        EXPECT_FALSE(subject.history()->can_undo());
    }
    test_editor subject(with_caret("120", 3));
    press(subject, {right});
    EXPECT_FALSE(execute(subject, command::delete_forward));
    EXPECT_EQ(subject.html(), figures);
}

// Shift with an arrow from a row's end or a cell's edge selects the cell's text first, and never rows on its own; a
// step up or down from the cell's edge goes on into the cells beside it.
TEST(cell_keys, shift_extends_over_the_text_of_the_cell_first) {
    const key_press shift_left = {VK_LEFT, modifier::shift}, shift_right = {VK_RIGHT, modifier::shift};
    const key_press shift_up = {VK_UP, modifier::shift}, shift_down = {VK_DOWN, modifier::shift};
    const auto cell_text = [](const char* text) {
        return "<p>Costs</p><table><tr><td>Rent</td><td>" + std::string(text) +
               "</td></tr><tr><td>Food</td><td>80</td></tr></table><p>after</p>";
    };
    const struct {
        std::string before;
        std::vector<key_press> keys;
        selection_mode mode;
        std::string typed;
    } cases[] = {
        {with_caret("120", 3), {right, shift_left}, selection_mode::range, cell_text("12X|")},
        {with_caret("120", 3), {right, shift_right}, selection_mode::none, cell_text("120X|")},
        {with_caret("120", 3), {right, shift_up}, selection_mode::range, cell_text("X|")},
        {with_caret("120", 3), {shift_right}, selection_mode::none, cell_text("120X|")},
        // Home and End from a row's end go to the ends of its last cell's line, with Shift over its text.
        {with_caret("120", 3), {right, {VK_HOME, modifier::shift}}, selection_mode::range, cell_text("X|")},
        {with_caret("120", 3), {right, {VK_HOME}}, selection_mode::none, cell_text("X|120")},
        {with_caret("120", 3), {right, {VK_END, modifier::shift}}, selection_mode::none, cell_text("120X|")},
        {with_caret("120", 0), {shift_left}, selection_mode::none, cell_text("X|120")},
        {with_caret("120", 1), {shift_down}, selection_mode::range, cell_text("1X|")},
        {with_caret("Food", 0),
         {shift_left},
         selection_mode::none,
         "<p>Costs</p><table><tr><td>Rent</td><td>120</td></tr><tr><td>X|Food</td><td>80</td></tr></table><p>after</"
         "p>"},
        {with_caret("Food", 0),
         {shift_left, shift_left, {VK_LEFT, modifier::shift | modifier::control}},
         selection_mode::none,
         "<p>Costs</p><table><tr><td>Rent</td><td>120</td></tr><tr><td>X|Food</td><td>80</td></tr></table><p>after</"
         "p>"},
        // From the cell's edge, down goes on into the cell below: cells are selected, and typing goes into the first.
        {with_caret("120", 3),
         {{VK_LEFT}, right, shift_down},
         selection_mode::cells,
         "<p>Costs</p><table><tr><td>Rent</td><td>X|</td></tr><tr><td>Food</td><td></td></tr></table><p>after</p>"},
        // Down from the text of a cell through a table inside it stops at the end of the cell's text.
        {"<table><tr><td>out|<table><tr><td>in1</td><td>in2</td></tr></table></td><td>b</td></tr></table>",
         {shift_down, shift_down},
         selection_mode::range,
         "<td>outX|</td><td>b</td>"},
        // Left from the paragraph after the table stands at the row's end, which holds nothing to type over.
        {with_caret("after", 0), {shift_left}, selection_mode::range, "<p>X|after</p>"},
        // A selection that comes in from outside the table goes on as it did.
        {with_caret("Costs", 0), {shift_down, shift_down}, selection_mode::range, "X|"},
    };
    // Cells selected go on as cells, whatever key extends them.
    for (const key_press key : {shift_left, shift_up, key_press{VK_RIGHT, modifier::shift | modifier::control},
                                key_press{VK_END, modifier::shift}, key_press{VK_NEXT, modifier::shift}}) {
        test_editor subject(with_caret("120", 1));
        select_cells(subject, subject.table(1), {0, 0}, {1, 0});
        press(subject, {key});
        EXPECT_NE(subject.selection().mode(), selection_mode::none) << key.key;
    }
    for (const auto& [before, keys, mode, typed] : cases) {
        SCOPED_TRACE(before);
        test_editor subject(before);
        press(subject, keys);
        EXPECT_EQ(subject.selection().mode(), mode);
        type_char(subject, L'X');
        EXPECT_NE(subject.marked().find(typed), std::string::npos) << subject.marked();
        subject.expect_reversible();
    }
}

// A row's end stands for the end of the row's last cell when the pointer selects to it or from it.
TEST(cell_keys, a_row_end_selects_as_the_end_of_its_last_cell) {
    const auto right_of_row = [](test_editor& subject, int row) {
        const gfx::rect box = subject.at({0, row}).document_border_rect();
        return gfx::point{box.right + 30, box.top + 2};
    };
    const struct {
        const char* before;
        std::function<void(test_editor&)> select;
        selection_mode mode;
        const char* typed;
    } cases[] = {
        {"<table><tr><td>Rent</td><td>1|20</td></tr><tr><td>Food</td><td>80</td></tr></table>",
         [&](test_editor& subject) { caret_to_point(subject, right_of_row(subject, 0), true); }, selection_mode::range,
         "<table><tr><td>Rent</td><td>1x|</td></tr><tr><td>Food</td><td>80</td></tr></table>"},
        {"<table><tr><td>Rent</td><td>120</td></tr><tr><td>Food</td><td>8|0</td></tr></table>",
         [&](test_editor& subject) {
             caret_to_point(subject, right_of_row(subject, 1), false);
             subject.selection().set_caret({&subject.at({0, 1, 1, 0}), 1}, true);
         },
         selection_mode::range, "<table><tr><td>Rent</td><td>120</td></tr><tr><td>Food</td><td>8x|</td></tr></table>"},
        // From another cell of the row, the end of the row is still all of its last cell.
        {"<table><tr><td>Re|nt</td><td>120</td></tr><tr><td>Food</td><td>80</td></tr></table>",
         [&](test_editor& subject) { caret_to_point(subject, right_of_row(subject, 0), true); }, selection_mode::cells,
         "<table><tr><td>x|</td><td></td></tr><tr><td>Food</td><td>80</td></tr></table>"},
    };
    for (const auto& [before, select, mode, typed] : cases) {
        SCOPED_TRACE(before);
        test_editor subject(before);
        select(subject);
        EXPECT_EQ(subject.selection().mode(), mode);
        type_char(subject, L'x');
        EXPECT_EQ(subject.marked(), typed);
        subject.expect_reversible();
    }
}

// A click without a drag inside a selection, from a paragraph into the table, puts the caret where the click is, at
// a row's end as in a cell; what is typed then replaces nothing.
TEST(cell_keys, a_click_inside_a_selection_puts_the_caret_there) {
    const auto click = [](test_editor& subject, gfx::point point, int keys) {
        for (const view::mouse_code code : {view::mouse_code::down, view::mouse_code::up})
            on_mouse_editing(subject, code, view::mouse_button::main, keys,
                             subject.to_view_rect({point, {1, 1}}).origin());
    };
    const auto right_of_row = [](test_editor& subject, int row) {
        const gfx::rect box = subject.at({1, row}).document_border_rect();
        return gfx::point{box.right + 30, box.top + box.height() / 2};
    };
    const auto in_rent = [](test_editor& subject, int) {
        const gfx::rect box = subject.at({1, 0, 0, 0}).document_border_rect();
        return gfx::point{box.left + 1, box.top + box.height() / 2};
    };
    const struct {
        gfx::point (*where)(test_editor&, int);
        const char* typed;
    } cases[] = {
        {right_of_row, "<td>120x|</td>"},
        {in_rent, "<td>x|Rent</td>"},
    };
    for (const auto& [where, typed] : cases) {
        test_editor subject(with_caret("Costs", 0));
        const gfx::rect eighty = subject.at({1, 1, 1, 0}).document_border_rect();
        click(subject, {eighty.right - 1, eighty.top + eighty.height() / 2}, modifier::shift);
        ASSERT_EQ(subject.selection().mode(), selection_mode::range) << typed;
        click(subject, where(subject, 0), 0);
        EXPECT_EQ(subject.selection().mode(), selection_mode::none) << typed;
        type_char(subject, L'x');
        EXPECT_EQ(subject.html().size(), figures.size() + 1) << subject.marked();
        EXPECT_NE(subject.marked().find(typed), std::string::npos) << subject.marked();
    }
}

// No typed key is lost over selected cells: they are emptied and the text goes into the first, as one step.
TEST(cell_keys, typing_over_selected_cells_empties_them_into_the_first) {
    const char* two_by_two = "<table><tr><td>Rent</td><td>120</td></tr><tr><td>Food</td><td>80</td></tr></table>";
    const auto typed_over = [](grid_place anchor, grid_place caret, std::wstring_view keys) {
        return [=](test_editor& subject) {
            select_cells(subject, subject.table(), anchor, caret);
            for (const wchar_t unit : keys) {
                if (unit == L'\n')
                    press(subject, {{VK_RETURN}});
                else
                    type_char(subject, unit);
            }
        };
    };
    expect_edits({
        {two_by_two, typed_over({0, 1}, {1, 1}, L"95"),
         "<table><tr><td>Rent</td><td>95|</td></tr><tr><td>Food</td><td></td></tr></table>"},
        {two_by_two, typed_over({1, 1}, {0, 0}, L"x"),
         "<table><tr><td>x|</td><td></td></tr><tr><td></td><td></td></tr></table>"},
        {two_by_two, typed_over({0, 0}, {0, 0}, L"\nx"),
         "<table><tr><td><div><br/></div><p>x|</p></td><td>120</td></tr><tr><td>Food</td><td>80</td></tr></table>"},
    });

    // Text from an input method goes in as typed text does, after a step that empties the cells.
    test_editor composed(two_by_two);
    select_cells(composed, composed.table(), {0, 0}, {1, 0});
    EXPECT_TRUE(on_key(composed, view::key_code::composition_result, 0, 0, L"ab"));
    EXPECT_EQ(composed.marked(), "<table><tr><td>ab|</td><td>120</td></tr><tr><td></td><td>80</td></tr></table>");
    composed.expect_reversible();

    // Ctrl+4 puts the caret into the new column's cell, and the heading goes in there, one step to undo.
    test_editor subject("<table><tr><td>Rent|</td><td>120</td></tr><tr><td>Food</td><td>80</td></tr></table>");
    press(subject, {{'4', modifier::control}});
    ASSERT_EQ(subject.selection().mode(), selection_mode::none);
    for (const wchar_t unit : std::wstring_view(L"Jan"))
        type_char(subject, unit);
    EXPECT_EQ(subject.marked(), "<table><tr><td>Rent</td><td>Jan|</td><td>120</td></tr><tr><td>Food</td><td></td>"
                                "<td>80</td></tr></table>");
    ASSERT_TRUE(subject.history()->undo());
    EXPECT_EQ(subject.marked(), "<table><tr><td>Rent</td><td>|</td><td>120</td></tr><tr><td>Food</td><td></td>"
                                "<td>80</td></tr></table>");
    subject.history()->redo();
    subject.expect_reversible();
}

} // namespace
} // namespace test
