#pragma once

// Finding the runs and lines of a laid-out text block.

#include "dom/bookmark.h"
#include "dom/text_block.h"

#include <span>

namespace dom {

/// A position in the runs of a text block.
struct run_position {
    int run = 0;    ///< An index into the runs.
    int offset = 0; ///< From the run's start; at most its length.
};

/// The run that starts at or holds the position, else one that ends there. Nothing when there is neither.
std::optional<run_position> locate_position(text_block& flow, const bookmark& place);

/// As `locate_position`, but any other position counts as the end of the last run. The block must have runs.
run_position run_index_of(text_block& flow, const bookmark& place);

/// The lines that hold any of the runs with these indexes.
std::span<const line_box> lines_of_runs(const text_block& flow, gfx::span indexes);

/// The first line that ends below row `y`, or null.
const line_box* line_below(const text_block& flow, int y);

/// Whether `scope`, a text block or a relatively positioned inline element, paints and hit-tests `inner`: that is
/// `scope` itself, or lies in it and in no relatively positioned element below it.
bool is_in_layer_of(const element& scope, element& inner);

} // namespace dom
