/*
 * Turns numbers drawn from `choose_` into edits and judges what they leave behind. Each call of
 * act() makes one draw to pick an action and further draws for its details, with table commands
 * kept in edit_table(); unsound_edit() looks at the tree and the selection afterwards. An action
 * that draws more or fewer numbers shifts every choice after it, so old seeds then lead to other
 * edits.
 */
#include "random_user.h"

#include "richtext/editing/clipboard.h"
#include "richtext/editing/executor.h"
#include "richtext/editing/formats.h"
#include "richtext/editing/insertion.h"
#include "richtext/editing/keyboard.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/typing.h"

namespace test {

using namespace richtext;

const char* const random_edit_page =
    "<h1>|one <b>two</b></h1><ul><li>a</li><ol><li>b<img src=x></li></ol></ul><hr>"
    "<table><tr><td rowspan=2>c</td><td><p>d</p><p>e</p></td></tr><tr><td>f</td></tr></table>"
    "<pre>g\nh</pre><fieldset><blockquote>i</blockquote></fieldset><p>j</p>";

// An action's share of the fourteen numbers is its weight: moves have three, typing two, and the
// default case gets only 13.
void random_user::act() {
    using enum command;
    switch (below(14)) {
    case 0:
    case 1:
    // The number is cast straight to a caret_move, so the limit has to follow that enumeration.
    // One move in three extends the selection.
    case 2: return move_caret(subject_, caret_move(below(14)), below(3) == 0);
    case 3: return caret_to_point(subject_, {below(300), below(content_height())}, below(3) == 0);
    case 4:
    case 5: return subject_.type(one_of({L"x", L" ", L"\r", L"\n", L"\b", L"\x7F", L"www.a.org "}));
    case 6:
        change_block_format(subject_, one_of({ordered_list, unordered_list, increase_indent, decrease_indent,
                                              toggle_preformatted, heading_1, paragraph, align_right}));
        return;
    case 7: change_char_style(subject_, toggle_format_a, subject_.document()->format_index(tag::em)); return;
    case 8: below(2) ? insert_text(subject_, L"k\nl") : show_composition(subject_, L"mn"); return;
    case 9:
        insert_html_source(subject_, {},
                           one_of({"<i>o</i><img src=y>", "<ul><li>p</ul><hr>", "<table><tr><td>q<td>r</table>"}));
        return;
    case 10:
        // A bare caret pastes and a selection copies. Copies of 1000 or more are not kept, so
        // copying and pasting in turn cannot make the page grow without bound.
        if (subject_.selection().empty())
            paste_html_format(subject_, copied_);
        else if (const tool::string html = html_format_text(subject_); html.size() < 1000)
            copied_ = html;
        return;
    case 11: return edit_table();
    case 12:
        // The characters are cast to int so that they share one element type with the VK_
        // constants, which one_of needs to deduce T.
        on_key(subject_, view::key_code::down,
               one_of({VK_BACK, VK_DELETE, VK_RETURN, int('B'), int('D'), int('1'), int('2'), int('3'), int('4'),
                       VK_NUMPAD0, VK_ADD, VK_LEFT, VK_DOWN}),
               below(4));
        return;
    default:
        // Runs zero to three steps; two numbers of three mean undo, so undos outweigh redos.
        for (int steps = below(4); steps > 0; --steps)
            below(3) ? subject_.history()->undo() : subject_.history()->redo();
    }
}

/// Selects cells of a table now and then, and runs a table command.
void random_user::edit_table() {
    using enum command;
    std::vector<table_element*> tables;
    subject_.root()->visit([&](element& node) {
        if (table_element* table = node.as<table_element>())
            tables.push_back(table);
        // False lets the walk go on, so nested tables are found too.
        return false;
    });
    // The list must not be empty here, since below() takes a remainder by its limit. Without a new
    // selection the command still runs, on whatever is selected.
    if (!tables.empty() && below(2)) {
        table_element& table = *tables[below(static_cast<int>(tables.size()))];
        select_cells(subject_, table, {below(table.row_count()), below(table.column_count())},
                     {below(table.row_count()), below(table.column_count())});
    }
    execute(subject_, one_of({merge_cells, split_cells_by_rows, split_cells_by_columns, remove_rows, remove_columns,
                              delete_table, insert_column_before, insert_column_after}));
}

// Has to be above zero for act(), which passes it to below() as a limit.
int random_user::content_height() const {
    return subject_.document()->content_size().height;
}

namespace {

// Comparing two truths with != catches both directions: a row outside a table, and anything but a
// row directly in one. The root has no parent and is treated as if it stood in a body.
bool is_malformed(element& node) {
    const element_kind around = node.parent() ? node.parent()->kind() : element_kind::body;
    return (node.kind() == element_kind::row) != (around == element_kind::table) ||
           (node.kind() == element_kind::cell) != (around == element_kind::row) ||
           (node.children().empty() && !node.accepts_text() && node.kind() != element_kind::rule);
}

} // namespace

std::string unsound_edit(test_editor& subject) {
    if (subject.root()->visit(is_malformed))
        return "a malformed tree: " + subject.outline();
    const selection& current = subject.selection();
    // For a cell selection it is enough that its table is still in the tree; otherwise both ends
    // are checked.
    const bool in_cells = current.mode() == selection_mode::cells && current.cell_range_table()->is_attached();
    if (!in_cells && !(current.is_placed() && current.start().is_attached() && current.end().is_attached()))
        return "a selection off the tree: " + subject.outline();
    return {};
}

} // namespace test
