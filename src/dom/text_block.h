#pragma once

#include "dom/element.h"
#include "dom/text/text_run.h"

namespace dom {

struct bookmark_range;

/// An element that holds text, in which each child stands as a `placeholder`, and lays it out in lines. One whose
/// display is inline has no lines of its own: its nearest ancestor that is not inline flows its text.
class text_block : public element {
public:
    using element::element;

    // The fields are in this order to leave no gap in the record: the flags first, in the tail of the element's.
    bool has_rtl_runs = false;
    bool has_box_runs = false;

private:
    bool flowed_beside_floats_ = false;

public:
    int line_height = 0;  ///< Of one line in the block's own font; `cached_baseline` is that line's baseline.
    int tallest_line = 0; ///< The greatest height among `lines`.
    run_list runs;        ///< In logical order when built, in visual order within each line after layout.
    line_list lines;      ///< From the top down, each below the one before.

    /// Of an inline element: the first and the last of its flow's runs that lie in it.
    gfx::span flowed_runs;

private:
    unsigned flow_revision_ = 0;
    optional_pixels flowed_width_; ///< At which the lines were laid out, if they were.

public:
    /// The text as it was written, while a `content` text or a `text-transform` is in force; null otherwise, as for
    /// most blocks, which keep no room for it.
    std::unique_ptr<std::wstring> untransformed_text;

    /// Comes before every change of the text or the children. It drops the runs that index them, here and in the text
    /// blocks around, and puts back the untransformed text; the next resolution of the style transforms it again.
    void begin_edit();

    void drop_lines() {
        runs.clear();
        lines.clear();
        flowed_width_.reset();
        ++flow_revision_;
    }

    /// Changes whenever the runs and the lines do.
    unsigned flow_revision() const { return flow_revision_; }

    /// The block whose lines hold this one's text: itself, unless it is inline.
    text_block& flow_block();

    /// Makes the element a P or a DIV.
    void set_paragraph(bool paragraph) { tag = paragraph ? html::tag::p : html::tag::div; }

    // Content.
    dom::content_kind content_kind() const override { return content_kind::text_flow; }
    text_block* as_text_block() final { return this; }
    tool::handle<element> clone() override;
    int child_list_append(element& child) override;
    int child_list_insert(element& child, int position) override;
    bool child_list_remove(element& child) override;
    void remove_child_at(int index) override;
    void adopt_children_at(view::view& view, element& other, int index, bool replace) override;
    void adopt_children_after(view::view& view, element& other, const element& child) override;
    int append_text_run(std::wstring_view units) override;
    int insert_char(wchar_t unit, int position) override;
    int last_position() const override { return static_cast<int>(text().size()) - 1; }
    element* child_at_position(int offset) const override;
    int index_of_child(const element& child) const override;
    wchar_t char_at(int offset) const override { return offset >= 0 && offset <= last_position() ? text()[offset] : 0; }
    bool is_char_position(int offset) const override {
        return offset >= 0 && offset <= last_position() && !is_placeholder(text()[offset]);
    }
    bool is_caret_stop(int offset) const override { return is_char_position(offset) || offset == last_position() + 1; }

    /// The number of placeholders before a text position, which is the index of the child at or after it.
    int children_before(int position) const;

    // Styles.
    css::display display() override;
    bool establishes_float_context() override;
    void drop_style(bool deep) override;
    void reset_style_deep() override;
    void reset_intrinsic_sizes() override;

    // Edits that take content from another text element.
    bool append_text(std::wstring_view text) override;
    void swap_content(view::view& view, element& other) override;
    void adopt_children(view::view& view, element& other, bool at_end) override;
    int move_children_from(int index, element& source, int from, int to) override;

    /// Moves the content from `index` on into a new block like this one, which follows it in its parent.
    tool::handle<text_block> split_at(int index);

    // Layout.
    void on_style_changed(view::view& view, const dom::style& old_style, const dom::style& new_style) override;
    void layout(view::view& view) override;
    void layout_if_width_changed(view::view& view) override;
    void layout_height(view::view& view, int height) override;
    void measure_intrinsic(view::view& view) override;
    int max_intrinsic_width(view::view& view) override;
    int declared_min_width(view::view& view) override;
    bool needs_measure() override;
    gfx::span x_range(view::view& view) override;
    int outer_height(view::view& view) override;
    int baseline(view::view& view) override;
    int baseline_shift(view::view& view) override;
    int line_baseline(view::view& view) override;
    int line_outer_height(view::view& view) override;
    bool find_page_break(view::view& view, int offset, gfx::span page, gfx::span& cut, int max_height) override;

    // Painting.
    void draw(gfx::graphics& surface, view::view& view, gfx::point origin) override;
    void draw_content(gfx::graphics& surface, view::view& view, gfx::point origin) override;
    void draw_outline(gfx::graphics& surface, view::view& view, gfx::point origin,
                      bool around_content = false) override;

    // Boxes, positions and hit tests, from the runs.
    gfx::rect content_box_in_document() override;
    element* hit_test(view::view& view, gfx::point point) override;
    bool step_forward(bookmark& place) override;
    bool step_back(bookmark& place) override;
    bool to_first_position(bookmark& place) override;
    bool to_last_position(bookmark& place) override;
    bookmark find_positioned_at(view::view& view, gfx::point point) override;
    gfx::rect caret_rect(view::view& view, const bookmark& place) override;
    gfx::rect line_rect_at(const bookmark& place) override;

    /// The box around all of an inline element's runs, or a block's own, where the flow block's position counts from.
    gfx::rect runs_bounds();

    /// The run at a position, from its left end to its right end; nothing without runs.
    std::optional<bookmark_range> run_range_at(int offset);
    bool is_rtl_char(int offset);
    bool is_rtl_caret_stop(int offset) { return is_rtl_char(offset) || offset == last_position() + 1; }

protected:
    /// For `clone`: the copy has no content and no layout.
    text_block(const text_block& source) : element(source) { cached_baseline = 0; }

private:
    /// A stretch of text with the children that its placeholders stand for.
    struct fragment {
        std::wstring units;
        element_list children;
    };

    std::span<const int> placeholder_positions() const;

    /// Forgets the runs and measures here and in the text blocks around.
    void reset_flows();
    fragment take_fragment(int from, int to);

    /// The children of `other` become the `index`th child and those after it: in the text right behind `after` where
    /// that is given, else right before the child that stands at `index` now.
    void adopt_children_at_position(view::view& view, element& other, int index, const element* after,
                                    element* replaced);

    /// Answers the position after it.
    int insert_fragment(int position, const fragment& content);
    void adopt_fragment(view::view& view, int position, const fragment& content);

    void update_font_metrics(view::view& view);
    bool lay_out_lines(view::view& view);
    bool meets_outer_floats();
    gfx::rect bounds_in_flow(text_block& flow);

    // Where each child stands in the text, as found at one revision of it. A block without children keeps no storage.
    mutable tool::int_array placeholder_positions_;
    mutable unsigned indexed_revision_ = 0;
};

/// How far `position: relative` moves the text of `inner` within its flow block: its offset and those of the inline
/// elements around it. The `position` of an element in a flow takes in that of its parent.
gfx::point inline_offset(element* inner, const element& flow);

/// Where the own coordinates of an inline element start among the runs of its flow block.
gfx::point text_origin(element& inner, const element& flow);

/// A container of a table that has no children gets an empty line, which gives it a height and a first line.
void give_a_line(element& container);

} // namespace dom
