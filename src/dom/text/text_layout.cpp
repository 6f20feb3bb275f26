// When a text block builds its runs and lays out its lines, and the measures that it answers from them.

#include "dom/child_walks.h"
#include "dom/layout/float_context.h"
#include "dom/text/line_arrangement.h"
#include "dom/text/line_layout.h"
#include "dom/text/run_building.h"
#include "gfx/graphics.h"
#include "tool/eval/budget.h"
#include "view/view.h"

namespace dom {
namespace {

/// A child's style or behaviour may edit the text while it is being flowed. This many times, the work starts again.
constexpr int max_flow_attempts = 3;

} // namespace

// Adds up the relative offsets from `inner` up to, but without, `flow`. A null `inner` gives zero.
gfx::point inline_offset(element* inner, const element& flow) {
    gfx::point offset;
    for (; inner && inner != &flow; inner = inner->parent)
        offset += inner->relative_offset();
    return offset;
}

gfx::point text_origin(element& inner, const element& flow) {
    // Takes out the offsets of the elements between the two, but not that of `inner` itself, as
    // the sum starts at its parent.
    return &inner == &flow ? gfx::point() : inner.position - inline_offset(inner.parent, flow);
}

text_block& text_block::flow_block() {
    text_block* flow = this;
    // Relies on every inline element having a text block as its parent.
    while (flow->is_inline())
        flow = flow->parent->as_text_block();
    return *flow;
}

bool text_block::establishes_float_context() {
    return !is_inline() && element::establishes_float_context();
}

void text_block::update_font_metrics(view::view& view) {
    const gfx::font_metrics font = element_measure_graphics(view, *this).text_metrics();
    const dom::style& computed = computed_style(view);
    // Like every other length that an element takes, the line's height stays within the sizes that boxes may have.
    const int written = css::length_to_pixels(computed.line_height, computed.font_size, font.height);
    // A line is never lower than its font, and the surplus is split above and below the text. A
    // font of height 16 and ascent 12 with a written height of 24 gets its baseline at 12 + 4 =
    // 16; a written height of 10 gives a line of 16 and a baseline at 12.
    line_height = std::max(font.height, std::min(written, css::largest_element_pixels));
    cached_baseline = font.ascent + (line_height - font.height) / 2;
}

void text_block::measure_intrinsic(view::view& view) {
    if (layout_display(view) == css::display::inline_) {
        intrinsic.min_width = intrinsic.max_width = intrinsic.height = 0;
        return;
    }
    // Runs and both widths must be there to be reused. A block without content has no runs, so it
    // is measured anew at each call.
    if (!runs.empty() && intrinsic.min_width && intrinsic.max_width)
        return;

    const auto self = keep_alive(*this);
    for (int attempt = 0; attempt < max_flow_attempts; ++attempt) {
        update_font_metrics(view);
        drop_lines();
        // An edit during the steps below shows as a changed revision. It is compared once before
        // the built runs are looked into, and again before they are stored; after three disturbed
        // attempts no runs are stored.
        const unsigned revision = flow_revision_;
        run_list built = build_runs(view, *this);
        if (revision != flow_revision_)
            continue;
        // Measuring resolves edges and widths of children, which may drop elements that the runs
        // point to; this list keeps them alive until then.
        const element_list held = elements_of(built, *this);
        measure_intrinsic_widths(view, *this, built);
        if (revision == flow_revision_) {
            has_rtl_runs = std::ranges::any_of(built, [](const text_run& run) { return run.rtl != 0; });
            has_box_runs = std::ranges::any_of(built, [](const text_run& run) { return run.kind == run_kind::box; });
            runs = std::move(built);
            return;
        }
    }
}

void text_block::layout(view::view& view) {
    const auto self = keep_alive(*this);
    update_font_metrics(view);
    if (is_inline()) {
        drop_lines();
        return measure_intrinsic(view);
    }
    // The condition does the work: it lays out again until a pass was not disturbed or the
    // attempts are used up.
    for (int attempt = 0; attempt < max_flow_attempts && !lay_out_lines(view); ++attempt) {
    }
}

/// False when the content was edited meanwhile.
bool text_block::lay_out_lines(view::view& view) {
    measure_intrinsic(view);
    if (floats())
        floats()->reset();
    // Placing the lines may leave right-to-left runs in visual order, while the next pass needs
    // them in logical order. Existing lines are the sign of an earlier pass, so this must come
    // before they are cleared.
    if (!lines.empty() && (has_rtl_runs || computed_style(view).is_rtl()))
        sort_runs_by_order(runs);
    lines.clear();
    const unsigned revision = ++flow_revision_;

    // The block is left without runs during the pass. If the pass is given up below, that
    // emptiness makes `measure_intrinsic` build them anew on the next attempt.
    const auto flow = std::make_unique<line_layout>(view, *this, std::exchange(runs, {}));
    int height = flow->lay_out();
    view.boxes_laid_out += static_cast<std::int64_t>(flow->runs.size()) / tool::eval::runs_per_laid_out_box;
    if (flow->runs.empty() && preserves_white_space())
        height = line_height;
    if (floats())
        height = std::max(height, floats()->bottom());

    // The children were laid out again, and may ask for other widths than when the runs were built.
    if (!std::ranges::all_of(flow->runs, &text_run::is_text)) {
        // A copy is sorted, because the lines refer to the runs by index and the order in `flow`
        // must stay as it is.
        run_list logical = flow->runs;
        std::ranges::sort(logical, {}, &text_run::order);
        measure_intrinsic_widths(view, *this, logical);
    }
    if (revision != flow_revision_)
        return false;

    // Runs and lines are stored together, since the indexes in the lines hold for exactly these
    // runs.
    runs = std::move(flow->runs);
    lines = std::move(flow->lines);
    lines.shrink_to_fit();
    tallest_line = lines.empty() ? 0 : std::ranges::max(lines, {}, &line_box::height).height;
    intrinsic.height = size.height = height;
    flowed_width_ = size.width;
    flowed_beside_floats_ = meets_outer_floats();
    return true;
}

bool text_block::meets_outer_floats() {
    return !floats() && line_room(*this).has_floats();
}

void text_block::layout_if_width_changed(view::view& view) {
    // Floats that another block holds are placed anew in each of its passes.
    if (flowed_width_ == size.width && last_layout.width == size.width && intrinsic.min_width &&
        !flowed_beside_floats_ && !meets_outer_floats())
        return;
    last_layout = {size.width, -1};
    view.boxes_laid_out += 1 + children.size();
    layout(view);
}

void text_block::layout_height(view::view& view, int height) {
    if (layout_display(view) != css::display::inline_)
        element::layout_height(view, height);
}

int text_block::max_intrinsic_width(view::view& view) {
    if (!intrinsic.max_width)
        measure_intrinsic(view);
    return element::max_intrinsic_width(view);
}

int text_block::declared_min_width(view::view& view) {
    if (!intrinsic.min_width)
        measure_intrinsic(view);
    return element::declared_min_width(view);
}

bool text_block::needs_measure() {
    return !is_inline() && (!flowed_width_ || element::needs_measure());
}

gfx::span text_block::x_range(view::view& view) {
    // In a width of 100, content of 40 covers columns 30 to 69 when centred and 60 to 99 when
    // aligned right. Content wider than the block counts as the block's width.
    const int content = std::min(intrinsic.max_width.value_or(0), size.width);
    int first = 0;
    switch (computed_style(view).text_align) {
    case css::alignment::justify: return {0, size.width - 1};
    case css::alignment::center: first = (size.width - content) / 2; break;
    case css::alignment::right: first = size.width - content; break;
    default: break;
    }
    return {first, first + content - 1};
}

int text_block::outer_height(view::view& view) {
    return layout_display(view) == css::display::inline_ ? line_height : element::outer_height(view);
}

int text_block::baseline(view::view& view) {
    return cached_baseline + (layout_display(view) == css::display::inline_ ? 0 : outer_edges().top);
}

int text_block::baseline_shift(view::view& view) {
    if (layout_display(view) != css::display::inline_)
        return 0;

    text_block& outer = *parent->as_text_block();
    const int shift = outer.baseline_shift(view);
    // The shift that brings both line tops level; adding the height difference levels the bottoms,
    // and the middle lies halfway. For an outer line of 20 with baseline 15 and an inner one of 10
    // with baseline 8, these are -7, 3 and -2. Positive is downwards, and the shifts of the inline
    // elements around add up.
    const int tops_level = cached_baseline - outer.cached_baseline;
    const int height_difference = outer.line_height - line_height;
    switch (computed_style(view).vertical_align) {
    case css::alignment::middle: return shift + (2 * tops_level + height_difference) / 2;
    case css::alignment::text_top: return shift + tops_level;
    case css::alignment::text_bottom: return shift + tops_level + height_difference;
    case css::alignment::sub: return shift + outer.line_height / 3;
    case css::alignment::super: return shift - outer.line_height / 3;
    default: return shift;
    }
}

int text_block::line_baseline(view::view&) {
    return lines.empty() ? cached_baseline : lines.front().y + lines.front().baseline;
}

int text_block::line_outer_height(view::view&) {
    return lines.empty() ? line_height : lines.front().y + lines.front().height;
}

bool text_block::find_page_break(view::view& view, int offset, gfx::span page, gfx::span& cut, int max_height) {
    for (const line_box& line : lines) {
        const int top = offset + line.y;
        const gfx::span rows{top, top + std::min(line.height, max_height) - 1};
        // A line that holds the page's last row would be cut in two, so the cut grows to cover it.
        // A line of height 16 at row 120 covers 120 to 135 and is hit by a page that ends at 130.
        if (rows.contains(page.last))
            cut = cut.empty() ? rows : gfx::span{std::min(cut.first, rows.first), std::max(cut.last, rows.last)};
    }
    if (floats())
        floats()->find_page_break(view, offset, page, cut, max_height);
    return true;
}

} // namespace dom
