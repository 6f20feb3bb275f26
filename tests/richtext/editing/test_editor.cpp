/*
 * Runs an editor on short HTML strings and gives its document back as such strings. Loading swaps
 * the signs '|', '[' and ']' for the selection markers and reading swaps them back, so one
 * notation serves both ways. Each load also records the document's state, against which undoing is
 * measured later.
 */
#include "test_editor.h"

#include "gfx/pictures.h"
#include "richtext/document/html/markers.h"
#include "richtext/editing/deletion.h"
#include "richtext/editing/loading.h"
#include "richtext/editing/typing.h"

namespace test {

using namespace richtext;

namespace {

const std::string start_marker(start_selection_marker), end_marker(end_selection_marker);
// A caret is both markers side by side. It must come first: marked() goes through the same table,
// and with "[" ahead of it a caret would come out as "[]".
const std::pair<std::string, std::string> signs[] = {
    {"|", start_marker + end_marker}, {"[", start_marker}, {"]", end_marker}};

// A second sign of the same kind stays in the document as text.
void replace_first(std::string& text, const std::string& from, const std::string& to) {
    if (const std::size_t at = text.find(from); at != text.npos)
        text.replace(at, from.size(), to);
}

} // namespace

test_editor::test_editor(std::string_view html, bool with_undo) : editor(with_undo, "k-drift:richtext") {
    editor::set_view_size({300, 200});
    load(html);
}

void test_editor::load(std::string_view html) {
    std::string page = "<html><body>" + std::string(html) + "</body></html>";
    for (const auto& [sign, marker] : signs)
        replace_first(page, sign, marker);
    load_html_buffer(*this, page, {}, true);
    take_pending_format(selection().start());
    // Taken after loading, so that it holds what the loader made of the HTML and not the HTML as
    // it was given.
    loaded_ = state();
}

// Written from the document alone, without the editor's selection, so that state() stays the same
// when only the caret moves.
std::string test_editor::html() const {
    caret_walker walker;
    walker.walk_document(*document());
    return content_of(write_document(walker, {}));
}

std::string test_editor::marked() const {
    std::string text = content_of(document_html(*this));
    for (const auto& [sign, marker] : signs)
        replace_first(text, marker, sign);
    return text;
}

// {0, 1} leads to the second child of the root's first child; an empty path gives the root itself.
element& test_editor::at(std::initializer_list<int> path) const {
    element* node = root();
    for (const int index : path)
        node = node->children().at(index);
    return *node;
}

// A '\r' has no branch of its own: it reaches insert_char(), which makes a line break within the
// paragraph.
void test_editor::type(std::wstring_view keys) {
    for (const wchar_t key : keys) {
        if (key == L'\n')
            break_paragraph(*this);
        else if (key == L'\b' || key == L'\x7F')
            delete_char(*this, key != L'\b');
        else
            insert_char(*this, key);
    }
}

int test_editor::undo_all() {
    int steps = 0;
    while (history()->undo())
        ++steps;
    return steps;
}

int test_editor::redo_all() {
    int steps = 0;
    while (history()->redo())
        ++steps;
    return steps;
}

std::string test_editor::reversal_fault() {
    const std::string edited = state();
    // The second round undoes what redoing built rather than what the edits built. Without a fault
    // the document ends as edited, and a test can go on from there.
    for (int round = 0; round < 2; ++round) {
        undo_all();
        if (const std::string undone = state(); undone != loaded_)
            return "after undoing:\n" + undone + "\ninstead of\n" + loaded_;
        redo_all();
        if (const std::string redone = state(); redone != edited)
            return "after redoing:\n" + redone + "\ninstead of\n" + edited;
    }
    return {};
}

void test_editor::expect_reversible() {
    EXPECT_EQ(reversal_fault(), "");
}

tool::handle<gfx::bitmap> test_editor::picture() {
    return gfx::testing::painted_on_white(view_size(),
                                          [&](gfx::graphics& surface) { paint(surface, gfx::rect(view_size())); });
}

void test_editor::modified_changed(bool modified) {
    if (on_modified)
        on_modified(modified);
}

void expect_edits(std::initializer_list<edit_case> cases) {
    for (const auto& [before, edit, after] : cases) {
        SCOPED_TRACE(before);
        test_editor subject(before);
        edit(subject);
        // Compared before the check below, which runs through undo and redo and may move the
        // selection.
        EXPECT_EQ(subject.marked(), after);
        subject.expect_reversible();
    }
}

} // namespace test
