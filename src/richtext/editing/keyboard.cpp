#include "richtext/editing/keyboard.h"

#include "platform/win32.h"
#include "richtext/editing/deletion.h"
#include "richtext/editing/executor.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/typing.h"

#include <algorithm>

namespace richtext {
namespace {

namespace modifier = view::key_modifier;

bool has(int modifiers, int bit) {
    return (modifiers & bit) != 0;
}

/// The moves of a key without Ctrl, and with it.
struct move_key {
    int key;
    caret_move plain, with_control;
};

constexpr move_key move_keys[] = {
    {VK_RIGHT, caret_move::right, caret_move::word_right},
    {VK_LEFT, caret_move::left, caret_move::word_left},
    {VK_UP, caret_move::line_up, caret_move::line_up},
    {VK_DOWN, caret_move::line_down, caret_move::line_down},
    {VK_PRIOR, caret_move::page_up, caret_move::page_up},
    {VK_NEXT, caret_move::page_down, caret_move::page_down},
    {VK_HOME, caret_move::line_start, caret_move::document_start},
    {VK_END, caret_move::line_end, caret_move::document_end},
};

/// A key that runs a command when it comes with Ctrl alone; some give the command the format entry of a tag.
struct shortcut {
    int key;
    command code;
    tag format = tag::unknown;
};

constexpr shortcut shortcuts[] = {
    {'A', command::select_all},
    {'C', command::copy},
    {'V', command::paste},
    {'X', command::cut},
    {'Y', command::redo},
    {'Z', command::undo},
    {'B', command::toggle_format_a, tag::strong},
    {'I', command::toggle_format_a, tag::em},
    {'U', command::toggle_format_a, tag::u},
    {'D', command::toggle_format_b, tag::code},
    {'1', command::split_cells_by_rows},
    {'2', command::split_cells_by_columns},
    {'3', command::insert_column_before},
    {'4', command::insert_column_after},
    {VK_NUMPAD0, command::ordered_list},
    {VK_NUMPAD1, command::heading_1},
    {VK_NUMPAD2, command::heading_2},
    {VK_NUMPAD3, command::heading_3},
    {VK_NUMPAD4, command::heading_4},
    {VK_NUMPAD5, command::heading_5},
    {VK_NUMPAD6, command::heading_6},
    {VK_NUMPAD7, command::paragraph},
    {VK_ADD, command::increase_indent},
    {VK_SUBTRACT, command::decrease_indent},
    {VK_DECIMAL, command::unordered_list},
};

bool run_shortcut(editor& target, int key) {
    const auto found = std::ranges::find(shortcuts, key, &shortcut::key);
    if (found == std::end(shortcuts))
        return false;
    command_argument argument;
    if (found->format != tag::unknown)
        argument.value = target.document()->format_index(found->format);
    return execute(target, found->code, argument);
}

/// Ctrl takes the word before or after the caret, or clears formats of what is selected.
bool delete_key(editor& target, bool forward, int modifiers) {
    if (!target.is_editable())
        return true;
    const bool selected = !target.selection().empty();
    if (modifiers == modifier::control && !selected) {
        delete_word(target, forward);
    } else if (modifiers == modifier::control) {
        execute(target, forward ? command::clear_format_a : command::clear_format_b);
    } else if (forward && modifiers == modifier::shift) {
        execute(target, command::cut);
    } else if (forward && modifiers == (modifier::control | modifier::shift)) {
        execute(target, command::clear_format_b);
    } else if (!forward && target.selection().mode() == selection_mode::cells) {
        execute(target, command::merge_cells);
    } else {
        delete_char(target, forward);
    }
    return true;
}

bool key_down(editor& target, int key, int modifiers) {
    if (const auto move = std::ranges::find(move_keys, key, &move_key::key); move != std::end(move_keys)) {
        move_caret(target, has(modifiers, modifier::control) ? move->with_control : move->plain,
                   has(modifiers, modifier::shift));
        return true;
    }
    switch (key) {
    case VK_BACK: return delete_key(target, false, modifiers);
    case VK_DELETE: return delete_key(target, true, modifiers);
    case VK_RETURN:
        if (!target.is_editable() || (modifiers != 0 && modifiers != modifier::shift))
            return false;
        modifiers == 0 ? break_paragraph(target) : insert_char(target, L'\r');
        return true;
    case VK_INSERT:
        if (!target.is_editable() || (modifiers != modifier::shift && modifiers != modifier::control))
            return false;
        return execute(target, modifiers == modifier::shift ? command::paste : command::copy);
    default: return modifiers == modifier::control && run_shortcut(target, key);
    }
}

/// Deletes the selection and the composition that an input method's new text replaces.
void make_room_for_input(editor& target) {
    if (target.selection().mode() == selection_mode::cells)
        empty_selected_cells(target);
    else if (!target.selection().empty())
        delete_char(target, true);
    remove_composition(target);
}

/// Whether the key puts text in or takes it out where the caret stands.
bool edits_at_caret(view::key_code kind, int key, int modifiers) {
    switch (kind) {
    case view::key_code::down:
        return key == VK_BACK || key == VK_DELETE ||
               (key == VK_RETURN && (modifiers == 0 || modifiers == modifier::shift));
    case view::key_code::character: return key >= L' ' && modifiers != modifier::control;
    case view::key_code::composition:
    case view::key_code::composition_result: return true;
    default: return false;
    }
}

/// The caret may stand where no text goes in: at a row's end, where moves and clicks lead, and, by a document's own
/// selection, at a row's start or past a list. A key that edits acts in the nearest text, which for a row's end is the
/// end of its last cell; Enter at a row's edge still adds a row there.
void bring_caret_to_text(editor& target, view::key_code kind, int key, int modifiers) {
    const selection& current = target.selection();
    const bookmark caret = current.caret_bookmark();
    if (!target.is_editable() || !current.empty() || !caret.is_attached() || caret.is_text_stop() ||
        !edits_at_caret(kind, key, modifiers))
        return;
    if (kind == view::key_code::down && key == VK_RETURN && modifiers == 0 && caret.at_row_edge())
        return;
    advance_caret(target, text_stop_near(caret, caret_lean::nearest));
}

} // namespace

bool on_key(editor& target, view::key_code kind, int key, int modifiers, std::wstring_view text) {
    if (!target.document() || !target.selection().is_placed())
        return false;
    bring_caret_to_text(target, kind, key, modifiers);
    switch (kind) {
    case view::key_code::down: return key_down(target, key, modifiers);
    case view::key_code::character:
        return key >= L' ' && key <= 0xFFFF && target.is_editable() && modifiers != modifier::control &&
               insert_char(target, static_cast<wchar_t>(key));
    case view::key_code::composition:
        if (!target.is_editable())
            return false;
        make_room_for_input(target);
        return show_composition(target, text);
    case view::key_code::composition_result:
        if (!target.is_editable())
            return false;
        make_room_for_input(target);
        for (const wchar_t unit : text) {
            if (!insert_char(target, unit))
                break;
        }
        return true;
    default: return false;
    }
}

} // namespace richtext
