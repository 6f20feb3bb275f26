/*
 * Numbers the commands in groups that start at multiples of 256, with gaps inside and between
 * them. Dividing a value by 256 gives its group: 513 gives 2, and 1795 gives 7.
 */
#pragma once

namespace richtext {

/// What an editor can be told to do.
enum class command : int {
    // History, clipboard and selection
    undo = 256,
    redo = 257,
    delete_forward = 258,
    copy = 259,
    cut = 260,
    paste = 261,
    insert_html = 262,
    select_all = 263,
    copy_source = 264,
    paste_text = 265,
    paste_fragment = 266,
    paste_source = 267,

    // Character formats, alignment, indents and lists
    toggle_format_a = 512,
    toggle_format_b = 513,
    // `change_char_style` maps this and its toggle to the same field; the entry passed along tells
    // what is written.
    clear_format_a = 514,
    clear_format_b = 515,
    align_left = 516,
    align_center = 517,
    align_right = 518,
    decrease_indent = 519,
    increase_indent = 520,
    ordered_list = 521,
    unordered_list = 522,
    anonymous_paragraph = 523,
    paragraph = 524,
    // Shares its format field with `toggle_format_b` and `clear_format_b`, so setting a link
    // replaces the entry that those wrote.
    link = 528,
    align_justify = 530,

    // Text and headings
    find = 768,
    replace = 769,
    check_words = 771,
    heading_1 = 772,
    heading_2 = 773,
    heading_3 = 774,
    heading_4 = 775,
    heading_5 = 776,
    heading_6 = 777,
    toggle_preformatted = 778,

    // Tables
    merge_cells = 1792,
    split_cells_by_rows = 1793,
    split_cells_by_columns = 1794,
    remove_row = 1795,
    remove_rows = 1796,
    remove_column = 1797,
    remove_columns = 1798,
    delete_table = 1799,
    insert_column_before = 1800,
    insert_column_after = 1801,
};

} // namespace richtext
