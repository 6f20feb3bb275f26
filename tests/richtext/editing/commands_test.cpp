/*
 * Drives the editor through its two entry points, key events given to `on_key` and commands given
 * to `execute`, and compares the markup that results. In that markup `|` marks the caret and `[`
 * `]` the ends of the selection, so a string checks text and selection together. Tables of cases
 * pass a callable to `expect_edits`; longer tests keep one editor and build each step on the state
 * the last one left. The clipboard is shared by the whole process, so tests that read it fill it
 * first. The boolean answers are checked apart from the effect, since a command can do its work
 * and still answer false.
 */
#include "richtext/editing/caret_context.h"
#include "richtext/editing/executor.h"
#include "richtext/editing/keyboard.h"
#include "richtext/editing/movement.h"
#include "richtext/editing/text_search.h"
#include "test_editor.h"
#include "view/host/clipboard.h"

#include <random>
#include <set>

namespace test {
namespace {

using namespace richtext;

// The modifiers are flags: they are joined with `|`, and 0 means that none is held.
constexpr int ctrl = view::key_modifier::control, shift = view::key_modifier::shift, alt = view::key_modifier::alt;

/// Key presses, each with its modifiers.
auto presses(std::vector<std::pair<int, int>> keys) {
    // The keys are captured by value because the callable runs after `presses` has returned and
    // its parameter is gone.
    return [=](test_editor& subject) {
        for (const auto& [key, modifiers] : keys)
            on_key(subject, view::key_code::down, key, modifiers);
    };
}

TEST(keyboard, formats_with_ctrl_and_letters) {
    // Ctrl+Backspace depends on the selection: over a range it takes the code format off and
    // deletes no text, while at a caret it deletes the word before it. After "ab cd" loses "cd",
    // the blank is at the end of the paragraph and is written as `&nbsp;`, as HTML would drop a
    // plain one there.
    expect_edits({
        {"<p>[ab]</p>", presses({{'B', ctrl}}), "<p>[<strong>ab]</strong></p>"},
        {"<p>[ab]</p>", presses({{'B', ctrl}, {'B', ctrl}}), "<p>[ab]</p>"},
        {"<p>[ab]</p>", presses({{'B', ctrl}, {'I', ctrl}}), "<p>[<em>ab]</em></p>"},
        {"<p>[ab]</p>", presses({{'U', ctrl}, {'D', ctrl}}), "<p>[<code><u>ab]</u></code></p>"},
        {"<p>[<b>a</b><code>b</code>]</p>", presses({{VK_BACK, ctrl}}), "<p>[<b>a</b>b]</p>"},
        {"<p>ab cd|</p>", presses({{VK_BACK, ctrl}}), "<p>ab&nbsp;|</p>"},
        {"<p>|ab cd</p>", presses({{VK_DELETE, ctrl}}), "<p>|cd</p>"},
        {"<p>[a]b</p>", presses({{VK_NUMPAD2, ctrl}}), "<h2>[a]b</h2>"},
        {"<p>a|b</p>", presses({{VK_RETURN, shift}}), "<p>a<br/>|b</p>"},
        {"<p>a|b</p>", presses({{VK_RETURN, 0}}), "<p>a</p><p>|b</p>"},
    });
}

TEST(keyboard, moves_the_caret_and_extends_with_shift) {
    test_editor subject("<p>|ab cd</p>");
    // A step by word takes the blank after the word along, so the selection is "ab " and not "ab".
    EXPECT_TRUE(on_key(subject, view::key_code::down, VK_RIGHT, ctrl | shift));
    EXPECT_EQ(subject.marked(), "<p>[ab ]cd</p>");
    // Without Shift the move gives up the selection and leaves a bare caret.
    on_key(subject, view::key_code::down, VK_END, ctrl);
    EXPECT_EQ(subject.marked(), "<p>ab cd|</p>");
    // Ctrl+A answers false although it selects everything, just as `command::select_all` does when
    // executed. The markup on the next lines is what proves that it worked.
    EXPECT_TRUE(on_key(subject, view::key_code::down, 'A', ctrl) == false);
    EXPECT_EQ(subject.marked(), "<p>[ab cd]</p>");
    EXPECT_FALSE(on_key(subject, view::key_code::down, VK_F5, 0));
}

TEST(keyboard, types_characters_unless_ctrl_is_held) {
    test_editor subject("<p>x|</p>");
    EXPECT_TRUE(on_key(subject, view::key_code::character, 'a', alt));
    EXPECT_FALSE(on_key(subject, view::key_code::character, 'b', ctrl));
    // 8 is the control character for Backspace, which Windows sends besides the key press. It must
    // not be typed as text; the deletion belongs to the key-down event.
    EXPECT_FALSE(on_key(subject, view::key_code::character, 8, 0));
    EXPECT_EQ(subject.marked(), "<p>xa|</p>");

    subject.read_only = true;
    EXPECT_FALSE(on_key(subject, view::key_code::character, 'c', 0));
    // In a read-only editor Backspace still answers true, though a typed character answers false.
    // Only the unchanged markup shows that nothing was deleted.
    EXPECT_TRUE(on_key(subject, view::key_code::down, VK_BACK, 0));
    EXPECT_EQ(subject.marked(), "<p>xa|</p>");
}

// Each composition text takes the place of the one before: "xy" replaces the selected "b", "z"
// replaces "xy", and the result "uv" replaces "z". Undo is tested only after the result has come.
TEST(keyboard, shows_an_input_method_text_outside_the_history) {
    test_editor subject("<p>a[b]</p>");
    EXPECT_TRUE(on_key(subject, view::key_code::composition, 0, 0, L"xy"));
    EXPECT_EQ(subject.html(), "<p>axy</p>");
    EXPECT_TRUE(on_key(subject, view::key_code::composition, 0, 0, L"z"));
    EXPECT_EQ(subject.html(), "<p>az</p>");
    EXPECT_TRUE(on_key(subject, view::key_code::composition_result, 0, 0, L"uv"));
    EXPECT_EQ(subject.marked(), "<p>auv|</p>");
    subject.expect_reversible();
}

// A document's own selection may stand at a row's edge, where no text goes in: the text goes into the cell beside it.
TEST(keyboard, puts_an_input_method_text_beside_a_row_edge_into_the_cell) {
    test_editor subject("<table><tr><td>a</td><td>b</td></tr></table>");
    // The path {0, 0} leads to the row, not to a cell, so offset 2 is the place after its second
    // cell.
    subject.selection().set_caret({&subject.at({0, 0}), 2}, false, caret_lean::as_given);
    EXPECT_TRUE(on_key(subject, view::key_code::composition, 0, 0, L"x"));
    EXPECT_EQ(subject.html(), "<table><tr><td>a</td><td>bx</td></tr></table>");
    EXPECT_TRUE(on_key(subject, view::key_code::composition_result, 0, 0, L"yz"));
    EXPECT_EQ(subject.marked(), "<table><tr><td>a</td><td>byz|</td></tr></table>");
    subject.expect_reversible();
}

TEST(keyboard, cuts_and_pastes_with_shift_and_copies_with_ctrl_only_when_editable) {
    test_editor subject("<p>a[bc]d</p>");
    on_key(subject, view::key_code::down, VK_DELETE, shift);
    EXPECT_EQ(subject.marked(), "<p>a|d</p>");
    EXPECT_EQ(view::clipboard::get_text(), L"bc");
    on_key(subject, view::key_code::down, VK_INSERT, shift);
    EXPECT_EQ(subject.html(), "<p>abcd</p>");

    test_editor viewer("<p>[x]</p>");
    viewer.read_only = true;
    // The clipboard still holds "bc" from the first editor, which shows that Ctrl+Insert copied
    // nothing here. Ctrl+C does copy from a read-only editor.
    EXPECT_FALSE(on_key(viewer, view::key_code::down, VK_INSERT, ctrl));
    EXPECT_EQ(view::clipboard::get_text(), L"bc");
    EXPECT_TRUE(on_key(viewer, view::key_code::down, 'C', ctrl));
    EXPECT_EQ(view::clipboard::get_text(), L"x");
}

TEST(keyboard, edits_tables) {
    const char* table = "<table><tr><td>a|</td><td>b</td></tr></table>";
    expect_edits({
        {table, presses({{'4', ctrl}}), "<table><tr><td>a</td><td>|</td><td>b</td></tr></table>"},
        {table, presses({{'3', ctrl}}), "<table><tr><td>|</td><td>a</td><td>b</td></tr></table>"},
        {table,
         [](test_editor& subject) {
             // With both cells selected, Backspace merges them and keeps their text: "b" moves
             // into the first cell as a block of its own.
             select_cells(subject, subject.table(), {0, 0}, {0, 1});
             on_key(subject, view::key_code::down, VK_BACK, 0);
         },
         "<table><tr><td>a<div>b|</div></td></tr></table>"},
    });
}

TEST(executor, answers_as_the_command_table_says) {
    test_editor subject("<table><tr><td>a|</td><td>b</td></tr></table><p>c</p>");
    EXPECT_FALSE(execute(subject, command(770)));
    EXPECT_FALSE(execute(subject, command::link));
    EXPECT_FALSE(execute(subject, command::copy));
    // A caret in the table is not enough for this command. It succeeds further down, once the
    // table's only row is selected.
    EXPECT_FALSE(execute(subject, command::delete_table));
    // The answer is false although the column is added, as the count of 3 shows.
    EXPECT_FALSE(execute(subject, command::insert_column_after));
    EXPECT_EQ(subject.table().column_count(), 3);

    // Takes the added column away again, so the row selected next has its first two cells.
    EXPECT_TRUE(execute(subject, command::undo));
    select_table_row(subject, subject.table(), 0, false);
    EXPECT_FALSE(execute(subject, command::paste));
    EXPECT_TRUE(execute(subject, command::delete_table));
    EXPECT_EQ(subject.html(), "<p>c</p>");
    // Brings the table back, so that selecting all below covers both the table and the paragraph.
    EXPECT_TRUE(execute(subject, command::undo));

    // A table of one cell goes as a whole too, not only its text.
    test_editor one_cell("<table><tr><td>a</td></tr></table><p>c|</p>");
    select_table_row(one_cell, one_cell.table(), 0, false);
    EXPECT_TRUE(execute(one_cell, command::delete_table));
    EXPECT_EQ(one_cell.html(), "<p>c</p>");

    EXPECT_FALSE(execute(subject, command::select_all));
    EXPECT_TRUE(is_all_selected(subject));
    EXPECT_TRUE(execute(subject, command::replace, {.text = L"z"}));
    EXPECT_EQ(subject.html(), "<p>z</p>");
    subject.undo_all();
    EXPECT_TRUE(execute(subject, command::insert_html, {.html = "<b>q</b>"}));
}

auto runs(command code) {
    // The code is printed as a number on failure, as one callable serves many commands.
    return [=](test_editor& subject) { EXPECT_TRUE(execute(subject, code)) << int(code); };
}

TEST(executor, formats_blocks_and_edits_tables) {
    using enum command;
    const char* table = "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>";
    // Selects the first cell alone before the command runs. The answer is not checked here; the
    // resulting markup decides.
    const auto cells_then = [&](command code) {
        return [=](test_editor& subject) {
            select_cells(subject, subject.table(), {0, 0}, {0, 0});
            execute(subject, code);
        };
    };
    expect_edits({
        {"<p>a|</p>", runs(anonymous_paragraph), "a|"},
        {table, cells_then(remove_row), "<table><tr><td>|c</td><td>d</td></tr></table>"},
        {table, cells_then(remove_columns), "<table><tr><td>|b</td></tr><tr><td>d</td></tr></table>"},
    });
}

TEST(executor, refuses_lists_indents_and_preformatting_on_a_grid) {
    using enum command;
    for (const command code : {unordered_list, ordered_list, increase_indent, toggle_preformatted}) {
        test_editor subject("<table><tr><td>a</td><td>b</td></tr></table>");
        select_cells(subject, subject.table(), {0, 0}, {0, 1});
        const std::string before = subject.html();
        EXPECT_FALSE(execute(subject, code)) << int(code);
        // A refusal must also leave no undo step behind, which equal markup alone would not show.
        EXPECT_FALSE(subject.has_history()) << int(code);
        EXPECT_EQ(subject.html(), before);
    }
}

TEST(executor, aligns_blocks) {
    using enum command;
    const std::pair<command, css::alignment> cases[] = {{align_center, css::alignment::center},
                                                        {align_right, css::alignment::right},
                                                        {align_justify, css::alignment::justify}};
    for (const auto& [code, alignment] : cases) {
        test_editor subject("<p>[a</p><blockquote>b</blockquote><p>c]</p>");
        EXPECT_TRUE(execute(subject, code));
        // Path {1} is the blockquote, the middle one of the three selected blocks, so the
        // alignment must reach blocks between the ends of the selection.
        EXPECT_EQ(subject.at({1}).horizontal_alignment(), alignment);
        subject.history()->undo();
        EXPECT_EQ(subject.at({1}).horizontal_alignment(), css::alignment::left);
    }
}

TEST(executor, pastes_text_as_text_or_as_markup_and_copies_markup_as_text) {
    test_editor subject("<p>a|</p>");
    view::clipboard::empty();
    view::clipboard::put_text(L"<i>x</i>");
    EXPECT_TRUE(execute(subject, command::paste_text));
    EXPECT_EQ(subject.html(), "<p>a&lt;i&gt;x&lt;/i&gt;</p>");
    // The same clipboard text goes in a second time, now parsed as markup, so "x" arrives in
    // italics beside the escaped copy.
    EXPECT_TRUE(execute(subject, command::paste_source));
    EXPECT_EQ(subject.html(), "<p>a&lt;i&gt;x&lt;/i&gt;<i>x</i></p>");

    // The paragraph's text starts with "a<i>", so offsets 1 to 4 cover the three characters "<i>".
    // Copied as source, they come out escaped.
    select_between(subject, {&subject.at({0}), 1}, {&subject.at({0}), 4});
    EXPECT_TRUE(execute(subject, command::copy_source));
    EXPECT_EQ(view::clipboard::get_text(), L"&lt;i&gt;");
}

TEST(executor, changes_nothing_in_a_read_only_editor) {
    const char* html = "<p>[a</p><table><tr><td>b</td><td>c]</td></tr></table>";
    test_editor subject(html);
    subject.read_only = true;
    // Taken from the loaded document, not from `html`, which still holds the selection marks.
    const std::string before = subject.html();
    for (int code = 256; code < 1802; ++code) {
        // Copying, selecting and finding do not edit the document, so they need not be refused.
        if (code == int(command::copy) || code == int(command::copy_source) || code == int(command::select_all) ||
            code == int(command::find))
            continue;
        EXPECT_FALSE(execute(subject, command(code), {.html = "x", .text = L"x"})) << code;
    }
    // The fixed seed gives the same keys in every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int step = 0; step < 2000; ++step) {
        const int modifiers = static_cast<int>(random() % 8);
        // The key codes stop at 0x6F, just below F1, and the characters on the next line cover
        // ASCII.
        on_key(subject, view::key_code::down, static_cast<int>(random() % 0x70), modifiers);
        on_key(subject, view::key_code::character, static_cast<int>(random() % 0x80), modifiers);
    }
    on_key(subject, view::key_code::composition, 0, 0, L"x");
    on_key(subject, view::key_code::composition_result, 0, 0, L"x");
    EXPECT_EQ(subject.html(), before);
    EXPECT_FALSE(subject.history()->can_undo());
}

TEST(text_search, finds_each_match_once_and_selects_it) {
    // A failed partial match must not skip text: in "aaab" the search for "aab" fails at the third
    // "a" and has to start again from the second. A match split between two paragraphs does not
    // count, nor does an empty search text, and in both cases the caret stays where it was.
    const struct {
        const char* html;
        const wchar_t* text;
        bool match_case;
        const char* found;
    } cases[] = {
        {"<p>|aab</p>", L"ab", true, "<p>a[ab]</p>"},
        {"<p>|xab</p>", L"ab", true, "<p>x[ab]</p>"},
        {"<p>|aaab</p>", L"aab", true, "<p>a[aab]</p>"},
        {"<p>|Ab</p>", L"aB", false, "<p>[Ab]</p>"},
        {"<p>|Ab</p>", L"aB", true, "<p>|Ab</p>"},
        {"<p>a|b</p><p>ab</p>", L"ab", true, "<p>ab</p><p>[ab]</p>"},
        {"<p>|a</p><p>b</p>", L"ab", true, "<p>|a</p><p>b</p>"},
        {"<p>|ab</p>", L"", true, "<p>|ab</p>"},
    };
    for (const auto& [html, text, match_case, found] : cases) {
        test_editor subject(html);
        execute(subject, command::find, {.value = match_case ? richtext::match_case : 0, .text = text});
        EXPECT_EQ(subject.marked(), found) << html;
    }
}

/// An editor that knows some words to be wrong.
class checked_editor : public test_editor {
public:
    using test_editor::test_editor;

    // True means that the word is right. The view is copied into a string because the set looks up
    // its own key type.
    bool check_word(std::wstring_view word) override { return !wrong.contains(std::wstring(word)); }

    // Empty until a test fills it, and until then every word passes.
    std::set<std::wstring> wrong;
};

TEST(text_search, checks_word_after_word) {
    checked_editor subject("<p>|ok bad fine worse</p>");
    subject.wrong = {L"bad", L"worse"};
    EXPECT_TRUE(check_words(subject, true));
    EXPECT_FALSE(execute(subject, command::check_words));
    EXPECT_EQ(subject.marked(), "<p>ok [bad] fine worse</p>");
    // False means that a wrong word was found and selected. Each call goes on after that
    // selection, and true comes once no wrong word is left.
    EXPECT_FALSE(execute(subject, command::check_words));
    EXPECT_EQ(subject.marked(), "<p>ok bad fine [worse]</p>");
    EXPECT_TRUE(execute(subject, command::check_words));
    EXPECT_EQ(subject.marked(), "<p>ok bad fine wors|e</p>");

    // A selected range limits the check: the wrong words on both sides of it are not reported, and
    // the selection stays.
    checked_editor limited("<p>bad [ok fine] worse</p>");
    limited.wrong = {L"bad", L"worse"};
    EXPECT_TRUE(execute(limited, command::check_words));
    EXPECT_EQ(limited.marked(), "<p>bad [ok fine] worse</p>");
}

} // namespace
} // namespace test
