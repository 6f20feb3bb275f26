#pragma once

#include "builtin_behaviors/selection/htmlarea_selection.h"

namespace behavior {

/// Finds the places that the caret of a selection can move to. Each answers the null bookmark where there is none, and
/// may answer a position that is no caret stop: `stop_at_or_after` settles it.
class caret_navigator {
public:
    caret_navigator(view::view& view, const htmlarea_selection& selection)
        : view_(view), selection_(selection), root_(selection.root()) {}

    dom::bookmark first_stop() const;
    dom::bookmark last_stop() const;
    dom::bookmark stop_at_or_after(const dom::bookmark& place) const;
    dom::bookmark stop_at_or_before(const dom::bookmark& place) const;

    dom::bookmark adjacent_stop(bool forward) const;
    dom::bookmark next_word() const;
    dom::bookmark previous_word() const;
    dom::bookmark line_end(bool forward) const;

    /// The place at column `x` of the view, on the nearest other line that is at least `distance` pixels away.
    dom::bookmark other_line(bool down, int distance, int x) const;

    /// The word at the caret, or else the one before it.
    dom::bookmark_range word() const;

private:
    dom::position_walker walker_at(const dom::bookmark& place) const;
    dom::bookmark start_of_word_before(const dom::bookmark& place) const;
    gfx::span line_rows(const dom::bookmark& place) const;
    dom::bookmark place_at(int x, int row) const;

    view::view& view_;
    const htmlarea_selection& selection_;
    dom::element& root_;
};

} // namespace behavior
