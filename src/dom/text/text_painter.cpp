/*
 * Paints the runs of a text line plainly, with a selected stretch highlighted, or cut short with
 * three dots where the line passes its limits. A painter draws one run at a time, and `columns`
 * goes in as the run's place and may come back narrowed to what was drawn. The dotted painter
 * carries state between calls: `begin_line` picks the run that takes the dots, and `draw_run` then
 * compares each place with that choice, so every line has to be begun before its runs are drawn.
 * The free functions add the decoration strokes and tell whether rows miss a printed page.
 */
#include "dom/text/text_painter.h"

#include "gfx/graphics.h"

#include <ranges>

namespace dom {
namespace {

constexpr std::wstring_view ellipsis = L"...";

// A binary search over the counts 1 to size, which relies on the width never shrinking as units
// are added. If 3 of 5 units fit, the partition point is the count 4 at index 3, so 3 units stay.
// With no room, or a negative one, nothing fits and the result is empty.
std::wstring_view longest_prefix_within(gfx::graphics& surface, std::wstring_view text, int room) {
    const auto counts = std::views::iota(1, static_cast<int>(text.size()) + 1);
    const auto fits = [&](int count) { return surface.text_width(text.substr(0, count)) <= room; };
    text = text.substr(0, static_cast<std::size_t>(std::ranges::partition_point(counts, fits) - counts.begin()));
    // The cut may fall inside a surrogate pair; the lone first half is dropped rather than drawn
    // as a broken character.
    if (!text.empty() && IS_HIGH_SURROGATE(text.back()))
        text.remove_suffix(1);
    return text;
}

std::wstring_view longest_suffix_within(gfx::graphics& surface, std::wstring_view text, int room) {
    const auto counts = std::views::iota(1, static_cast<int>(text.size()) + 1);
    const auto fits = [&](int count) { return surface.text_width(text.substr(text.size() - count)) <= room; };
    text.remove_prefix(text.size() -
                       static_cast<std::size_t>(std::ranges::partition_point(counts, fits) - counts.begin()));
    // Here the cut is at the front, so the half that may be left over is the second one of a pair.
    if (!text.empty() && IS_LOW_SURROGATE(text.front()))
        text.remove_prefix(1);
    return text;
}

} // namespace

bool text_painter::draw_run(gfx::graphics& surface, const text_run& run, int, std::wstring_view text,
                            gfx::span& columns, int baseline) {
    return surface.draw_text_run({columns.first, baseline}, text, run.rtl);
}

bool selection_text_painter::draw_run(gfx::graphics& surface, const text_run& run, int place, std::wstring_view text,
                                      gfx::span& columns, int baseline) {
    // Compared by logical order, not by place, since in mixed-direction lines the two differ.
    if (run.order < start_.first || run.order > end_.first)
        return text_painter::draw_run(surface, run, place, text, columns, baseline);

    // For a selection from (2, 3) to (4, 1), run 2 is marked from unit 3 to its end, run 3 as a
    // whole, and run 4 from 0 to 1.
    const int from = run.order == start_.first ? start_.second : 0;
    const int to = run.order == end_.first ? std::min(end_.second, run.units()) : run.units();
    // Baseline less ascent is the top of the text, whereas `draw_text_run` is given the baseline
    // itself.
    surface.draw_text_selected({columns.first, baseline - surface.text_metrics().ascent}, text, from, to, run.rtl);
    return true;
}

void selection_text_painter::highlight_box(gfx::graphics& surface, const gfx::rect& box) {
    surface.fill_dotted(box, css::system_color(COLOR_HIGHLIGHT));
}

// The width is measured once and reused for every line, so the runs have to be drawn in the same
// font.
ellipsis_text_painter::ellipsis_text_painter(gfx::graphics& surface, gfx::span limits, bool rtl)
    : limits_(limits), rtl_(rtl), ellipsis_width_(surface.text_width(ellipsis)) {}

// The line must hold at least one run, since its first or last is read to test the edge.
void ellipsis_text_painter::begin_line(std::span<const text_run> line, int left) {
    const auto left_edge = [&](int place) { return left + line[place].x; };
    const auto right_edge = [&](int place) { return left_edge(place) + line[place].width - 1; };
    const int last = static_cast<int>(line.size()) - 1;

    // Without the reset, a line that fits would still be cut where an earlier one was.
    cut_place_.reset();
    if (rtl_ && left_edge(0) < limits_.first) {
        for (cut_place_ = 0; *cut_place_ < last && right_edge(*cut_place_) < limits_.first + ellipsis_width_;)
            ++*cut_place_;
    } else if (!rtl_ && right_edge(last) > limits_.last) {
        // Walks back until a run starts early enough to leave room for the dots. With a limit of
        // 100, dots 12 wide and runs starting at 0, 60, 90 and 110, it passes 110 and 90, which
        // lie beyond 88, and stops at 60. The first run takes the dots if none does better.
        for (cut_place_ = last; *cut_place_ > 0 && left_edge(*cut_place_) > limits_.last - ellipsis_width_;)
            --*cut_place_;
    }
}

bool ellipsis_text_painter::draw_run(gfx::graphics& surface, const text_run& run, int place, std::wstring_view text,
                                     gfx::span& columns, int baseline) {
    // An empty `cut_place_` equals no place, so a line that fits has all its runs drawn plainly.
    if (place != cut_place_) {
        const bool is_cut_off = cut_place_ && (rtl_ ? place < *cut_place_ : place > *cut_place_);
        return !is_cut_off && text_painter::draw_run(surface, run, place, text, columns, baseline);
    }

    // What stays is the part of the run that stands away from the dots, as it stands: the start of a run that runs the
    // way the block does, and the end of one that runs against it, such as a file name in a right-to-left block.
    const int room = (columns & limits_).length() - ellipsis_width_;
    const bool keeps_start = static_cast<bool>(run.rtl) == rtl_;
    const std::wstring_view kept =
        keeps_start ? longest_prefix_within(surface, text, room) : longest_suffix_within(surface, text, room);
    const int kept_width = surface.text_width(kept);
    // Spans include their last column: from column 10, 30 columns of text and 12 of dots end at
    // 51. In a right-to-left block the right edge stays put instead.
    if (rtl_)
        columns.first = columns.last - ellipsis_width_ - kept_width + 1;
    else
        columns.last = columns.first + kept_width + ellipsis_width_ - 1;
    // Uses the columns as just narrowed, so this has to come after they are set.
    surface.draw_text_run({columns.first + (rtl_ ? ellipsis_width_ : 0), baseline}, kept, run.rtl);
    surface.draw_text_run({columns.first + (rtl_ ? 0 : kept_width), baseline}, ellipsis);
    return true;
}

void draw_text_decorations(gfx::graphics& surface, gfx::span columns, int baseline, const style& decorated) {
    using enum css::text_decoration;
    const int ascent = surface.text_metrics().ascent;
    // Rows relative to the baseline, positive downwards. With an ascent of 12 the overline lies 11
    // rows above it and the strike 4.
    const std::pair<css::text_decoration, int> strokes[] = {
        {underline | double_underline, 1},
        {double_underline, 3},
        {overline, 1 - ascent},
        {line_through, 2 - ascent / 2},
    };
    for (const auto& [flags, drop] : strokes) {
        if (css::has_flag(decorated.text_decoration, flags) && !columns.empty())
            surface.fill_rect(gfx::rect::from_spans(columns, {baseline + drop, baseline + drop}), decorated.color);
    }
}

bool lies_off_page(gfx::graphics& surface, gfx::span rows) {
    // On a screen nothing counts as off the page.
    if (!surface.is_printer())
        return false;
    // The page, not the clip: a box that clips a line shows what it can of it, as on the screen.
    return !rows.overlaps((surface.page_rect() + surface.origin()).rows());
}

} // namespace dom
