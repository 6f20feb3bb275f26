#pragma once

#include "dom/text/line_room.h"
#include "dom/text/run_building.h"
#include "dom/text_block.h"

#include <span>

namespace dom {

/// One layout of a text block: sizes its inline-level children, breaks its runs into lines around the floats, and
/// places both. It works on runs of its own, since laying out a child may make the block drop those that it holds.
class line_layout {
public:
    /// The runs are in logical order.
    line_layout(view::view& view, text_block& block, run_list runs);

    run_list runs;
    line_list lines;

    /// Answers the height of all lines.
    int lay_out();

private:
    /// The rows that runs need around the baseline, and the height of those that are aligned with the line as a whole.
    struct extent {
        int ascent = 0;
        int descent = 0;
        int aligned_height = 0;

        int height() const { return ascent + descent; }
        void include(const extent& other);
    };

    /// How far the filling of a line has come.
    struct cursor {
        gfx::span room;
        int width = 0;
        extent rows;
        bool has_content = false; ///< Something other than blanks and floats.
    };

    void prepare_inline_elements(element& holder);
    void prepare_runs();
    void prepare_child(text_run& run);
    void lay_out_box(text_run& run);
    extent inline_text_extent(element& text) const;
    int edges_up_to(element& text, const element& neighbour, side which) const;

    std::optional<int> fill_line(int first);
    void follow_clearance(int index, cursor& line);
    void place_float(int index, cursor& line);

    void finish_line(int first, int last);
    void trim_trailing_space(text_run& run);
    void measure_line(line_box& line, std::span<const text_run> content) const;
    int align(line_box& line, std::span<text_run> content, gfx::span room) const;
    void place_runs(const line_box& line, std::span<text_run> content, int x);
    void place_box(element& box, const line_box& line, int x);

    void place_inline_elements();
    void place_positioned_children();

    view::view& view_;
    text_block& block_;
    const style_handle style_;
    const element_list held_;
    const line_room room_;
    const extent own_extent_;
    const bool collapses_blanks_;
    const bool has_boxes_;
    const bool has_positioned_;

    std::vector<extent> extents_; ///< By logical order.
    std::vector<tool::handle<text_block>> inline_elements_;
    gfx::size marker_; ///< What the line being made leaves to a list marker or an indent.
    css::clear_side clearance_;
    int y_ = 0;
    int last_placed_float_ = -1;
    wrap_test wraps_;
    const element* clearance_from_ = nullptr; ///< The element whose `clear` was followed last.
};

} // namespace dom
