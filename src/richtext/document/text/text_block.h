#pragma once

#include "richtext/document/bookmark.h"
#include "richtext/document/text/text_run.h"

#include <string>
#include <string_view>

namespace richtext {

/// One paragraph: its characters, each with a format word. The tag only chooses the style and the list marker.
/// Offsets beyond either end of the text count as that end.
class text_block final : public element {
public:
    static constexpr element_kind class_kind = element_kind::text_block;

    explicit text_block(richtext::tag id = tag::text) : element(id) {}
    ~text_block() override;

    element_kind kind() const override { return class_kind; }
    void set_tag(richtext::tag id);

    /// An embedded object reads as `object_char`.
    std::wstring_view text() const { return text_; }
    int length() const { return static_cast<int>(text_.size()); }

    int last_index() const override { return length() - 1; }
    bool is_empty() const override { return text_.empty(); }
    bool has_char_at(int offset) const override { return offset >= 0 && offset < length(); }
    wchar_t char_at(int offset) const override;
    format_word format_at(int offset) const override;
    element* element_at(int offset) const override;
    /// Every offset from 0 to the length, except between the halves of a surrogate pair.
    bool is_caret_stop(int offset) const override;
    bool step_forward(bookmark& position) override;
    bool step_backward(bookmark& position) override;

    // Editing. Every change requests a new layout.

    /// Inserts text, never an object, and answers the offset after it.
    int insert_text(int offset, std::wstring_view text, format_word format = {});
    int insert_char(int offset, wchar_t unit, format_word format = {}) {
        return insert_text(offset, {&unit, 1}, format);
    }
    /// Registers `object` with the document, which the block has to be attached to, and inserts its character.
    int insert_object(int offset, tool::handle<inline_object> object, format_word format = {});
    /// Children of a source that is no text block go between the two halves of this block.
    int insert_range(int offset, element& source, int from, int to) override;

    /// These three answer whether anything changed.
    bool set_char(int offset, wchar_t unit);
    bool set_format_a(int offset, int entry);
    bool set_format_b(int offset, int entry);

    /// Removes the characters from `from` up to but not including `to`.
    void remove_chars(int from, int to);
    /// Keeps the characters before `from`, followed by those of `other` from `to` on. `other` may be this block;
    /// another one is left as it is.
    void delete_range(int from, text_block& other, int to);

    /// An empty block of the sort that follows this one: the same tag and attributes, but P for TEXT outside PRE.
    tool::handle<text_block> make_successor() const;
    /// Moves the characters from `offset` on into a successor, which it puts after this block and answers.
    tool::handle<text_block> split_at(int offset);

    // Layout, painting and hit testing

    /// That of the nearest container.
    css::alignment horizontal_alignment() const override;
    /// The number that the marker of a list item shows. The parent's layout counts it.
    void set_item_number(int number) { item_number_ = number; }
    /// Empty until the block is measured.
    const std::vector<text_run>& runs() const { return runs_; }
    void reset_layout(bool deep) override;

    void paint(gfx::graphics& surface, paint_context& context, gfx::point origin) override;
    gfx::rect caret_rect(int offset) const override;
    /// The box of a character, in the block's coordinates.
    gfx::rect char_rect(int offset) const;
    void draw_caret(gfx::graphics& surface, const gfx::rect& area, int offset) const override;
    gfx::rect line_rect(int offset) const override;
    /// Where a line wraps without a blank, its end is the same offset as the next line's start, and the caret may
    /// stand at either. These answer whether the offset is such a place, and the caret's rectangle and line when it
    /// stands at the end of the line before; elsewhere the offset's own.
    bool is_line_seam(int offset) const;
    gfx::rect line_end_caret_rect(int offset) const;
    gfx::rect line_end_line_rect(int offset) const;
    /// A point right of a line's end goes to that end: before the blank after which the line breaks, or else to the
    /// end of that line, which the flag marks.
    position_hit position_at_point(gfx::point point) override;
    element* element_at_point(gfx::point point) override;

private:
    static constexpr int caret_width = 2;

    intrinsic_widths measure(gfx::graphics& surface) override;
    void layout_content(gfx::graphics& surface, int width) override;
    void copy_contents(const element& source) override;
    void on_detached() override;

    int clamped(int offset) const { return std::clamp(offset, 0, length()); }
    bool set_format_field(int offset, int format_word::*field, int entry);
    void adopt_object(inline_object& object, int offset);
    void release_objects();
    text_run measure_run(gfx::graphics& surface, richtext::document& owner, int start);
    /// Where lines don't wrap, a tab reaches to the next stop; elsewhere it is a blank.
    bool has_tab_stops() const { return computed_style().white_space == css::white_space::pre; }
    /// The run that holds the offset, else the last one. There have to be runs.
    const text_run& run_at(int offset) const;
    gfx::rect char_rect_in(const text_run& run, int offset) const;
    gfx::rect caret_rect_in(const text_run& run, int offset) const;
    /// The position for a point past the run's last character.
    position_hit position_past(const text_run& run);
    std::wstring_view text_of(const text_run& run) const { return text().substr(run.start, run.length); }

    std::wstring text_;
    std::vector<format_word> formats_;
    std::vector<text_run> runs_;
    /// The objects that were given this block as their parent.
    std::vector<tool::handle<inline_object>> adopted_;
    int item_number_ = 0;
};

} // namespace richtext
