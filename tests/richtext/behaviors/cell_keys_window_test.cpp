#include "editor_window.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace test::editor_window;
using test::live_window;

constexpr std::string_view sheet = "richtext { width: 300px; height: 200px; padding: 0; border: none }";

/// A letter's figures: a paragraph, two rows of two cells, and a paragraph.
const std::string figures = "<p>Costs</p><table><tr><td>Rent</td><td>120</td></tr><tr><td>Food</td><td>80</td></tr>"
                            "</table><p>after</p>";

/// The figures with the cells given, row by row.
std::string with_cells(std::initializer_list<std::initializer_list<const char*>> rows) {
    return "<p>Costs</p>" + table_of(rows) + "<p>after</p>";
}

// Table paths from the root: the table is its second child.
gfx::point end_of_cell_text(live_window& window, int row, int column) {
    const gfx::rect box = box_in_window(window, {1, row, column, 0});
    return {box.right - 1, box.top + box.height() / 2};
}

gfx::point start_of_cell_text(live_window& window, int row, int column) {
    const gfx::rect box = box_in_window(window, {1, row, column, 0});
    return {box.left + 1, box.top + box.height() / 2};
}

gfx::point right_of_row(live_window& window, int row) {
    const gfx::rect box = box_in_window(window, {1, row});
    return {box.right + 40, box.top + box.height() / 2};
}

auto click_at(gfx::point (*where)(live_window&, int, int), int row, int column) {
    return [=](live_window& window) { window.click(where(window, row, column)); };
}

auto click_right_of_row(int row) {
    return [=](live_window& window) { window.click(right_of_row(window, row)); };
}

void open(live_window& window) {
    window.repaint();
    window.click({1, 8});
    ASSERT_TRUE(window["#e"].has_state(dom::element_state::focus));
}

// Ctrl+Backspace and Ctrl+Delete, and Backspace and Delete, take nothing beyond the caret's cell: not a row, not a
// neighbour's figure, also from a row's end.
TEST(cell_keys_window, word_and_character_keys_delete_within_the_cell) {
    live_window window(sheet, "<richtext#e>" + figures + "</richtext>");
    open(window);
    const stroke word_back = {VK_BACK, VK_CONTROL}, word_delete = {VK_DELETE, VK_CONTROL};
    const std::string food_gone = with_cells({{"Rent", "120"}, {"", "80"}});
    const std::string figure_gone = with_cells({{"Rent", ""}, {"", "80"}});
    expect_route(window, {
                             {"end of Food", click_at(end_of_cell_text, 1, 0), figures},
                             {"Ctrl+Backspace", keys({word_back}), food_gone},
                             {"Ctrl+Backspace again", keys({word_back}), food_gone},
                             {"Backspace and Delete", keys({{VK_BACK}, {VK_DELETE}}), food_gone},
                             {"end of row 1", click_right_of_row(0), food_gone},
                             {"Ctrl+Delete", keys({word_delete}), food_gone},
                             {"Ctrl+Backspace at the row's end", keys({word_back}), figure_gone},
                             {"Ctrl+Backspace in the empty cell", keys({word_back}), figure_gone},
                             {"start of 80", click_at(start_of_cell_text, 1, 1), figure_gone},
                             {"Backspace and Ctrl+Backspace", keys({{VK_BACK}, word_back}), figure_gone},
                             {"end of the last row", click_right_of_row(1), figure_gone},
                             {"Delete and Ctrl+Delete", keys({{VK_DELETE}, word_delete}), figure_gone},
                         });
}

// Shift with an arrow from a row's end or a cell's edge selects the cell's characters, never rows; what is typed
// then goes in, and so does what is typed over the column that Ctrl+4 inserts.
TEST(cell_keys_window, shift_selects_text_first_and_no_typed_key_is_lost) {
    live_window window(sheet, "<richtext#e>" + figures + "</richtext>");
    open(window);
    expect_route(
        window,
        {
            {"end of row 1", click_right_of_row(0), figures},
            {"Shift+Left, and 5", keys({{VK_LEFT, VK_SHIFT}, {'5'}}), with_cells({{"Rent", "125"}, {"Food", "80"}})},
            {"end of row 2", click_right_of_row(1), with_cells({{"Rent", "125"}, {"Food", "80"}})},
            {"Shift+Up, and 9", keys({{VK_UP, VK_SHIFT}, {'9'}}), with_cells({{"Rent", "125"}, {"Food", "9"}})},
            {"end of row 1 again", click_right_of_row(0), with_cells({{"Rent", "125"}, {"Food", "9"}})},
            {"Shift+Right, and 7", keys({{VK_RIGHT, VK_SHIFT}, {'7'}}), with_cells({{"Rent", "1257"}, {"Food", "9"}})},
            {"start of Food", click_at(start_of_cell_text, 1, 0), with_cells({{"Rent", "1257"}, {"Food", "9"}})},
            {"Shift+Left, and x", keys({{VK_LEFT, VK_SHIFT}, {'X'}}), with_cells({{"Rent", "1257"}, {"xFood", "9"}})},
            {"end of Rent", click_at(end_of_cell_text, 0, 0), with_cells({{"Rent", "1257"}, {"xFood", "9"}})},
            {"Ctrl+4", keys({{'4', VK_CONTROL}}), with_cells({{"Rent", "", "1257"}, {"xFood", "", "9"}})},
            {"the heading", keys({{'J'}, {'A'}, {'N'}}), with_cells({{"Rent", "jan", "1257"}, {"xFood", "", "9"}})},
            {"end of row 2 again", click_right_of_row(1), with_cells({{"Rent", "jan", "1257"}, {"xFood", "", "9"}})},
            {"Shift+Home, and 6", keys({{VK_HOME, VK_SHIFT}, {'6'}}),
             with_cells({{"Rent", "jan", "1257"}, {"xFood", "", "6"}})},
        });
}

/// The main button pressed at one point and released at another, and the kind of selection that this makes.
void drag(live_window& window, gfx::point from, gfx::point to, richtext::selection_mode made) {
    window.move_mouse(from);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    window.settle();
    window.move_mouse(to);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    window.settle();
    EXPECT_EQ(editor_of(window["#e"]).selection().mode(), made);
}

/// From the end of the first paragraph to the end of a cell's text: a selection that runs from the paragraph into the
/// table. (Under the test display a click does not see Shift held.)
auto drag_from_costs_to(int row, int column) {
    return [=](live_window& window) {
        const gfx::rect costs = box_in_window(window, {0});
        drag(window, {costs.right - 4, costs.top + costs.height() / 2}, end_of_cell_text(window, row, column),
             richtext::selection_mode::range);
    };
}

// A click without a drag inside a selection puts the caret where the click is, at a row's end as in a cell.
TEST(cell_keys_window, a_click_inside_a_selection_puts_the_caret_there) {
    const struct {
        const char* name;
        std::function<void(live_window&)> click;
        std::string typed;
    } cases[] = {
        {"right of row 1", click_right_of_row(0), with_cells({{"Rent", "120x"}, {"Food", "80"}})},
        {"at the end of Rent", click_at(end_of_cell_text, 0, 0), with_cells({{"Rentx", "120"}, {"Food", "80"}})},
    };
    for (const auto& [name, click, typed] : cases) {
        live_window window(sheet, "<richtext#e>" + figures + "</richtext>");
        open(window);
        expect_route(window, {
                                 {"from Costs into 80", drag_from_costs_to(1, 1), figures},
                                 {name, click, figures},
                                 {"x", keys({{'X'}}), typed},
                             });
        EXPECT_EQ(editor_of(window["#e"]).selection().mode(), richtext::selection_mode::none) << name;
    }
}

// A double click at the end of a cell's text, or right of a row, selects the word that ends there, inside a selection
// or not; never a word of the next cell or row, which what is typed would replace.
TEST(cell_keys_window, a_double_click_selects_the_word_of_its_own_cell) {
    const auto double_click = [](gfx::point (*where)(live_window&, int)) {
        return [=](live_window& window) {
            window.click(where(window, 0));
            window.click(where(window, 0));
        };
    };
    const auto end_of_rent = [](live_window& window, int) { return end_of_cell_text(window, 0, 0); };
    const auto right_of_row_1 = [](live_window& window, int) { return right_of_row(window, 0); };
    const struct {
        const char* name;
        gfx::point (*where)(live_window&, int);
        std::string typed;
    } cases[] = {
        {"at the end of Rent", end_of_rent, with_cells({{"x", "120"}, {"Food", "80"}})},
        {"right of row 1", right_of_row_1, with_cells({{"Rent", "x"}, {"Food", "80"}})},
    };
    for (const auto& [name, where, typed] : cases) {
        for (const bool in_selection : {false, true}) {
            live_window window(sheet, "<richtext#e>" + figures + "</richtext>");
            open(window);
            std::vector<step> steps;
            if (in_selection)
                steps.push_back({"from Costs into 80", drag_from_costs_to(1, 1), figures});
            steps.push_back({name, double_click(where), figures});
            steps.push_back({"x", keys({{'X'}}), typed});
            expect_route(window, steps);
        }
    }
}

/// From the start of one cell's text to the end of another's: a cell selection.
auto drag_cells(int from_row, int from_column, int to_row, int to_column) {
    return [=](live_window& window) {
        drag(window, start_of_cell_text(window, from_row, from_column), end_of_cell_text(window, to_row, to_column),
             richtext::selection_mode::cells);
    };
}

// Every key that deletes selected cells, and every edit of the grid, leaves the caret in one cell with nothing
// selected: the cell that follows what was removed, the end of what was merged, the column that was made. The key
// typed next takes no figure.
TEST(cell_keys_window, an_edit_of_cells_leaves_nothing_selected_that_the_next_key_would_take) {
    const std::string sums = with_cells({{"Item", "Jan", "Feb"}, {"Rent", "120", "130"}, {"Food", "70", "80"}});
    const stroke cut_keys[] = {{VK_DELETE}, {VK_DELETE, VK_SHIFT}, {'X', VK_CONTROL}};
    const struct {
        const char* name;
        std::function<void(live_window&)> select;
        std::string left, typed;
    } cases[] = {
        {"the Rent row", drag_cells(1, 0, 1, 2), with_cells({{"Item", "Jan", "Feb"}, {"Food", "70", "80"}}),
         with_cells({{"Item", "Jan", "Feb"}, {"5Food", "70", "80"}})},
        {"the last row", drag_cells(2, 0, 2, 2), with_cells({{"Item", "Jan", "Feb"}, {"Rent", "120", "130"}}),
         with_cells({{"Item", "Jan", "Feb"}, {"5Rent", "120", "130"}})},
        {"the Jan column", drag_cells(0, 1, 2, 1), with_cells({{"Item", "Feb"}, {"Rent", "130"}, {"Food", "80"}}),
         with_cells({{"Item", "5Feb"}, {"Rent", "130"}, {"Food", "80"}})},
        {"four figures", drag_cells(1, 1, 2, 2),
         "<p>Costs</p><table><tr><td>Item</td><td>Jan</td><td>Feb</td></tr><tr><td>Rent</td>"
         "<td rowspan=\"2\" colspan=\"2\"></td></tr><tr><td>Food</td></tr></table><p>after</p>",
         "<p>Costs</p><table><tr><td>Item</td><td>Jan</td><td>Feb</td></tr><tr><td>Rent</td>"
         "<td rowspan=\"2\" colspan=\"2\">5</td></tr><tr><td>Food</td></tr></table><p>after</p>"},
    };
    for (const auto& [name, select, left, typed] : cases) {
        for (const stroke& key : cut_keys) {
            SCOPED_TRACE(std::string(name) + " with key " + std::to_string(key.key) + "+" + std::to_string(key.with));
            live_window window(sheet, "<richtext#e>" + sums + "</richtext>");
            open(window);
            expect_route(window, {
                                     {name, select, sums},
                                     {"the key", keys({key}), left},
                                     {"5", keys({{'5'}}), typed},
                                 });
            EXPECT_EQ(editor_of(window["#e"]).selection().mode(), richtext::selection_mode::none);
        }
    }

    // Backspace merges the figures with their content; the caret stands at their end.
    const std::string merged = "<p>Costs</p><table><tr><td>Item</td><td>Jan</td><td>Feb</td></tr><tr><td>Rent</td>"
                               "<td rowspan=\"2\" colspan=\"2\">120<div>130</div>70<div>80";
    live_window window(sheet, "<richtext#e>" + sums + "</richtext>");
    open(window);
    expect_route(window,
                 {
                     {"four figures", drag_cells(1, 1, 2, 2), sums},
                     {"Backspace", keys({{VK_BACK}}),
                      merged + "</div></td></tr><tr><td>Food</td></tr>"
                               "</table><p>after</p>"},
                     {"5", keys({{'5'}}), merged + "5</div></td></tr><tr><td>Food</td></tr></table><p>after</p>"},
                 });
}

// The commands of the grid leave the caret in a cell too: a new column takes its heading, and a split leaves what the
// user selected selected.
TEST(cell_keys_window, a_new_column_takes_what_is_typed_next_and_keeps_the_figures) {
    const std::string sums = with_cells({{"Item", "Jan"}, {"Rent", "120"}, {"Food", "70"}});
    live_window window(sheet, "<richtext#e>" + sums + "</richtext>");
    open(window);
    expect_route(window,
                 {
                     {"the Jan column", drag_cells(0, 1, 2, 1), sums},
                     {"Ctrl+4", keys({{'4', VK_CONTROL}}),
                      with_cells({{"Item", "Jan", ""}, {"Rent", "120", ""}, {"Food", "70", ""}})},
                     {"Feb", keys({{'F'}, {'E'}, {'B'}}),
                      with_cells({{"Item", "Jan", "feb"}, {"Rent", "120", ""}, {"Food", "70", ""}})},
                     {"Down and 130", keys({{VK_DOWN}, {'1'}, {'3'}, {'0'}}),
                      with_cells({{"Item", "Jan", "feb"}, {"Rent", "120", "130"}, {"Food", "70", ""}})},
                     {"Ctrl+3 in the first column",
                      [](live_window& w) {
                          w.click(end_of_cell_text(w, 2, 0));
                          strike(w, {'3', VK_CONTROL});
                      },
                      with_cells({{"", "Item", "Jan", "feb"}, {"", "Rent", "120", "130"}, {"", "Food", "70", ""}})},
                     {"a number", keys({{'3'}}),
                      with_cells({{"", "Item", "Jan", "feb"}, {"", "Rent", "120", "130"}, {"3", "Food", "70", ""}})},
                 });
    EXPECT_EQ(editor_of(window["#e"]).selection().mode(), richtext::selection_mode::none);
}

} // namespace
