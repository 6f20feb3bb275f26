#pragma once

#include "dom/element.h"

namespace dom {

/// A piece of a text block's inline content that is never broken: a stretch of one element's text, or one child that
/// is no inline text. Its advance in the line is `lead + width + trail`.
struct text_run {
    /// Whose text it shows, or the child that it stands for. Not counted, since it may be the block that owns the run;
    /// `text_block::begin_edit` drops the runs before any element leaves the flow.
    dom::element* element = nullptr;
    int start = 0; ///< In the element's text; for a child, the position of its placeholder.
    int length = 0;
    int x = 0;             ///< Where the text starts, after `lead`, in the block's content box.
    int width = 0;         ///< As used in the line: collapsed, trimmed or justified.
    int natural_width = 0; ///< As measured.
    int lead = 0;          ///< The left edges of the inline elements that open here.
    int trail = 0;         ///< The right edges of those that close here.
    int order = 0;         ///< The run's place in logical order.
    bool rtl = false;
};

struct line_box {
    int height = 0;
    int baseline = 0; ///< From the top of the line.
    int width = 0;
    int y = 0;
    int first_run = 0;
    int last_run = 0; ///< Inclusive.
};

} // namespace dom
