#pragma once

// A text block's content as runs, and the widths that they ask for.

#include "dom/text_block.h"

#include <span>

namespace dom {

/// The runs of the block's text and of its inline descendants, in logical order, with the text among them measured.
run_list build_runs(view::view& view, text_block& block);

/// Sets the block's minimum and maximum intrinsic width from its runs, which are in logical order.
void measure_intrinsic_widths(view::view& view, text_block& block, std::span<const text_run> runs);

/// Whether the lines of the block may wrap at the run: the white-space in force where it stands lets them, and the
/// block is neither a horizontal row itself nor the content that a horizontal flow holds in its one row.
bool may_wrap_at(view::view& view, text_block& block, const text_run& run);

/// The elements below the block that the runs name. Holding them keeps the runs sound while behaviours and scripts run.
element_list elements_of(std::span<const text_run> runs, const text_block& block);

} // namespace dom
