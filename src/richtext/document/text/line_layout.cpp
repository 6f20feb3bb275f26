/*
 * Breaks the measured runs of a text block into lines and gives them their places in one pass from
 * top to bottom. fill_line takes runs until the room is used up or a forced break comes;
 * place_line then aligns them, writes their coordinates and moves y_ down by the line's height.
 * Floats go into the table of the parent block and narrow the lines beside them, so the free
 * extent is asked for again after y_ or the table has changed. The runs need their natural widths
 * beforehand.
 */
#include "richtext/document/text/line_layout.h"

#include "dom/layout/space_distributor.h"
#include "gfx/graphics.h"
#include "richtext/document/block_element.h"

#include <algorithm>

namespace richtext {
namespace {

/// The runs that a line has taken so far.
struct line {
    std::size_t first = 0;
    std::size_t end = 0;
    int ascent = 0;
    int descent = 0;
    int content_width = 0;

    int height() const { return ascent + descent; }
};

bool stretches(const text_run& run) {
    return run.object && run.object->percent_width() != 0;
}

class line_breaker {
public:
    // The block's parent has to be a block_element, since its float table is used here. y_ starts
    // below the top padding, so the height that layout() answers contains that padding.
    line_breaker(gfx::graphics& surface, text_block& block, std::span<text_run> runs)
        : surface_(surface), block_(block), runs_(runs), floats_(static_cast<block_element*>(block.parent())->floats()),
          y_(block.paddings().top), wraps_(block.computed_style().white_space != css::white_space::pre),
          alignment_(block.horizontal_alignment()) {}

    int layout() {
        for (std::size_t first = 0; first < runs_.size();) {
            line taken = fill_line(first);
            place_line(taken);
            first = taken.end;
        }
        return y_;
    }

private:
    gfx::span extent() const { return block_.available_extent_at(y_); }
    std::span<text_run> runs_of(const line& taken) const { return runs_.subspan(taken.first, taken.end - taken.first); }

    // Takes at least one run, without which layout() would never end: the first run that is
    // neither a float nor a skipped line feed is accepted however wide it is.
    line fill_line(std::size_t first) {
        line taken = {first, first};
        std::optional<line> at_last_break;
        gfx::span free = extent();
        for (int items = 0; taken.end < runs_.size();) {
            text_run& run = runs_[taken.end];
            // With tab stops 32 apart and 40 pixels taken, a tab gets 32 - 40 % 32 = 24 and ends
            // at 64.
            const wchar_t unit = block_.char_at(run.start);
            // A tab's natural width is the distance between two stops, which count from the line's start.
            run.width = unit == tab_char && !wraps_
                            ? run.natural_width - taken.content_width % std::max(run.natural_width, 1)
                            : run.natural_width;

            if (run.is_float()) {
                // A float ahead of any content is placed at once and narrows this line. After
                // content it waits for place_line, which puts it below the line.
                if (taken.content_width == 0) {
                    place_float(taken.end, y_);
                    free = extent();
                }
            } else if (unit != L'\n' || run.start == 0) {
                // Line feeds past the block's first character don't get here, so they add neither
                // width nor height.
                const bool is_first_item = ++items == 1;
                if (wraps_ && unit != line_break_char && taken.content_width + run.width > free.length()) {
                    // The line ends at its last allowed break, and the runs after that are filled
                    // again into the next line. Without such a break it ends just before this run.
                    if (!is_first_item)
                        return at_last_break.value_or(taken);
                    free = move_below_floats(free, run.width);
                }
                add_run(taken, run);
            }

            ++taken.end;
            if (unit == line_break_char)
                break;
            // Recorded after the end has moved on, so that the run before the break still belongs
            // to this line.
            if (run.breaks_after)
                at_last_break = taken;
        }
        return taken;
    }

    /// Answers the extent of the line where it then lies.
    gfx::span move_below_floats(gfx::span free, int width) {
        // Moving down helps only where floats make the room narrower than the block. The table
        // counts from the parent's top, so the block's position is added for the search and taken
        // off again.
        if (free.length() < block_.width()) {
            const int top = block_.position().y;
            y_ = floats_.find_fit(top + y_ + 1, width) - top;
        }
        return extent();
    }

    void add_run(line& taken, const text_run& run) {
        int ascent = run.font.ascent, height = run.font.height;
        if (run.object) {
            // The final width is known once the line is complete; width 0 gives a provisional
            // height until then.
            if (stretches(run))
                stretch(run, 0);
            ascent = run.object->baseline();
            height = run.object->height();
        } else if (run.style->vertical_align == css::alignment::sub ||
                   run.style->vertical_align == css::alignment::super) {
            // Makes room for the shifted text on both sides: ascent 12 and height 16 become 20 and
            // 32, so the descent grows from 4 to 12.
            ascent += height / 2;
            height *= 2;
        }
        taken.ascent = std::max(taken.ascent, ascent);
        taken.descent = std::max(taken.descent, height - ascent);
        taken.content_width += run.width;
    }

    void stretch(const text_run& run, int width) {
        surface_.select_font(run.style->get_font());
        run.object->stretch_to(surface_, width);
    }

    void place_float(std::size_t index, int y) {
        // place_line also meets the floats that fill_line has placed, and they must not enter the
        // table twice.
        if (index < first_unplaced_)
            return;
        floats_.place(block_.position().y + y, *runs_[index].object);
        first_unplaced_ = index + 1;
    }

    void place_line(line& taken) {
        const gfx::span free = extent();
        int x = free.first;
        // Both branches can change run widths, and sharing also the line's ascent, so they come
        // before the loop that hands out coordinates. Content too wide for the line stays at the
        // left edge: 120 pixels centred in 0 to 99 would otherwise start at -10.
        if (std::ranges::any_of(runs_of(taken), stretches))
            share_percentages(taken, free);
        else
            x = std::max(x, aligned_start(taken, free));

        for (std::size_t i = taken.first; i < taken.end; ++i) {
            text_run& run = runs_[i];
            run.x = x;
            run.y = y_;
            run.height = taken.height();
            run.baseline = taken.ascent;
            x += run.width;
            if (run.is_float())
                place_float(i, y_ + taken.height());
            else if (run.object)
                run.object->set_position({run.x, run.y});
        }
        y_ += taken.height();
    }

    // Extents include their last pixel: 60 pixels set right in 0 to 99 start at 99 - 60 + 1 = 40.
    // Justifying changes the run widths as a side effect and passes over the block's last line.
    int aligned_start(const line& taken, gfx::span free) {
        if (alignment_ == css::alignment::center)
            return free.first + (free.last - free.first - taken.content_width) / 2;
        if (alignment_ == css::alignment::right)
            return free.last - taken.content_width + 1;
        if (alignment_ == css::alignment::justify && taken.end < runs_.size())
            justify(taken, free.length() - taken.content_width);
        return free.first;
    }

    /// Widens the spaces inside the line; the first ones get the odd pixels.
    void justify(const line& taken, int free_width) {
        // The line's last run is left out, because widening it would not move any text.
        const auto inner = runs_of(taken).first(taken.end - taken.first - 1);
        const auto is_space = [&](const text_run& run) { return block_.char_at(run.end() - 1) == L' '; };
        const auto spaces = static_cast<int>(std::ranges::count_if(inner, is_space));
        if (free_width <= 0 || spaces == 0)
            return;
        // 10 free pixels over 3 spaces become 4, 3 and 3.
        int odd_pixels = free_width % spaces;
        for (text_run& run : inner) {
            if (is_space(run))
                run.width += free_width / spaces + (odd_pixels-- > 0 ? 1 : 0);
        }
    }

    /// Gives the objects with a percentage width their parts of what the other runs leave. The line grows at its top.
    void share_percentages(line& taken, gfx::span free) {
        dom::flow_distributor distributor(taken.end - taken.first);
        for (const text_run& run : runs_of(taken)) {
            if (stretches(run))
                distributor.add(0, run.object->width_limit(), run.object->percent_width());
        }
        distributor.distribute(free.length() - taken.content_width, dom::share_mode::percentages);

        std::size_t item = 0;
        for (text_run& run : runs_of(taken)) {
            if (stretches(run)) {
                stretch(run, run.width = distributor.size_at(item++));
                // The descent stays as it is: with ascent 12 and descent 4, an object 50 high
                // raises the ascent to 46.
                taken.ascent = std::max(taken.ascent, run.object->height() - taken.descent);
            }
        }
    }

    gfx::graphics& surface_;
    text_block& block_;
    std::span<text_run> runs_;
    float_table& floats_;
    int y_;
    const bool wraps_;
    const css::alignment alignment_;
    /// The floats among the runs before this one have their places.
    std::size_t first_unplaced_ = 0;
};

} // namespace

int layout_lines(gfx::graphics& surface, text_block& block, std::span<text_run> runs) {
    return line_breaker(surface, block, runs).layout();
}

} // namespace richtext
