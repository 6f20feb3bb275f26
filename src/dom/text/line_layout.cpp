/*
 * Breaks a block's runs into lines and gives the runs, boxes and inline elements their places.
 * Sizes that do not depend on the breaks are prepared first; then `fill_line` finds where a line
 * ends and `finish_line` orders, aligns and places its runs, both working downwards from `y_`.
 * Floats narrow the room of a line through `room_`, and can force a line to be filled again
 * further down. Inline elements and positioned children come last, because their places follow
 * from the finished lines.
 */
#include "dom/text/line_layout.h"

#include "dom/child_walks.h"
#include "dom/text/line_arrangement.h"
#include "dom/text/run_building.h"
#include "dom/text/segments.h"
#include "gfx/graphics.h"

namespace dom {
namespace {

/// A line is justified only while it fills all but one such part of its room.
constexpr int justification_parts = 4;

// These alignments refer to the height of the line and not to its baseline, so such content must
// not move the baseline.
bool aligns_with_line(css::alignment alignment) {
    using enum css::alignment;
    return alignment == top || alignment == middle || alignment == bottom;
}

int margin_box_width(const element& box) {
    return box.size.width + box.outer_edges().horizontal();
}

} // namespace

void line_layout::extent::include(const extent& other) {
    ascent = std::max(ascent, other.ascent);
    descent = std::max(descent, other.descent);
    aligned_height = std::max(aligned_height, other.aligned_height);
}

// Each run's `order` must equal its index in the list passed in. Extents are stored by index at
// first, but are looked up by `order` once a line may have been reordered.
line_layout::line_layout(view::view& view, text_block& block, run_list logical_runs)
    : runs(std::move(logical_runs)), view_(view), block_(block), style_(&block.computed_style(view)),
      held_(elements_of(runs, block)),
      room_(block), own_extent_{block.cached_baseline, block.line_height - block.cached_baseline, 0},
      collapses_blanks_(!block.preserves_white_space()),
      has_boxes_(std::ranges::any_of(runs, [](const text_run& run) { return run.kind == run_kind::box; })),
      has_positioned_(std::ranges::any_of(runs, [](const text_run& run) { return run.kind == run_kind::positioned; })),
      extents_(runs.size()), clearance_(css::or_default(style_->clear_side)), wraps_(view, block) {}

int line_layout::lay_out() {
    prepare_inline_elements(block_);
    prepare_runs();

    marker_ = block_.inside_marker_size(view_);
    // When `fill_line` answers nothing, `y_` has moved and the same runs are tried again. The
    // marker takes up room until the first line is finished, so it survives such a retry.
    for (int first = 0; first < std::ssize(runs);) {
        if (const std::optional<int> last = fill_line(first)) {
            finish_line(first, *last);
            first = *last + 1;
            marker_ = {};
        }
    }

    place_inline_elements();
    place_positioned_children();
    return y_;
}

// ---- Sizes that do not depend on where the lines break ----

/// Until the lines are known an inline element covers the block, so that the percentages and the floats of its
/// children refer to that.
void line_layout::prepare_inline_elements(element& holder) {
    for_each_child(holder, [&](element& child) {
        if (child.is_collapsed_in(view_) || !child.is_inline())
            return;
        text_block& text = *child.as_text_block();
        text.compute_box_edges(view_, block_.size);
        text.layout(view_);
        text.position = {};
        text.size = block_.size;
        // An empty span is how `place_inline_elements` recognises the first run of an element, so
        // what an earlier layout left here has to go.
        text.flowed_runs = {};
        inline_elements_.emplace_back(&text);
        prepare_inline_elements(text);
    });
}

void line_layout::prepare_runs() {
    const int count = static_cast<int>(runs.size());
    extent text_extent;
    for (int i = 0; i < count; ++i) {
        text_run& run = runs[i];
        if (!run.is_text()) {
            prepare_child(run);
        } else if (run.element == &block_) {
            extents_[i] = own_extent_;
        } else {
            const element& previous = i > 0 ? *runs[i - 1].element : block_;
            const element& next = i + 1 < count ? *runs[i + 1].element : block_;
            // Successive runs of one element share the extent, so it is measured only when the
            // element changes. At index 0 the block stands in as the neighbour, which forces the
            // first measurement.
            if (&previous != run.element)
                text_extent = inline_text_extent(*run.element);
            // A run that opens with a blank adds no height of its own to the line.
            extents_[i] = run.text().starts_with(L' ') ? extent() : text_extent;
            run.lead = edges_up_to(*run.element, previous, side::left);
            run.trail = edges_up_to(*run.element, next, side::right);
        }
    }
}

void line_layout::prepare_child(text_run& run) {
    element& child = *run.element;
    child.used_width(view_, block_.size);
    run.natural_width = 0;
    if (run.kind == run_kind::positioned)
        return;

    // Without width there are no sides to float to.
    if (run.kind == run_kind::popup || (run.kind == run_kind::floating && block_.size.width > 0)) {
        child.layout_if_width_changed(view_);
        child.relayout_and_place_window(view_, child.height_in_container(view_));
        return;
    }

    child.size.width = child.width_in_container(view_);
    if (takes_line_share(view_, run)) {
        // It is laid out once only, when its line has given it its width.
        run.natural_width = margin_box_width(child);
        return;
    }
    // Where the content has changed, only a layout tells the width that it asks for at present.
    child.layout_if_width_changed(view_);
    child.size.width = child.width_in_container(view_);
    lay_out_box(run);
}

void line_layout::lay_out_box(text_run& run) {
    element& box = *run.element;
    box.layout_if_width_changed(view_);
    box.size.height = box.height_in_container(view_);
    run.width = run.natural_width = margin_box_width(box);

    const int height = box.outer_height(view_);
    if (aligns_with_line(box.computed_style(view_).vertical_align)) {
        // The box claims only the block's own ascent and descent, and states its real height
        // apart. `measure_line` can then make the line taller without taking the box for text that
        // sits on the baseline.
        extents_[run.order] = {own_extent_.ascent, own_extent_.descent, height};
    } else {
        const int ascent = box.baseline(view_) - box.baseline_shift(view_);
        extents_[run.order] = {ascent, height - ascent, 0};
    }
}

line_layout::extent line_layout::inline_text_extent(element& text) const {
    const edges around = text.outer_edges();
    // With a baseline of 12, a top edge of 3 and no shift the ascent is 15. If the outer height is
    // 16 and the vertical edges sum to 6, the descent is 22 - 15 = 7.
    const int ascent = text.baseline(view_) + around.top - text.baseline_shift(view_);
    const bool is_aligned = aligns_with_line(text.computed_style(view_).vertical_align);
    return {ascent, text.outer_height(view_) + around.vertical() - ascent,
            is_aligned ? text.height_in_container(view_) + around.vertical() : 0};
}

/// One side's edges of the inline elements that hold `text` and not its neighbour.
int line_layout::edges_up_to(element& text, const element& neighbour, side which) const {
    int sum = 0;
    // The climb ends at the first element that also holds the neighbour. For a text in two nested
    // elements after plain text of the block, both left edges count; between two runs of the same
    // element, none does.
    for (element* node = &text; node && node != &block_ && !neighbour.is_descendant_of(node, true); node = node->parent)
        sum += node->outer_edges()[which];
    return sum;
}

// ---- Breaking ----

/// Answers the line's last run, or nothing when the line was moved down past a float and must be filled anew.
std::optional<int> line_layout::fill_line(int first) {
    y_ = room_.below_floats(y_, clearance_);
    cursor line;
    line.room = room_.free_span(y_, block_.line_height);
    line.width = marker_.width;

    std::optional<int> break_point;
    bool at_line_start = collapses_blanks_;
    for (int i = first; i < std::ssize(runs); ++i) {
        text_run& run = runs[i];
        const std::wstring_view text = run.text();
        at_line_start = at_line_start && run.opens_with_blank();
        // Set anew in each pass, because a run carried over from the line before may now open a
        // line and collapse.
        run.width = at_line_start ? 0 : run.natural_width;
        follow_clearance(i, line);

        if (text.starts_with(L'\r'))
            return i;
        if (run.kind == run_kind::positioned || run.kind == run_kind::popup)
            continue;
        if (run.kind == run_kind::floating && block_.size.width > 0) {
            place_float(i, line);
        } else {
            // Blanks that collapse at the start of a line take no room: they neither overflow nor end the line.
            if (!at_line_start && line.width + run.advance() > line.room.length()) {
                // A blank that ends a line is trimmed, so it never pushes the words before it down.
                if (collapses_blanks_ && text.starts_with(L' ') && wraps_(run))
                    return i;
                if (break_point)
                    return break_point;
                // Nothing before this run allows a break, and floats narrow the room, so the line
                // looks for a gap further down. If the room is already the whole width, moving
                // would not help, and the run stays and overflows.
                if (line.room != room_.whole()) {
                    y_ = room_.next_gap(y_, std::max(line.rows.height(), block_.line_height), run.advance());
                    return std::nullopt;
                }
            }
            line.width += run.advance();
            line.rows.include(extents_[i]);
            line.has_content = line.has_content || !text.starts_with(L' ');
        }
        // Collapsed blanks at the start offer no break, or a line could end with nothing in it.
        if (!at_line_start && (!run.is_text() || allows_break_after(text)) && wraps_(run))
            break_point = i;
    }
    return static_cast<int>(runs.size()) - 1;
}

/// The `clear` of each element that is met holds from there on.
void line_layout::follow_clearance(int index, cursor& line) {
    element& met = *runs[index].element;
    // An element's `clear` is the same for each of its runs.
    if (&met == &block_ || std::exchange(clearance_from_, &met) == &met)
        return;
    const css::clear_side sides = css::or_default(met.computed_style(view_).clear_side);
    // `y_` moves only when the sides change. The new value is kept even if it clears nothing, and
    // `fill_line` applies it again at the start of the next line.
    if (std::exchange(clearance_, sides) != sides) {
        y_ = room_.below_floats(y_, sides);
        line.room = room_.free_span(y_, block_.line_height);
    }
}

void line_layout::place_float(int index, cursor& line) {
    // A line can be filled twice, and runs past the chosen break are met again on the next line. A
    // float that already has its place must not take up room a second time.
    if (index <= last_placed_float_)
        return;
    last_placed_float_ = index;
    // Behind content, the float goes below the rows so far: at `y_` 40 with rows 18 high, it
    // starts from 58. Otherwise it stands beside the line, whose room must then be read again.
    room_.place_float(view_, line.has_content ? y_ + line.rows.height() : y_, *runs[index].element);
    if (!line.has_content)
        line.room = room_.free_span(y_, block_.line_height);
}

// ---- Finishing a line ----

void line_layout::finish_line(int first, int last) {
    // The order of steps matters. The trailing blank is trimmed while the last run is still the
    // logical last one, and the line is measured before its room is read, since a taller line can
    // meet more floats. Reordering moves runs only within this span, so `first_run` and `last_run`
    // stay valid.
    const std::span<text_run> content(runs.begin() + first, runs.begin() + last + 1);
    trim_trailing_space(content.back());
    line_box line{.y = y_, .first_run = first, .last_run = last};
    measure_line(line, content);
    const gfx::span room = room_.free_span(y_, line.height);

    if (content.size() > 1 && (style_->is_rtl() || block_.has_rtl_runs))
        reorder_line(content, style_->is_rtl());

    int x = room.empty() ? 0 : room.first + marker_.width;
    const auto is_shared = [&](const text_run& run) { return takes_line_share(view_, run); };
    // Sharing boxes use up the free room, so the line is not aligned. Only now do they get a width
    // and a layout, which changes their extents and calls for a second measurement.
    if (has_boxes_ && std::ranges::any_of(content, is_shared)) {
        distribute_line_shares(view_, content, room.length() - line.width, block_.size.width);
        for (text_run& run : content) {
            if (is_shared(run))
                lay_out_box(run);
        }
        measure_line(line, content);
    } else if (!room.empty()) {
        x = align(line, content, room);
    }

    place_runs(line, content, x);
    y_ += line.height;
    lines.push_back(line);
}

void line_layout::trim_trailing_space(text_run& run) {
    // A blank that collapsed at the start of the line already has width 0, and the lower bound
    // keeps it there.
    if (run.text().ends_with(L' '))
        run.width = std::max(run.width - element_measure_graphics(view_, *run.element).text_width(L" "), 0);
}

void line_layout::measure_line(line_box& line, std::span<const text_run> content) const {
    extent rows{.aligned_height = marker_.height};
    line.width = 0;
    for (const text_run& run : content) {
        rows.include(extents_[run.order]);
        line.width += run.advance();
    }
    line.height = std::max(rows.height(), rows.aligned_height);
    // Height beyond the rows is split evenly above and below. Rows 20 high with an ascent of 15,
    // beside an aligned box of 50, put the baseline at 15 + 30 / 2 = 30.
    line.baseline = rows.ascent + (line.height - rows.height()) / 2;
}

/// Answers where the line starts.
int line_layout::align(line_box& line, std::span<text_run> content, gfx::span room) const {
    const int at_left = room.first + marker_.width;
    const int at_right = room.last - line.width + 1;
    const int at_start = style_->is_rtl() ? at_right : at_left;
    switch (style_->text_align) {
    case css::alignment::left: return at_left;
    case css::alignment::center: return room.first + (room.last - line.width - room.first) / 2;
    case css::alignment::right: return at_right;
    case css::alignment::justify: break;
    default: return at_start;
    }

    // The last line of the block is not stretched.
    if (line.last_run + 1 == std::ssize(runs))
        return at_start;
    const int slack = at_right - at_left;
    // In a room of 100 pixels a slack of 20 is spread over the blanks, while one of 30 is not
    // below 25 and leaves the line at its start side. A line without gaps hands its slack back and
    // ends up there too.
    const int left_over =
        slack > 0 && slack < room.length() / justification_parts ? justify_line(content, slack) : slack;
    line.width += slack - left_over;
    return left_over > 0 ? at_start : at_left;
}

void line_layout::place_runs(const line_box& line, std::span<text_run> content, int x) {
    for (text_run& run : content) {
        run.x = x + run.lead;
        x += run.advance();
        if (run.kind == run_kind::box)
            place_box(*run.element, line, run.x);
    }
}

void line_layout::place_box(element& box, const line_box& line, int x) {
    const style_handle computed = &box.computed_style(view_);
    const edges around = box.outer_edges();
    const int free = line.height - box.size.height - around.vertical();
    int drop = 0;
    switch (computed->vertical_align) {
    case css::alignment::top: break;
    case css::alignment::middle: drop = free / 2; break;
    case css::alignment::bottom: drop = free; break;
    default: drop = line.baseline + box.baseline_shift(view_) - box.baseline(view_);
    }
    box.position = gfx::point{x, line.y + drop} + around.top_left();

    if (computed->total_share_weight() != 0)
        box.place_vertically(view_, line.height, true, line.y);
    else
        box.relayout_and_place_window(view_, box.size.height);
    box.position += inline_offset(box.parent, block_);
}

// ---- What follows from the lines ----

/// An inline element's box starts at its first run. Over several lines it starts at the block's left edge instead.
void line_layout::place_inline_elements() {
    if (inline_elements_.empty())
        return;

    for (const line_box& line : lines) {
        for (int i = line.first_run; i <= line.last_run; ++i) {
            const text_run& run = runs[i];
            for (element* node = run.holder(); node && node != &block_ && node->is_text_block(); node = node->parent) {
                text_block& text = *node->as_text_block();
                if (text.flowed_runs.empty()) {
                    text.flowed_runs.first = i;
                    text.position = {run.x, line.y};
                    text.size = {};
                } else if (text.flowed_runs.last < line.first_run) {
                    // On reaching a second line the box is stretched to the left edge while its
                    // right edge stays: x 120 and width 80 become x 0 and width 200. On later
                    // lines x is already 0 and nothing is added.
                    text.size.width += std::exchange(text.position.x, 0);
                }
                text.flowed_runs.last = i;
                text.size = {std::max(text.size.width, run.columns().last - text.position.x),
                             line.y + line.height - text.position.y};
            }
        }
    }

    for (const tool::handle<text_block>& text : inline_elements_) {
        // An element without runs keeps the block's width from the preparation and spans the
        // height of all lines.
        if (text->flowed_runs.empty())
            text->size.height = y_;
        text->position += inline_offset(text->parent, block_);
    }
}

void line_layout::place_positioned_children() {
    if (!has_positioned_)
        return;
    for (const line_box& line : lines) {
        for (int i = line.first_run; i <= line.last_run; ++i) {
            element& child = *runs[i].element;
            // The child is handed the spot where its run stands in the text, at the top of that
            // line.
            if (runs[i].kind == run_kind::positioned && child.parent)
                child.place_positioned_at(view_, gfx::point{runs[i].x, line.y} + child.outer_edges().top_left());
        }
    }
}

} // namespace dom
