#include "richtext/editing/executor.h"

#include "richtext/editing/clipboard.h"
#include "richtext/editing/deletion.h"
#include "richtext/editing/formats.h"
#include "richtext/editing/insertion.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/table_editing.h"
#include "richtext/editing/text_search.h"
#include "richtext/editing/typing.h"

#include <algorithm>

namespace richtext {
namespace {

/// What a command needs of the editor, as bits.
namespace need {
inline constexpr unsigned nothing = 0;
inline constexpr unsigned editable = 1;
/// A caret or a selection.
inline constexpr unsigned placed = 2;
/// A range or cells.
inline constexpr unsigned selection = 4;
inline constexpr unsigned range = 8;
inline constexpr unsigned cells = 16;
inline constexpr unsigned no_cells = 32;
inline constexpr unsigned root = 64;
/// Reading the clipboard, which the command's issuer has to be allowed.
inline constexpr unsigned clipboard = 128;
} // namespace need

bool meets(const editor& target, unsigned needs, const command_argument& argument) {
    const selection& current = target.selection();
    const selection_mode mode = current.mode();
    const std::pair<unsigned, bool> tests[] = {
        {need::editable, target.is_editable()},
        {need::placed, current.is_placed()},
        {need::selection, mode != selection_mode::none},
        {need::range, mode == selection_mode::range},
        {need::cells, mode == selection_mode::cells},
        {need::no_cells, mode != selection_mode::cells},
        {need::root, target.root() != nullptr},
        {need::clipboard, view::may_use(argument.issuer, view::capability::clipboard)},
    };
    return std::ranges::all_of(tests, [&](const auto& test) { return (needs & test.first) == 0 || test.second; });
}

using runner = bool (*)(editor& target, command code, const command_argument& argument);

struct command_entry {
    command first, last;
    unsigned needs;
    runner run;
};

bool paste_as(editor& target, paste_mode mode) {
    if (!paste(target, mode))
        return false;
    target.relayout();
    target.refresh();
    target.caret_context_changed(false);
    return true;
}

/// Lists, indents and preformatted text would put blocks into a table's grid: those answer false there.
bool format_blocks(editor& target, command code, const command_argument& argument) {
    const bool changed = change_block_format(target, code, argument.attributes);
    target.caret_context_changed(false);
    return changed;
}

bool find_from_caret(editor& target, command, const command_argument& argument) {
    if (!target.selection().is_placed()) {
        caret_walker walker;
        walker.walk_document(*target.document());
        walker.first();
        const bookmark first = walker.next_char_position();
        if (!first.element)
            return false;
        caret_to_bookmark(target, first);
    }
    return find_text(target, argument.text, (argument.value & match_case) != 0);
}

/// The table goes as a whole, however few cells it has: a selection of it would end in its text.
bool remove_table(editor& target, command, const command_argument&) {
    const tool::handle<table_element> table = target.selection().cell_range_table();
    remove_element(target, *table, true);
    return true;
}

using enum command;
namespace needs = need;
constexpr unsigned edit_at_caret = needs::editable | needs::placed;
constexpr unsigned paste_needs = edit_at_caret | needs::no_cells | needs::clipboard;

const command_entry commands[] = {
    {undo, undo, needs::editable,
     [](editor& t, command, const command_argument&) { return t.history() && t.history()->undo(); }},
    {redo, redo, needs::editable,
     [](editor& t, command, const command_argument&) { return t.history() && t.history()->redo(); }},
    {delete_forward, delete_forward, needs::editable,
     [](editor& t, command, const command_argument&) { return delete_char(t, true); }},
    {copy, copy, needs::selection,
     [](editor& t, command, const command_argument&) {
         richtext::copy(t);
         return true;
     }},
    {cut, cut, needs::editable | needs::selection,
     [](editor& t, command, const command_argument&) {
         richtext::copy(t);
         const bool deleted = delete_selection(t);
         t.caret_context_changed(false);
         return deleted;
     }},
    {paste, paste, paste_needs,
     [](editor& t, command, const command_argument&) { return paste_as(t, paste_mode::rich); }},
    {insert_html, insert_html, edit_at_caret,
     [](editor& t, command, const command_argument& a) { return insert_html_source(t, {}, a.html); }},
    {select_all, select_all, needs::root,
     [](editor& t, command, const command_argument&) {
         move_caret(t, caret_move::document_start);
         move_caret(t, caret_move::document_end, true);
         return false;
     }},
    {copy_source, copy_source, needs::selection,
     [](editor& t, command, const command_argument&) {
         copy_source_as_text(t);
         return true;
     }},
    {paste_text, paste_text, paste_needs,
     [](editor& t, command, const command_argument&) { return paste_as(t, paste_mode::text); }},
    {paste_fragment, paste_fragment, paste_needs,
     [](editor& t, command, const command_argument&) { return paste_as(t, paste_mode::rich); }},
    {paste_source, paste_source, paste_needs,
     [](editor& t, command, const command_argument&) { return paste_as(t, paste_mode::source); }},

    {toggle_format_a, clear_format_b, edit_at_caret,
     [](editor& t, command code, const command_argument& a) {
         change_char_style(t, code, a.value);
         return true;
     }},
    {align_left, paragraph, edit_at_caret, format_blocks},
    {align_justify, align_justify, edit_at_caret, format_blocks},

    {find, find, needs::nothing, find_from_caret},
    {replace, replace, needs::range,
     [](editor& t, command, const command_argument& a) { return t.is_editable() && insert_text(t, a.text); }},
    {check_words, check_words, needs::editable,
     [](editor& t, command, const command_argument& a) { return richtext::check_words(t, a.value != 0); }},
    {heading_1, toggle_preformatted, edit_at_caret, format_blocks},

    {merge_cells, merge_cells, needs::editable,
     [](editor& t, command, const command_argument&) { return richtext::merge_cells(t, true); }},
    {split_cells_by_rows, split_cells_by_columns, needs::editable,
     [](editor& t, command code, const command_argument&) { return split_cells(t, code == split_cells_by_rows); }},
    {remove_row, remove_rows, needs::editable,
     [](editor& t, command, const command_argument&) { return richtext::remove_rows(t); }},
    {remove_column, remove_columns, needs::editable,
     [](editor& t, command, const command_argument&) { return richtext::remove_columns(t); }},
    {delete_table, delete_table, needs::editable | needs::cells, remove_table},
    {insert_column_before, insert_column_after, needs::editable,
     [](editor& t, command code, const command_argument&) {
         insert_column(t, code == insert_column_after);
         return false;
     }},
};

} // namespace

bool execute(editor& target, command code, const command_argument& argument) {
    if (!target.document())
        return false;
    if (target.history())
        end_typing(target);
    const auto found = std::ranges::find_if(
        commands, [&](const command_entry& entry) { return code >= entry.first && code <= entry.last; });
    return found != std::end(commands) && meets(target, found->needs, argument) && found->run(target, code, argument);
}

} // namespace richtext
