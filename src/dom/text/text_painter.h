#pragma once

#include "dom/text/text_run.h"

#include <span>

namespace dom {

/// Draws the text of runs, in the surface's font and colour.
class text_painter {
public:
    virtual ~text_painter() = default;

    /// `left` is the column of the surface from which the runs count.
    virtual void begin_line(std::span<const text_run> /*line*/, int /*left*/) {}

    /// `place` is the run's index in its line. `columns` is where the run lies on the surface, and becomes what was
    /// drawn of it. False when the run was left out.
    virtual bool draw_run(gfx::graphics& surface, const text_run& run, int place, std::wstring_view text,
                          gfx::span& columns, int baseline);
};

/// Highlights the text from one position up to another.
class selection_text_painter final : public text_painter {
public:
    /// A run by its logical order, and an offset from its start.
    using position = std::pair<int, int>;

    selection_text_painter(position start, position end) : start_(std::min(start, end)), end_(std::max(start, end)) {}

    bool draw_run(gfx::graphics& surface, const text_run& run, int place, std::wstring_view text, gfx::span& columns,
                  int baseline) override;

    /// Marks a selected place that has no text.
    static void highlight_box(gfx::graphics& surface, const gfx::rect& box);

private:
    position start_, end_;
};

/// Ends each line that passes the limits with three dots: at the right, or at the left in a right-to-left block.
class ellipsis_text_painter final : public text_painter {
public:
    /// The dots are measured in the surface's present font.
    ellipsis_text_painter(gfx::graphics& surface, gfx::span limits, bool rtl);

    void begin_line(std::span<const text_run> line, int left) override;
    bool draw_run(gfx::graphics& surface, const text_run& run, int place, std::wstring_view text, gfx::span& columns,
                  int baseline) override;

private:
    gfx::span limits_;
    bool rtl_;
    int ellipsis_width_;
    std::optional<int> cut_place_; ///< The run of the line that takes the dots.
};

/// Draws the lines that a style's `text-decoration` asks for, by the metrics of the surface's font.
void draw_text_decorations(gfx::graphics& surface, gfx::span columns, int baseline, const style& decorated);

/// Whether these rows lie wholly off a printed page. A page prints exactly the rows between its breaks, which move
/// what they can to the next page; a line that a page's edge crosses all the same is on no page whole, and each page
/// prints its part of it.
bool lies_off_page(gfx::graphics& surface, gfx::span rows);

} // namespace dom
