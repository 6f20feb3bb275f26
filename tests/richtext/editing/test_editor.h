#pragma once

#include "richtext/document/rich_page.h"
#include "richtext/editing/editor.h"

#include <functional>

namespace test {

/// An editor without a window, 300 by 200 pixels. In the HTML that goes in and comes out, '|' is the caret, and '['
/// and ']' are the ends of a selected range.
class test_editor : public richtext::editor {
public:
    explicit test_editor(std::string_view html = "|", bool with_undo = true);

    void load(std::string_view html);

    /// The body's content, without line breaks and indentation.
    std::string html() const;
    /// The same with the selection, where that stands in text.
    std::string marked() const;
    /// As `rich_page::outline`, which shows empty and anonymous paragraphs too.
    std::string outline() const { return outline_of(*document()); }

    /// The element that these child indexes lead to from the root.
    richtext::element& at(std::initializer_list<int> path) const;
    richtext::table_element& table(int index = 0) const { return *at({index}).as<richtext::table_element>(); }

    /// '\n' is Enter, '\b' Backspace and '\x7F' Delete.
    void type(std::wstring_view keys);
    /// Both answer the number of steps.
    int undo_all();
    int redo_all();
    /// Expects that undoing everything gives the document as it was loaded, and redoing it the present one, twice.
    void expect_reversible();
    /// The same, as what differs first; empty when both hold.
    std::string reversal_fault();

    tool::handle<gfx::bitmap> picture();

    bool is_editable() const override { return editor::is_editable() && !read_only; }
    bool allows_clipboard_images() const override { return takes_images; }
    void invalidate(const gfx::rect& area) override { invalid |= area; }
    void set_timer(int, unsigned milliseconds) override { timer_interval = milliseconds; }
    void set_cursor(css::cursor shown) override { cursor = shown; }
    void scroll_changed(gfx::point, gfx::size) override {}
    void modified_changed(bool modified) override;

    bool read_only = false;
    bool takes_images = false;
    std::function<void(bool)> on_modified;

    gfx::rect invalid;
    unsigned timer_interval = 0;
    css::cursor cursor = css::cursor::unset;

private:
    std::string state() const { return outline() + '\n' + html(); }

    std::string loaded_;
};

/// HTML with a selection, what is done to it, and the result with its selection.
struct edit_case {
    const char* before;
    std::function<void(test_editor&)> edit;
    const char* after;
};

/// Also expects that each edit is reversible.
void expect_edits(std::initializer_list<edit_case> cases);

} // namespace test
