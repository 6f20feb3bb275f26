#pragma once

// What is done to the runs of one line once it is known where the line ends.

#include "dom/text/text_run.h"

#include <span>

namespace dom {

/// Puts the runs, which are in logical order, into visual order and sets their directions.
void reorder_line(std::span<text_run> runs, bool rtl_paragraph);

/// Undoes `reorder_line` for the runs of a whole block.
void sort_runs_by_order(std::span<text_run> runs);

/// Widens the blanks between the words by `slack` pixels in all, and answers what is left of it.
int justify_line(std::span<text_run> runs, int slack);

/// Whether the run is a box with a share among its horizontal lengths.
bool takes_line_share(view::view& view, const text_run& run);

/// Gives `free` pixels to the shares of the line's boxes. Percentages refer to `base`.
void distribute_line_shares(view::view& view, std::span<const text_run> runs, int free, int base);

} // namespace dom
