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

/// `may_wrap_at` for the runs of one pass over the block, which asks the styles once for each element that holds a
/// stretch of runs.
class wrap_test {
public:
    wrap_test(view::view& view, text_block& block) : view_(view), block_(block) {}

    bool operator()(const text_run& run) {
        const element* holder = run.holder();
        if (!known_ || holder != holder_) {
            holder_ = holder;
            answer_ = may_wrap_at(view_, block_, run);
            known_ = true;
        }
        return answer_;
    }

private:
    view::view& view_;
    text_block& block_;
    const element* holder_ = nullptr;
    bool known_ = false;
    bool answer_ = false;
};

/// The elements below the block that the runs name. Holding them keeps the runs sound while behaviours and scripts run.
element_list elements_of(std::span<const text_run> runs, const text_block& block);

} // namespace dom
