/*
 * Rearranges and resizes the runs of a line whose end is known: visual order, wider blanks, and
 * widths for boxes that take a share of the free room. The functions keep no state and change the
 * caller's runs or elements in place. Reordering has to come before justification, which treats
 * the last run of the span as the line's right end.
 */
#include "dom/text/line_arrangement.h"

#include "dom/layout/space_distributor.h"
#include "dom/text/bidi_analysis.h"
#include "dom/text/segments.h"

namespace dom {
namespace {

// Has to match the number of `add` calls in `add_horizontal_lengths` and the list of lengths in
// `distribute_line_shares`, which reads the results back in the same order.
constexpr std::size_t lengths_per_box = 7;

void add_horizontal_lengths(view::view& view, element& box, int base, flow_distributor& distributor) {
    const style_handle computed = &box.computed_style(view);
    const auto add_edge = [&](const css::length& length) {
        const int pixels = length.is_share()  ? 0
                           : length.is_calc() ? length.pixels_x(box, base)
                                              : css::length_to_pixels(length, computed->font_size, base);
        distributor.add(pixels, 0, length.share_weight());
    };
    add_edge(computed->margins.left);
    add_edge(box.border_width(view, side::left));
    add_edge(computed->paddings.left);
    const int weight = computed->width.share_weight();
    // A width that is a share grows from the declared minimum; any other goes in at the size the
    // box already has.
    const int least = weight != 0 ? box.declared_min_width(view) : box.size.width;
    distributor.add(least, box.width_limit(view, true), weight);
    add_edge(computed->paddings.right);
    add_edge(box.border_width(view, side::right));
    add_edge(computed->margins.right);
}

} // namespace

void reorder_line(std::span<text_run> runs, bool rtl_paragraph) {
    // A child stands in the text as a neutral unit.
    std::wstring text;
    std::vector<int> starts;
    for (const text_run& run : runs) {
        starts.push_back(static_cast<int>(text.size()));
        // The length of 1 is explicit because a view made from the literal alone would stop at the
        // null and be empty. One unit per child gives each run a start of its own.
        text += run.text().empty() ? std::wstring_view(L"\0", 1) : run.text();
    }

    // A run that lies across two stretches goes with the one in which it starts.
    std::vector<text_run> visual;
    visual.reserve(runs.size());
    const auto first_run_from = [&](int position) {
        // Runs of 3, 1 and 4 units start at 0, 3 and 4. A stretch that ends at 2 yields index 1
        // here, so the first run stays whole in that stretch.
        return runs.begin() + (std::ranges::lower_bound(starts, position) - starts.begin());
    };
    const bidi_analysis analysis(text, rtl_paragraph);
    for (const bidi_run& stretch : analysis.runs()) {
        const std::span<text_run> inside(first_run_from(stretch.start), first_run_from(stretch.end));
        for (text_run& run : inside)
            run.rtl = stretch.rtl;
        if (stretch.rtl)
            visual.insert(visual.end(), inside.rbegin(), inside.rend());
        else
            visual.insert(visual.end(), inside.begin(), inside.end());
    }
    std::ranges::copy(visual, runs.begin());
}

void sort_runs_by_order(std::span<text_run> runs) {
    std::ranges::sort(runs, {}, &text_run::order);
    // `reorder_line` set the directions from the context of a line, so they are derived again from
    // each run's own text.
    for (text_run& run : runs)
        run.rtl = is_rtl_segment(run.text());
}

int justify_line(std::span<text_run> runs, int slack) {
    const auto is_gap = [](const text_run& run) { return run.text().ends_with(L' '); };
    const std::span<text_run> inner = runs.first(runs.size() - 1);
    const int gaps = static_cast<int>(std::ranges::count_if(inner, is_gap));
    if (gaps == 0)
        return slack;

    // A slack of 11 over 3 gaps widens them by 4, 4 and 3.
    int odd_pixels = slack % gaps;
    for (text_run& run : inner) {
        if (is_gap(run))
            run.width += slack / gaps + (odd_pixels-- > 0 ? 1 : 0);
    }
    return 0;
}

bool takes_line_share(view::view& view, const text_run& run) {
    return run.kind == run_kind::box && run.element->computed_style(view).horizontal_share_weight() > 0;
}

void distribute_line_shares(view::view& view, std::span<const text_run> runs, int free, int base) {
    // What the shares took in the line is free again before it is shared anew, so that a line that overflows through
    // a share that took the whole width (as in a row that never wraps) gives it back.
    for (const text_run& run : runs) {
        // The whole margin box is given back, since the distributor also receives the fixed
        // lengths. With 40 pixels of overflow and a sharing box of 200, 160 are left to
        // distribute.
        if (takes_line_share(view, run))
            free += run.width;
    }
    if (free <= 0)
        return;

    std::vector<element*> boxes;
    flow_distributor distributor(lengths_per_box);
    for (const text_run& run : runs) {
        if (takes_line_share(view, run)) {
            boxes.push_back(run.element);
            add_horizontal_lengths(view, *run.element, base, distributor);
        }
    }
    distributor.distribute(free, share_mode::percentages);

    std::size_t item = 0;
    for (element* box : boxes) {
        for (int* length : {&box->margin.left, &box->border.left, &box->padding.left, &box->size.width,
                            &box->padding.right, &box->border.right, &box->margin.right})
            *length = distributor.size_at(item++);
    }
}

} // namespace dom
