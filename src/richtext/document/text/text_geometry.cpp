// Measuring a text block, and finding positions among its runs.

#include "dom/text/line_break_class.h"
#include "gfx/graphics.h"
#include "richtext/document/document.h"
#include "richtext/document/text/line_layout.h"
#include "tool/chars.h"

#include <algorithm>

namespace richtext {
namespace {

// Units from here on form runs of their own, and a line may break after them. Surrogates lie in
// this range too.
constexpr wchar_t first_ideograph = 0x3000;

/// The caret's box is at least this wide.
constexpr int min_char_width = 3;

// Covers the 0 that char_at answers past the end of the text, which is what stops the loop in
// run_length_at.
bool stands_alone(wchar_t unit) {
    return unit < L' ' || unit >= first_ideograph;
}

/// A line that breaks after one of these ends before it: the blank is not part of what the line shows.
bool is_line_blank(wchar_t unit) {
    constexpr std::wstring_view blanks = L" \u200B\u3000\r";
    return blanks.find(unit) != blanks.npos;
}

bool allows_break_after(wchar_t unit) {
    // A tab is a blank where lines wrap; where they don't, no line breaks after it anyway.
    constexpr std::wstring_view breakers = L" \t\u200B\r\n\u00AD-)/\\!?";
    return unit >= first_ideograph || breakers.find(unit) != breakers.npos;
}

// A run ends where the break class or the format changes, or before a unit that stands alone.
// start has to be inside the text.
int run_length_at(const text_block& block, int start) {
    const wchar_t first = block.char_at(start);
    if (stands_alone(first))
        return block.is_caret_stop(start + 1) ? 1 : 2;
    const view::break_class kind = view::line_break_class(first);
    const format_word format = block.format_at(start);
    int end = start + 1;
    while (!stands_alone(block.char_at(end)) && view::line_break_class(block.char_at(end)) == kind &&
           block.format_at(end) == format)
        ++end;
    return end - start;
}

} // namespace

css::alignment text_block::horizontal_alignment() const {
    return parent() ? parent()->horizontal_alignment() : css::alignment::left;
}

// The runs hold measured widths and line places, so they go with the old layout. Until the next
// measuring, the geometry methods use their answers for a block without runs.
void text_block::reset_layout(bool deep) {
    element::reset_layout(deep);
    runs_.clear();
}

text_run text_block::measure_run(gfx::graphics& surface, richtext::document& owner, int start) {
    const format_word format = formats_[start];
    text_run run = {.start = start, .length = run_length_at(*this, start)};
    run.breaks_after = allows_break_after(text_[run.end() - 1]);
    // Runs are measured in order, so the back of runs_ is the run that ends just before start. If
    // the formats differ at most in their object, its style and metrics are taken over without a
    // new lookup.
    if (start > 0 && formats_[start - 1].without_object() == format.without_object()) {
        run.style = runs_.back().style;
        run.font = runs_.back().font;
    } else {
        run.style = owner.style_of_run(*this, format);
        surface.select_font(run.style->get_font());
        run.font = surface.text_metrics();
    }

    if ((run.object = owner.embedded_object(format.object))) {
        // Sets parent and index anew, because edits may have shifted the object, or copying may
        // have brought it into this block.
        adopt_object(*run.object, start);
        run.object->reset_layout(true);
        run.object->layout_object(surface);
        // A float takes no room in the line, and a percentage width is settled only when the line
        // is placed, so neither gets a natural width here.
        if (!run.is_float() && run.object->percent_width() == 0)
            run.natural_width = run.object->width();
    } else if (text_[start] == L'\n') {
        // Agrees with fill_line, which gives a line feed room only at the very start of the block.
        run.natural_width = start == 0 ? 1 : 0;
    } else if (text_[start] == tab_char) {
        // In preformatted text as wide as it can be, and the line gives it the part up to the next stop; elsewhere a
        // blank.
        run.natural_width = (has_tab_stops() ? spaces_per_tab_stop : 1) * surface.text_width(L" ");
    } else if (text_[start] != line_break_char) {
        run.natural_width = surface.text_width(text_of(run));
    }
    run.width = run.natural_width;
    return run;
}

element::intrinsic_widths text_block::measure(gfx::graphics& surface) {
    richtext::document& owner = *document();
    runs_.clear();
    // measure_run adopts the objects again one by one; without the release, adopted_ would collect
    // them twice.
    release_objects();

    intrinsic_widths widths;
    int word_width = 0, line_width = 0, floats_width = 0;
    for (int start = 0; start < length(); start = runs_.back().end()) {
        const text_run& run = runs_.emplace_back(measure_run(surface, owner, start));
        if (run.is_float()) {
            widths.min = std::max(widths.min, run.object->width());
            floats_width += run.object->width();
        }
        // The minimum is the widest piece without a break, the maximum the widest line with forced
        // breaks alone. Runs of 20, a blank of 5 and 25 give word widths 20, 25 and, after the
        // reset, 25, so the minimum is 25 and the maximum 50.
        widths.min = std::max(widths.min, word_width += run.natural_width);
        widths.max = std::max(widths.max, line_width += run.natural_width);
        if (run.breaks_after)
            word_width = 0;
        if (text_[start] == line_break_char)
            line_width = 0;
    }
    // The maximum leaves room for all floats side by side with the widest line.
    widths.max += floats_width;
    // Preformatted lines don't wrap, so the block can't be narrower than its widest line.
    if (!runs_.empty() && runs_.back().style->white_space == css::white_space::pre)
        widths.min = widths.max;
    return widths;
}

void text_block::layout_content(gfx::graphics& surface, int width) {
    // The line breaker compares the free room with the block's width, so this has to be set first.
    // With width 50 and a minimum of 80 it reads 80, and the block is given its 50 afterwards.
    size_.width = std::max(width, known_min_width());
    // An empty block keeps the height of one line in its own font.
    if (width <= 0 || text_.empty()) {
        surface.select_font(computed_style().get_font());
        content_height_ = surface.text_metrics().height;
    } else {
        content_height_ = layout_lines(surface, *this, runs_);
        if (richtext::document* const owner = document())
            owner->runs_laid_out += static_cast<std::int64_t>(runs_.size());
        size_.width = width;
    }
    size_.height = content_height_;
}

const text_run& text_block::run_at(int offset) const {
    // Finds the first run whose end lies past the offset. With runs 0 to 3, 3 to 4 and 4 to 7,
    // offset 3 belongs to the second; offset 7 is past them all and gets the last.
    const auto found = std::ranges::upper_bound(runs_, offset, {}, &text_run::end);
    return found != runs_.end() ? *found : runs_.back();
}

gfx::rect text_block::char_rect(int offset) const {
    return runs_.empty() ? gfx::rect(size_) : char_rect_in(run_at(offset), offset);
}

gfx::rect text_block::char_rect_in(const text_run& run, int offset) const {
    // The index may equal the run's length, which stands for the place just after its last
    // character.
    const int index = std::max(offset - run.start, 0);
    if (run.object && index == 0)
        return run.object->document_border_rect() - document_origin();

    // Even a run without width gets columns 0 to 2, so that the caret has a box. A single
    // character is answered from the run's width, which includes what justifying added, and needs
    // no measuring.
    gfx::span columns = {0, std::max(run.width, min_char_width) - 1};
    if (index > 0 && text_[run.start] == tab_char) {
        columns = {run.width, run.width + min_char_width - 1};
    } else if (run.length > 1 || index > 0) {
        gfx::graphics surface;
        surface.select_font(run.style->get_font());
        columns = surface.char_x_range(text_of(run), std::min(index, run.length - 1));
        // Past the end, the box starts at the last column of the run's last character.
        if (index >= run.length)
            columns = {columns.last, columns.last + min_char_width - 1};
    }
    // Fonts of different sizes share the line's baseline: with y 100, baseline 20 and ascent 12
    // the box starts at 108.
    const int top = run.y + run.baseline - run.font.ascent;
    return {run.x + columns.first, top, run.x + columns.last, top + run.font.height - 1};
}

// Answers in the document's coordinates, unlike char_rect and line_rect, which use the block's.
gfx::rect text_block::caret_rect(int offset) const {
    if (runs_.empty())
        return {document_origin(), {caret_width, height()}};
    return caret_rect_in(run_at(offset), offset);
}

gfx::rect text_block::caret_rect_in(const text_run& run, int offset) const {
    // After an object the caret stands at its right edge and is as tall as the object.
    if (run.object && offset >= run.end()) {
        const gfx::rect box = run.object->document_border_rect();
        return {{box.right, box.top}, {caret_width, box.height()}};
    }
    return char_rect_in(run, offset) + document_origin();
}

gfx::rect text_block::line_rect(int offset) const {
    if (runs_.empty())
        return gfx::rect({caret_width, height()});
    // The runs of a line share y and height, so any of them gives the rows of the whole line.
    return gfx::rect::from_spans({0, width() - 1}, run_at(offset).box().rows());
}

bool text_block::is_line_seam(int offset) const {
    if (runs_.empty() || offset <= 0 || offset >= length())
        return false;
    const text_run &before = run_at(offset - 1), &after = run_at(offset);
    // When "foo-bar" wraps after the hyphen, offset 4 is a seam. When "foo bar" wraps after the
    // blank it is none, as the first line then ends before the blank, at 3.
    return after.start == offset && after.y != before.y && !before.is_float() && !after.is_float() &&
           !is_line_blank(text_[offset - 1]);
}

gfx::rect text_block::line_end_caret_rect(int offset) const {
    return is_line_seam(offset) ? caret_rect_in(run_at(offset - 1), offset) : caret_rect(offset);
}

gfx::rect text_block::line_end_line_rect(int offset) const {
    return line_rect(is_line_seam(offset) ? offset - 1 : offset);
}

// The run has to be an element of runs_ itself and not a copy, because its address is compared and
// the next run is read behind it.
position_hit text_block::position_past(const text_run& run) {
    if (&run == &runs_.back())
        return {{this, run.end()}};
    const bool ends_line = (&run)[1].y != run.y;
    if (ends_line && !run.object && is_line_blank(text_[run.end() - 1]))
        return {{this, run.end() - 1}};
    // The flag is also set in the middle of a line. That does no harm, as the line_end methods
    // check for a seam and otherwise answer for the offset itself.
    return {{this, run.end()}, true};
}

position_hit text_block::position_at_point(gfx::point point) {
    if (runs_.empty())
        return {{this, 0}};
    // A point above the first line counts as being on it; one below the last line meets no run and
    // gets the end of the text.
    point.y = std::max(point.y, runs_.front().y);

    const text_run* line_last = nullptr;
    for (const text_run& run : runs_) {
        if (!run.box().rows().contains(point.y))
            continue;
        // Remembered before the test of x, so that a point to the right of all runs of a line
        // still finds the last one.
        line_last = &run;
        if (point.x >= run.x + run.width)
            continue;
        if (run.object)
            return {{this, run.start}};
        // The left half of a tab leads to the offset before it, the right half to the one after
        // it.
        if (text_[run.start] == tab_char)
            return point.x - run.x < run.width / 2 ? position_hit{{this, run.start}} : position_past(run);

        gfx::graphics surface;
        surface.select_font(run.style->get_font());
        const int offset = run.start + surface.char_at_x(text_of(run), point.x - run.x).index;
        if (offset >= run.end())
            return position_past(run);
        // Between the halves of a surrogate pair, the position moves back to before the pair.
        return {{this, is_caret_stop(offset) ? offset : offset - 1}};
    }
    return line_last ? position_past(*line_last) : position_hit{{this, length()}};
}

element* text_block::element_at_point(gfx::point point) {
    if (!content_rect().contains(point))
        return nullptr;
    // The point is taken relative to the block before the search. Ordinary characters and the end
    // of the text have no element, so the block answers itself there.
    element* object = element_at(position_at_point(point - position_).position.offset);
    return object ? object : this;
}

} // namespace richtext
